// The colour panel and its details dialog in real windows: clicks on the colour table and the
// colour squares, the level's track bar, the opacity sliders and the colouring buttons store
// the current tool's colour style at once; the details dialog stores only what it accepts.
#include "framework_test_support.h"

#include "document/ToolStyles.h"
#include "document/Tools.h"
#include "foundation/Image.h"
#include "resources/ids.h"
#include "ui/win32/ColorPanel.h"
#include "ui/win32/Messages.h"
#include "ui/win32/VolumeControl.h"

#include <commctrl.h>

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace {

using fwtest::FrameworkTest;
using fwtest::Pump;
using fwtest::ShownMessages;

const char DetailTitle[] = "Color Details";

void InitialiseCommonControls() {
  static const bool ready = [] {
    INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_BAR_CLASSES | ICC_WIN95_CLASSES};
    return InitCommonControlsEx(&classes) != FALSE;
  }();
  (void)ready;
}

LPARAM At(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

SIZE ClientSize(HWND window) {
  RECT rect;
  GetClientRect(window, &rect);
  return SIZE{rect.right, rect.bottom};
}

void Click(HWND control, int x, int y) {
  PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, At(x, y));
  PostMessageA(control, WM_LBUTTONUP, 0, At(x, y));
  Pump(20);
}

uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  return r | g << 8 | b << 16 | a << 24;
}

HWND ThreadDialog(const char *title) {
  struct Search {
    const char *Title;
    HWND Found;
  } search{title, nullptr};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM data) CALLBACK -> BOOL {
        auto *s = reinterpret_cast<Search *>(data);
        char text[128] = {};
        GetWindowTextA(window, text, sizeof text);
        if (IsWindowVisible(window) && std::string(text) == s->Title) {
          s->Found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

// Plays steps against the details dialog the test opens, one per timer tick; a step returns
// false to be tried again. Ends a dialog the steps leave open after 10 s.
class DetailScript {
public:
  using Step = std::function<bool()>;
  explicit DetailScript(std::vector<Step> steps) : Steps(std::move(steps)) {
    Current() = this;
    Timer = SetTimer(nullptr, 0, 15, &Tick);
    Start = GetTickCount();
  }
  ~DetailScript() {
    KillTimer(nullptr, Timer);
    Current() = nullptr;
  }
  bool Finished() const { return Next == Steps.size(); }

private:
  static DetailScript *&Current() {
    static DetailScript *current = nullptr;
    return current;
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    DetailScript *self = Current();
    if (self == nullptr || self->Busy) {
      return;
    }
    self->Busy = true;
    if (self->Next < self->Steps.size() && self->Steps[self->Next]()) {
      ++self->Next;
    }
    self->Busy = false;
    if (GetTickCount() - self->Start > 10000) {
      if (HWND open = ThreadDialog(DetailTitle)) {
        EndDialog(open, IDCANCEL);
      }
    }
  }
  std::vector<Step> Steps;
  size_t Next = 0;
  UINT_PTR Timer = 0;
  DWORD Start = 0;
  bool Busy = false;
};

// Types into the details dialog's edit box (null: leaves it) and clicks a button; `open` tells
// whether the dialog was still there afterwards.
DetailScript::Step TypeAndPress(const char *text, int32_t button, bool *open = nullptr) {
  return [=] {
    HWND box = ThreadDialog(DetailTitle);
    if (box == nullptr) {
      return false;
    }
    if (text != nullptr) {
      SetDlgItemTextA(box, IDC_CYCLE_LENGTH, text);
    }
    SendMessageA(GetDlgItem(box, button), BM_CLICK, 0, 0);
    if (open != nullptr) {
      *open = IsWindow(box) && IsWindowVisible(box);
    }
    return true;
  };
}

class ColorPanelTest : public FrameworkTest {
protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    InitialiseCommonControls();
    Reset();
    panel = new app::ColorPanel;
    SetPanel(2, panel);
  }
  void TearDown() override {
    FrameworkTest::TearDown();
    Reset();
  }
  static void Reset() {
    for (int32_t tool = 0; tool < 3; ++tool) {
      app::SetColorStyle(app::DefaultColorStyle(), tool);
    }
  }
  void Create(std::map<std::string, std::string> values = {}) {
    panel->LoadSettings(*fwtest::MakeStore(values, true));
    panel->CreatePanel(nullptr);
    Pump(5);
  }
  HWND Item(int32_t id) { return panel->GetItem(id); }
  app::VolumeControl &Slider(int32_t id) {
    return *dynamic_cast<app::VolumeControl *>(app::GetWindowObject(Item(id)));
  }
  app::ColorTableControl &Table() {
    return *dynamic_cast<app::ColorTableControl *>(app::GetWindowObject(Item(IDC_COLOR_TABLE)));
  }
  // Moves the track bar's thumb and sends the scroll message the track bar sends its parent.
  void ScrollLevel(int32_t position, int code) {
    SendMessageA(Item(IDC_COLOR_LEVEL), TBM_SETPOS, TRUE, position);
    SendMessageA(panel->GetHandle(), WM_VSCROLL, MAKEWPARAM(code, position),
                 reinterpret_cast<LPARAM>(Item(IDC_COLOR_LEVEL)));
  }
  app::ColorPanel *panel = nullptr;
};

TEST_F(ColorPanelTest, TablePicksAndLevelSetTheEditedColourKeepingItsAlpha) {
  Create();
  HWND table = Item(IDC_COLOR_TABLE);
  const SIZE size = ClientSize(table);
  ASSERT_EQ(size.cx, Table().GetPicture().GetWidth());
  ASSERT_EQ(size.cy, Table().GetPicture().GetHeight());

  // Bottom right at level 0: green and blue full, red 0, into the fore colour.
  Click(table, size.cx - 1, size.cy - 1);
  EXPECT_EQ(Rgba(0, 255, 255, 255), app::GetColorStyle().Colors[0]);
  EXPECT_EQ(Rgba(0, 0, 0, 255), app::GetColorStyle().Colors[1]);

  // The level as the thumb is dragged: every scroll message refills the table and stores.
  ScrollLevel(100, TB_THUMBTRACK);
  EXPECT_EQ(100, panel->GetLevel());
  EXPECT_EQ(100, Table().GetLevel());
  ScrollLevel(200, TB_ENDTRACK);
  EXPECT_EQ(200, Table().GetLevel());

  // The back square chosen: a pick at the top left (red the level, green and blue 0) goes into
  // the back colour, keeping its alpha.
  app::COLORSTYLE style = app::CopyColorStyle();
  style.Colors[1] = Rgba(9, 9, 9, 77);
  app::SetColorStyle(style);
  HWND squares = Item(IDC_CURRENT_COLOR);
  const SIZE square = ClientSize(squares);
  Click(squares, square.cx - 1, square.cy - 1);
  EXPECT_FALSE(app::GetColorStyle().useFore);
  Click(table, 0, 0);
  EXPECT_EQ(Rgba(200, 0, 0, 77), app::GetColorStyle().Colors[1]);
  EXPECT_EQ(Rgba(0, 255, 255, 255), app::GetColorStyle().Colors[0]);

  // A double click's second press and the space bar's click pick nothing.
  PostMessageA(table, WM_LBUTTONDBLCLK, MK_LBUTTON, At(size.cx - 1, size.cy - 1));
  SendMessageA(table, BM_CLICK, 0, 0);
  Pump(20);
  EXPECT_EQ(Rgba(200, 0, 0, 77), app::GetColorStyle().Colors[1]);

  // The front square wins where they overlap; a corner outside both changes nothing.
  Click(squares, square.cx / 2, square.cy / 2);
  EXPECT_TRUE(app::GetColorStyle().useFore);
  Click(squares, square.cx - 1, 0);
  EXPECT_TRUE(app::GetColorStyle().useFore);
  EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(ColorPanelTest, OpacitiesAndColouringModesAreStoredAtOnceAndFollowTheTool) {
  Create();
  EXPECT_EQ(255.0, Slider(IDC_FORE_OPACITY).GetValue());
  EXPECT_EQ(255.0, Slider(IDC_FORE_OPACITY).GetUpper());
  EXPECT_EQ(app::DisplayWhole, Slider(IDC_BACK_OPACITY).GetDisplayMode());
  EXPECT_EQ(BST_CHECKED, panel->IsButtonChecked(IDC_COLORING_SINGLE));

  // A drag to the left end of the fore opacity: one commit, alpha 0, red kept.
  HWND fore = Item(IDC_FORE_OPACITY);
  PostMessageA(fore, WM_LBUTTONDOWN, MK_LBUTTON, At(ClientSize(fore).cx / 2, 3));
  PostMessageA(fore, WM_MOUSEMOVE, MK_LBUTTON, At(-10, 3));
  PostMessageA(fore, WM_LBUTTONUP, 0, At(-10, 3));
  Pump(20);
  EXPECT_EQ(Rgba(255, 0, 0, 0), app::GetColorStyle().Colors[0]);

  SendMessageA(Item(IDC_COLORING_CYCLE), BM_CLICK, 0, 0);
  Pump(5);
  EXPECT_EQ(app::ColoringCycle, app::GetColorStyle().Coloring);

  // Another tool's record shown on the tool-changed message: the Erase tool has no colour
  // components, so the squares are disabled, and the back opacity only matters when colouring
  // is not single.
  app::COLORSTYLE erase = app::DefaultColorStyle();
  erase.Colors[0] = Rgba(0, 0, 0, 40);
  app::SetColorStyle(erase, 1);
  struct Case {
    int32_t Tool, Coloring;
    double Fore;
    bool SquaresEnabled, BackEnabled;
  } cases[] = {
      {0, app::ColoringCycle, 0, true, true},
      {1, app::ColoringSingle, 40, false, false},
      {1, app::ColoringRandom, 40, false, true},
  };
  for (const Case &c : cases) {
    app::COLORSTYLE style = app::CopyColorStyle(c.Tool);
    style.Coloring = c.Coloring;
    app::SetColorStyle(style, c.Tool);
    app::SelectTool(c.Tool);
    panel->Send(app::WM_APP_TOOLCHANGED, static_cast<WPARAM>(c.Tool), 0);
    EXPECT_EQ(c.Fore, Slider(IDC_FORE_OPACITY).GetValue()) << c.Tool;
    EXPECT_EQ(BST_CHECKED, panel->IsButtonChecked(IDC_COLORING_SINGLE + c.Coloring)) << c.Tool;
    EXPECT_EQ(c.SquaresEnabled, IsWindowEnabled(Item(IDC_CURRENT_COLOR)) != FALSE) << c.Tool;
    EXPECT_EQ(c.BackEnabled, IsWindowEnabled(Item(IDC_BACK_OPACITY)) != FALSE) << c.Tool;
  }
  app::SelectTool(0);
  EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(ColorPanelTest, SquaresDrawTheColoursWithTheEditedOneOutlinedWhiteAndNothingDisabled) {
  Create();
  app::COLORSTYLE style = app::DefaultColorStyle();
  style.Colors[0] = Rgba(0, 0, 255, 255);
  style.Colors[1] = Rgba(0, 255, 0, 255);
  app::SetColorStyle(style);
  const int width = 60, height = 45;
  for (bool disabled : {false, true}) {
    HDC screen = GetDC(nullptr);
    HDC memory = CreateCompatibleDC(screen);
    HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    HGDIOBJ previous = SelectObject(memory, bitmap);
    DRAWITEMSTRUCT item = {};
    item.CtlType = ODT_BUTTON;
    item.CtlID = IDC_CURRENT_COLOR;
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = disabled ? ODS_DISABLED : 0;
    item.hwndItem = Item(IDC_CURRENT_COLOR);
    item.hDC = memory;
    item.rcItem = RECT{0, 0, width, height};
    panel->Send(WM_DRAWITEM, IDC_CURRENT_COLOR, reinterpret_cast<LPARAM>(&item));
    if (disabled) {
      EXPECT_EQ(GetSysColor(COLOR_BTNFACE), GetPixel(memory, 20, 15));
      EXPECT_EQ(GetSysColor(COLOR_BTNFACE), GetPixel(memory, 50, 40));
    } else {
      EXPECT_EQ(RGB(0, 0, 255), GetPixel(memory, 20, 15));    // the front square
      EXPECT_EQ(RGB(0, 255, 0), GetPixel(memory, 50, 40));    // the back square alone
      EXPECT_EQ(RGB(255, 255, 255), GetPixel(memory, 0, 15)); // the edited one's outline
      EXPECT_EQ(RGB(0, 0, 0), GetPixel(memory, 59, 40));      // the other's outline
    }
    SelectObject(memory, previous);
    DeleteObject(bitmap);
    DeleteDC(memory);
  }
}

TEST_F(ColorPanelTest, DetailsStoreAnAcceptedCycleLengthAndRefuseOneBelowOne) {
  Create();
  struct Case {
    const char *Typed;
    int32_t Button;
    int32_t Stored;
    bool Refused;
  } cases[] = {
      {"12", IDOK, 12, false},     // stored
      {"30", IDCANCEL, 12, false}, // Cancel stores nothing
      {"0", IDOK, 12, true},       // refused with the message, the dialog stays open
      {"abc", IDOK, 12, false},    // no number: the length shown before is kept
      {"", IDOK, 12, false},
  };
  for (const Case &c : cases) {
    ShownMessages().clear();
    bool open = false;
    std::vector<DetailScript::Step> steps = {TypeAndPress(c.Typed, c.Button, &open)};
    if (c.Refused) {
      steps.push_back(TypeAndPress(nullptr, IDCANCEL));
    }
    DetailScript script(std::move(steps));
    SendMessageA(Item(IDC_COLOR_DETAILS), BM_CLICK, 0, 0);
    EXPECT_TRUE(script.Finished()) << c.Typed;
    EXPECT_EQ(c.Stored, app::GetColorStyle().CycleLength) << c.Typed;
    EXPECT_EQ(c.Refused, open) << c.Typed;
    if (c.Refused) {
      ASSERT_EQ(1u, ShownMessages().size());
      EXPECT_EQ("Specity equal or more than 1 to the cycle length.", ShownMessages()[0].Text);
    } else {
      EXPECT_TRUE(ShownMessages().empty()) << c.Typed;
    }
  }
}

TEST_F(ColorPanelTest, TheLevelIsKeptInTheSettingsWithinItsRange) {
  struct Case {
    const char *Stored;
    int32_t Loaded;
  } cases[] = {{nullptr, 0}, {"128", 128}, {"300", 255}, {"-5", 0}};
  for (const Case &c : cases) {
    std::map<std::string, std::string> values;
    if (c.Stored != nullptr) {
      values["Panel\\Color/Level"] = c.Stored;
    }
    app::ColorPanel loaded;
    loaded.LoadSettings(*fwtest::MakeStore(values, true));
    EXPECT_EQ(c.Loaded, loaded.GetLevel()) << (c.Stored ? c.Stored : "none");
  }
  // The loaded level fills the table and sets the track bar.
  std::map<std::string, std::string> values{{"Panel\\Color/Level", "90"}};
  Create(values);
  EXPECT_EQ(90, Table().GetLevel());
  EXPECT_EQ(90, SendMessageA(Item(IDC_COLOR_LEVEL), TBM_GETPOS, 0, 0));
  ScrollLevel(33, TB_ENDTRACK);
  std::map<std::string, std::string> saved;
  panel->SaveSettings(*fwtest::MakeStore(saved, false));
  EXPECT_EQ("33", saved["Panel\\Color/Level"]);
}

TEST_F(ColorPanelTest, ControlsShowTheirTipsAndPictures) {
  Create();
  struct Case {
    int32_t Id;
    const char *Tip;
  } cases[] = {{IDC_COLOR_TABLE, "Choose Color"},
               {IDC_COLOR_LEVEL, "Show the Hidden Color"},
               {IDC_CURRENT_COLOR, "Current Color"},
               {IDC_COLORING_SINGLE, "Single Color"},
               {IDC_COLORING_GRADATION, "Gradation"},
               {IDC_COLORING_CYCLE, "Cycle"},
               {IDC_COLORING_RANDOM, "Random"},
               {IDC_COLOR_DETAILS, "Color Details"},
               {IDC_FORE_OPACITY, ""}};
  for (const Case &c : cases) {
    NMTTDISPINFOA request = {};
    request.hdr.code = TTN_GETDISPINFOA;
    request.hdr.idFrom = reinterpret_cast<UINT_PTR>(Item(c.Id));
    request.uFlags = TTF_IDISHWND;
    panel->Send(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request));
    EXPECT_STREQ(c.Tip, request.szText) << c.Id;
  }
  for (int32_t id = IDC_COLORING_SINGLE; id <= IDC_COLOR_DETAILS; ++id) {
    EXPECT_NE(0, panel->SendItemMessage(id, BM_GETIMAGE, IMAGE_BITMAP, 0)) << id;
  }
}

} // namespace
