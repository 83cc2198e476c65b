// The program's own slider and dial, the slider limit dialog and the general panel, in real
// windows with mouse messages on the controls.
#include "framework_test_support.h"

#include "engine/GeneralStyle.h"
#include "framework/win32/Modal.h"
#include "framework/win32/UpdateControl.h"
#include "resources/ids.h"
#include "ui/ControlMath.h"
#include "ui/win32/AngleControl.h"
#include "ui/win32/GeneralPanel.h"
#include "ui/win32/LimitDialog.h"
#include "ui/win32/VolumeControl.h"

#include <commctrl.h>

#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using fwtest::FrameworkTest;
using fwtest::Pump;
using fwtest::ShownMessages;

const double Pi = 3.14159265358979323846;
const COLORREF Cyan = RGB(0, 255, 255);

// The tip windows of modeless dialogs and the track bar need the common controls.
void InitialiseCommonControls() {
  static const bool ready = [] {
    INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_BAR_CLASSES | ICC_WIN95_CLASSES};
    return InitCommonControlsEx(&classes) != FALSE;
  }();
  (void)ready;
}

LPARAM At(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

// The left button pressed at the first point, moved through the others and released at the
// last, as posted mouse messages; the messages are handled before it returns.
void Drag(HWND control, const std::vector<POINT> &path) {
  PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, At(path.front().x, path.front().y));
  for (const POINT &point : path) {
    PostMessageA(control, WM_MOUSEMOVE, MK_LBUTTON, At(point.x, point.y));
  }
  PostMessageA(control, WM_LBUTTONUP, 0, At(path.back().x, path.back().y));
  Pump(20);
}

SIZE ClientSize(HWND window) {
  RECT rect;
  GetClientRect(window, &rect);
  return SIZE{rect.right, rect.bottom};
}

// What a control drew for an owner-draw request that went the way the system sends it: as
// WM_DRAWITEM to its dialog, which reflects it to the control.
class Drawing {
public:
  Drawing(HWND dialog, int32_t id, int width, int height, bool disabled) : Width(width) {
    HDC screen = GetDC(nullptr);
    Memory = CreateCompatibleDC(screen);
    Bitmap = CreateCompatibleBitmap(screen, width, height);
    ReleaseDC(nullptr, screen);
    Previous = SelectObject(Memory, Bitmap);
    DRAWITEMSTRUCT item = {};
    item.CtlType = ODT_BUTTON;
    item.CtlID = static_cast<UINT>(id);
    item.itemAction = ODA_DRAWENTIRE;
    item.itemState = disabled ? ODS_DISABLED : 0;
    item.hwndItem = GetDlgItem(dialog, id);
    item.hDC = Memory;
    item.rcItem = RECT{0, 0, width, height};
    SendMessageA(dialog, WM_DRAWITEM, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&item));
  }
  ~Drawing() {
    SelectObject(Memory, Previous);
    DeleteObject(Bitmap);
    DeleteDC(Memory);
  }
  COLORREF At(int x, int y) const { return GetPixel(Memory, x, y); }
  // The cyan pixels of a row.
  int CyanIn(int y) const {
    int count = 0;
    for (int x = 0; x < Width; ++x) {
      count += At(x, y) == Cyan ? 1 : 0;
    }
    return count;
  }
  int CyanPixels(int height) const {
    int count = 0;
    for (int y = 0; y < height; ++y) {
      count += CyanIn(y);
    }
    return count;
  }

private:
  int Width;
  HDC Memory;
  HBITMAP Bitmap;
  HGDIOBJ Previous;
};

// A dialog on the general panel's template with a slider on 1301 and a dial on 1300 that
// records every notification it gets.
class ControlDialog : public app::Dialog {
public:
  ControlDialog() : app::Dialog(IDD_GENERAL_PANEL) {}
  app::VolumeControl Slider;
  app::AngleControl Dial;
  std::vector<std::pair<int32_t, int32_t>> Notes; // id, code
  std::vector<double> OwnerTexts;                 // values of the draw-text requests

  void OnInitDialog() override {
    Slider.AttachDlgItem(GetHandle(), IDC_GRAVITY);
    Dial.AttachDlgItem(GetHandle(), IDC_GRAVITY_ANGLE);
  }
  void OnControlNotify(int32_t id, int32_t code, LPARAM lParam) override {
    Notes.emplace_back(id, code);
    if (code == app::ControlDrawText) {
      const auto *record = reinterpret_cast<const app::VOLUME_TEXT *>(lParam);
      OwnerTexts.push_back(record->Value);
    }
  }
  int Commits() const {
    int count = 0;
    for (const auto &note : Notes) {
      count += note.second == app::ControlCommitted ? 1 : 0;
    }
    return count;
  }
};

class ControlTest : public FrameworkTest {
protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    InitialiseCommonControls();
    dialog.CreateModeless(nullptr);
    dialog.Show(SW_SHOWNOACTIVATE);
    Pump(5);
    slider = dialog.GetItem(IDC_GRAVITY);
    dial = dialog.GetItem(IDC_GRAVITY_ANGLE);
  }
  void TearDown() override {
    dialog.Destroy();
    FrameworkTest::TearDown();
  }
  ControlDialog dialog;
  HWND slider = nullptr;
  HWND dial = nullptr;
};

TEST_F(ControlTest, DraggingTheSliderCommitsOneValueOnRelease) {
  dialog.Slider.SetRange(0, 5);
  const SIZE size = ClientSize(slider);
  // Past the right edge, back to a quarter: only the release reports, with the last value.
  Drag(slider, {{size.cx / 2, 3}, {size.cx + 40, 3}, {size.cx / 4, 3}});
  EXPECT_EQ(1, dialog.Commits());
  EXPECT_DOUBLE_EQ(5.0 * (size.cx / 4) / size.cx, dialog.Slider.GetValue());
  EXPECT_EQ(nullptr, GetCapture());
  ASSERT_EQ(1u, dialog.Notes.size());
  EXPECT_EQ(IDC_GRAVITY, dialog.Notes[0].first);

  // Past either edge the value stops at the bound.
  Drag(slider, {{3, 3}, {size.cx + 40, 3}});
  EXPECT_EQ(5.0, dialog.Slider.GetValue());
  Drag(slider, {{3, 3}, {-30, 3}});
  EXPECT_EQ(0.0, dialog.Slider.GetValue());
  EXPECT_EQ(3, dialog.Commits());

  // Hovering without the button, and a release the control did not start, change nothing.
  dialog.Slider.SetValue(2.0);
  PostMessageA(slider, WM_MOUSEMOVE, 0, At(size.cx - 1, 3));
  PostMessageA(slider, WM_LBUTTONUP, 0, At(size.cx - 1, 3));
  Pump(20);
  EXPECT_EQ(2.0, dialog.Slider.GetValue());
  EXPECT_EQ(3, dialog.Commits());

  // Bounds that enclose nothing: any press gives the upper bound.
  dialog.Slider.SetRange(4, 1);
  Drag(slider, {{size.cx / 3, 3}});
  EXPECT_EQ(1.0, dialog.Slider.GetValue());
}

TEST_F(ControlTest, SliderShowsItsValueClampedOnlyInTheBar) {
  dialog.Slider.SetRange(0, 1);
  dialog.Slider.SetDisplayMode(app::DisplayPercent);
  const int width = 102, height = 40; // the inner box is 100 pixels wide
  struct Case {
    double Value;
    int Bar;
  } cases[] = {{0.0, 0}, {0.25, 25}, {0.333, 33}, {1.0, 100}, {1.5, 100}, {-0.5, 0}};
  for (const Case &c : cases) {
    dialog.Slider.SetValue(c.Value);
    Drawing drawn(dialog.GetHandle(), IDC_GRAVITY, width, height, false);
    EXPECT_EQ(c.Bar, drawn.CyanIn(2)) << c.Value;
    EXPECT_EQ(c.Value, dialog.Slider.GetValue()); // drawing never changes the value
  }
  // The frame is drawn with the window colour inside.
  Drawing enabled(dialog.GetHandle(), IDC_GRAVITY, width, height, false);
  EXPECT_EQ(GetSysColor(COLOR_WINDOW) & 0xFFFFFF, enabled.At(width - 3, 2));

  // Disabled: the button face, no bar, and no value text asked of the dialog.
  dialog.Slider.SetValue(0.5);
  dialog.Slider.SetDisplayMode(app::DisplayByOwner);
  {
    Drawing disabled(dialog.GetHandle(), IDC_GRAVITY, width, height, true);
    EXPECT_EQ(0, disabled.CyanPixels(height));
    EXPECT_EQ(GetSysColor(COLOR_BTNFACE) & 0xFFFFFF, disabled.At(width - 3, 2));
  }
  EXPECT_TRUE(dialog.OwnerTexts.empty());
  // Enabled, the dialog draws the text, with the value as stored.
  dialog.Slider.SetValue(7.25);
  { Drawing owner(dialog.GetHandle(), IDC_GRAVITY, width, height, false); }
  ASSERT_EQ(1u, dialog.OwnerTexts.size());
  EXPECT_EQ(7.25, dialog.OwnerTexts[0]);
  EXPECT_EQ(0, dialog.Commits());
}

TEST_F(ControlTest, TheDialPointsAtThePointerAndCommitsOnRelease) {
  const SIZE size = ClientSize(dial);
  const int cx = size.cx / 2, cy = size.cy / 2;
  struct Case {
    POINT Press;
    double Angle;
  } cases[] = {
      {{size.cx - 1, cy}, 0},
      {{cx, 0}, Pi / 2},
      {{cx, size.cy - 1}, -Pi / 2},
      {{cx, cy}, 0},
      {{cx - 200, cy + 200}, -Pi * 3 / 4}, // outside: its direction
  };
  int commits = 0;
  for (const Case &c : cases) {
    dialog.Dial.SetAngle(1.0);
    Drag(dial, {c.Press});
    EXPECT_NEAR(c.Angle, dialog.Dial.GetAngle(), 1e-9) << c.Press.x << ", " << c.Press.y;
    EXPECT_EQ(++commits, dialog.Commits());
  }
  // A drag that ends outside keeps following the direction from the centre.
  Drag(dial, {{cx, 0}, {cx + 500, cy}});
  EXPECT_NEAR(0.0, dialog.Dial.GetAngle(), 1e-9);
  EXPECT_EQ(commits + 1, dialog.Commits());
}

TEST_F(ControlTest, TheDialDrawsItsArrowOnTheSideItPointsTo) {
  const int width = 60, height = 60;
  auto cyanLeftAndRight = [&](double angle) {
    dialog.Dial.SetAngle(angle);
    Drawing drawn(dialog.GetHandle(), IDC_GRAVITY_ANGLE, width, height, false);
    int left = 0, right = 0;
    for (int y = 0; y < height; ++y) {
      for (int x = 0; x < width; ++x) {
        if (drawn.At(x, y) == Cyan) {
          ++(x < width / 2 ? left : right);
        }
      }
    }
    return std::make_pair(left, right);
  };
  auto pointingRight = cyanLeftAndRight(0);
  EXPECT_GT(pointingRight.second, 20);
  EXPECT_EQ(0, pointingRight.first);
  auto pointingLeft = cyanLeftAndRight(Pi);
  EXPECT_GT(pointingLeft.first, 20);
  EXPECT_EQ(0, pointingLeft.second);
  // Disabled: a button-face circle only.
  Drawing disabled(dialog.GetHandle(), IDC_GRAVITY_ANGLE, width, height, true);
  EXPECT_EQ(0, disabled.CyanPixels(height));
  EXPECT_EQ(GetSysColor(COLOR_BTNFACE) & 0xFFFFFF, disabled.At(width / 2, height / 2));
}

// The first visible dialog of this thread with the title (tests run side by side on one
// desktop, so a title alone could find another test's window).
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

// Plays steps against whatever modal dialog the test starts, one per timer tick of this
// thread; a step returns false to be tried again at the next tick. Gives up after 10 s.
class ModalScript {
public:
  using Step = std::function<bool()>;
  explicit ModalScript(std::vector<Step> steps) {
    Current() = this;
    Steps = std::move(steps);
    Timer = SetTimer(nullptr, 0, 15, &Tick);
    Start = GetTickCount();
  }
  ~ModalScript() {
    KillTimer(nullptr, Timer);
    Current() = nullptr;
  }
  bool Finished() const { return Next == Steps.size(); }

private:
  static ModalScript *&Current() {
    static ModalScript *current = nullptr;
    return current;
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    ModalScript *self = Current();
    if (self == nullptr || self->Busy) {
      return;
    }
    self->Busy = true;
    if (self->Next < self->Steps.size() && self->Steps[self->Next]()) {
      ++self->Next;
    }
    self->Busy = false;
    if (GetTickCount() - self->Start > 10000) {
      // A dialog the steps could not finish: end it so that the test can report.
      if (HWND open = ThreadDialog("Slider Control Setting")) {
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

const char LimitTitle[] = "Slider Control Setting";

// Types the text into the open limit dialog and presses a button (IDOK or IDCANCEL) with a
// click; `open` tells whether the dialog was still there afterwards.
ModalScript::Step TypeAndPress(const char *text, int32_t button, bool *open = nullptr) {
  return [=] {
    HWND box = ThreadDialog(LimitTitle);
    if (box == nullptr) {
      return false;
    }
    SetDlgItemTextA(box, IDC_LIMIT, text);
    SendMessageA(GetDlgItem(box, button), BM_CLICK, 0, 0);
    if (open != nullptr) {
      *open = IsWindow(box) && IsWindowVisible(box);
    }
    return true;
  };
}

ModalScript::Step Press(int32_t button) {
  return [=] {
    HWND box = ThreadDialog(LimitTitle);
    if (box == nullptr) {
      return false;
    }
    SendMessageA(GetDlgItem(box, button), BM_CLICK, 0, 0);
    return true;
  };
}

using LimitDialogTest = FrameworkTest;

TEST_F(LimitDialogTest, AcceptsFromTheMinimumUpToTheMaximum) {
  struct Case {
    const char *Typed;
    double Minimum, Maximum;
    const char *Message; // null: accepted
    double Result;
  } cases[] = {
      {"0.001", 0.001, 0, nullptr, 0.001}, // equal to the minimum
      {"12.5", 0.001, 0, nullptr, 12.5},
      {"0.0005", 0.001, 0, "Specify equal or more than 0.001 to the upper limit.", 3},
      {"abc", 0.001, 0, "Specify equal or more than 0.001 to the upper limit.", 3}, // reads 0
      {"5000", 1, 5000, nullptr, 5000},
      {"5001", 1, 5000, "Specify equal or less than 5000 to the upper limit.", 3},
  };
  for (const Case &c : cases) {
    ShownMessages().clear();
    app::LimitDialog dialog;
    dialog.Initialize(3, c.Minimum);
    dialog.SetMaximum(c.Maximum);
    bool open = false;
    int32_t ended = 0;
    {
      // A refused limit keeps the dialog open with what was typed; Cancel then ends it.
      std::vector<ModalScript::Step> steps = {TypeAndPress(c.Typed, IDOK, &open)};
      if (c.Message != nullptr) {
        steps.push_back(Press(IDCANCEL));
      }
      ModalScript script(std::move(steps));
      ended = dialog.DoModal(nullptr);
      EXPECT_TRUE(script.Finished()) << c.Typed;
    }
    if (c.Message == nullptr) {
      EXPECT_EQ(IDOK, ended) << c.Typed;
      EXPECT_TRUE(ShownMessages().empty()) << c.Typed;
    } else {
      EXPECT_EQ(IDCANCEL, ended) << c.Typed;
      EXPECT_TRUE(open) << c.Typed;
      ASSERT_EQ(1u, ShownMessages().size()) << c.Typed;
      EXPECT_EQ(c.Message, ShownMessages()[0].Text);
      EXPECT_EQ("Brushmote", ShownMessages()[0].Caption);
    }
    EXPECT_EQ(c.Result, dialog.GetResult()) << c.Typed;
  }
  EXPECT_EQ(0, app::Modal::GetCount());
}

TEST_F(LimitDialogTest, ShowsTheLimitItStartsWith) {
  app::LimitDialog dialog;
  dialog.Initialize(0.1, 0.001);
  std::string shown;
  ModalScript script({[&] {
                        HWND box = ThreadDialog(LimitTitle);
                        if (box == nullptr) {
                          return false;
                        }
                        char text[32] = {};
                        GetDlgItemTextA(box, IDC_LIMIT, text, sizeof text);
                        shown = text;
                        return true;
                      },
                      Press(IDCANCEL)});
  EXPECT_EQ(IDCANCEL, dialog.DoModal(nullptr));
  EXPECT_EQ("0.1", shown);
  EXPECT_EQ(0.1, dialog.GetResult());
}

class GeneralPanelTest : public FrameworkTest {
protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    InitialiseCommonControls();
    app::SetGeneralStyle(app::DefaultGeneralStyle());
    panel = new app::GeneralPanel;
    SetPanel(0, panel);
  }
  void TearDown() override {
    FrameworkTest::TearDown();
    app::SetGeneralStyle(app::DefaultGeneralStyle());
  }
  void Create() {
    std::map<std::string, std::string> none;
    panel->LoadSettings(*fwtest::MakeStore(none, true));
    panel->CreatePanel(nullptr);
    Pump(5);
  }
  app::VolumeControl &Slider(int32_t id) {
    return *dynamic_cast<app::VolumeControl *>(app::GetWindowObject(panel->GetItem(id)));
  }
  app::AngleControl &Dial() {
    return *dynamic_cast<app::AngleControl *>(
        app::GetWindowObject(panel->GetItem(IDC_GRAVITY_ANGLE)));
  }
  app::GeneralPanel *panel = nullptr;
};

TEST_F(GeneralPanelTest, ShowsTheGeneralStyleAndStoresEachCommittedChangeAtOnce) {
  Create();
  // The default gravity (0, 0.5): length 0.5 pointing down; Lively in percent; parallel.
  EXPECT_DOUBLE_EQ(0.5, Slider(IDC_GRAVITY).GetValue());
  EXPECT_EQ(0.0, Slider(IDC_GRAVITY).GetLower());
  EXPECT_EQ(5.0, Slider(IDC_GRAVITY).GetUpper());
  EXPECT_NEAR(-Pi / 2, Dial().GetAngle(), 1e-12);
  EXPECT_EQ(0.5, Slider(IDC_LIVELY).GetValue());
  EXPECT_EQ(app::DisplayPercent, Slider(IDC_LIVELY).GetDisplayMode());
  EXPECT_EQ(app::DisplayPlain, Slider(IDC_GRAVITY).GetDisplayMode());
  EXPECT_EQ(BST_CHECKED, panel->IsButtonChecked(IDC_GRAVITY_PARALLEL));

  // The dial pointed right: (length, 0); pointed up: (0, -length).
  HWND dial = panel->GetItem(IDC_GRAVITY_ANGLE);
  const SIZE dialSize = ClientSize(dial);
  Drag(dial, {{dialSize.cx - 1, dialSize.cy / 2}});
  EXPECT_NEAR(0.5, app::GetGeneralStyle().GravityX, 1e-12);
  EXPECT_NEAR(0.0, app::GetGeneralStyle().GravityY, 1e-12);
  EXPECT_DOUBLE_EQ(0.5 * 0.0625, app::GetGeneralStyle().EngineGravityX);
  Drag(dial, {{dialSize.cx / 2, 0}});
  EXPECT_NEAR(0.0, app::GetGeneralStyle().GravityX, 1e-12);
  EXPECT_NEAR(-0.5, app::GetGeneralStyle().GravityY, 1e-12);

  // The strength slider keeps the direction.
  HWND gravity = panel->GetItem(IDC_GRAVITY);
  const SIZE sliderSize = ClientSize(gravity);
  Drag(gravity, {{sliderSize.cx / 2, 3}});
  const double half = 5.0 * (static_cast<double>(sliderSize.cx / 2) / sliderSize.cx);
  EXPECT_NEAR(-half, app::GetGeneralStyle().GravityY, 1e-12);
  // Down to 0: the gravity is (0, 0), and the dial shows 0 at the next refresh.
  Drag(gravity, {{sliderSize.cx / 2, 3}, {-5, 3}});
  EXPECT_EQ(0.0, app::GetGeneralStyle().GravityX);
  EXPECT_EQ(0.0, app::GetGeneralStyle().GravityY);
  panel->UpdateData(true);
  EXPECT_EQ(0.0, Dial().GetAngle());

  // Lively and the type.
  HWND lively = panel->GetItem(IDC_LIVELY);
  Drag(lively, {{ClientSize(lively).cx, 3}});
  EXPECT_EQ(1.0, app::GetGeneralStyle().Lively);
  SendMessageA(panel->GetItem(IDC_GRAVITY_RADIAL), BM_CLICK, 0, 0);
  Pump(5);
  EXPECT_EQ(app::GravityRadial, app::GetGeneralStyle().GravityType);
  SendMessageA(panel->GetItem(IDC_GRAVITY_PARALLEL), BM_CLICK, 0, 0);
  Pump(5);
  EXPECT_EQ(app::GravityParallel, app::GetGeneralStyle().GravityType);
  EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(GeneralPanelTest, TheLimitDialogRaisesAndLowersTheGravitySliderKeptInTheSettings) {
  Create();
  app::GENERALSTYLE strong = app::DefaultGeneralStyle();
  strong.GravityY = 4.0;
  app::SetGeneralStyle(strong);
  panel->UpdateData(true);
  HWND details = panel->GetItem(IDC_GRAVITY_DETAILS);

  // Raised to 20 with OK.
  {
    ModalScript script({TypeAndPress("20", IDOK)});
    SendMessageA(details, BM_CLICK, 0, 0);
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(20.0, panel->GetGravityLimit());
  EXPECT_EQ(20.0, Slider(IDC_GRAVITY).GetUpper());

  // Refused below the minimum, then Cancel: unchanged.
  {
    ModalScript script({TypeAndPress("0.0001", IDOK), Press(IDCANCEL)});
    SendMessageA(details, BM_CLICK, 0, 0);
    EXPECT_TRUE(script.Finished());
  }
  ASSERT_EQ(1u, ShownMessages().size());
  EXPECT_EQ("Specify equal or more than 0.001 to the upper limit.", ShownMessages()[0].Text);
  EXPECT_EQ(20.0, panel->GetGravityLimit());

  // Lowered to 2 below the gravity of 4: the bar is full, the value and the record unchanged.
  {
    ModalScript script({TypeAndPress("2", IDOK)});
    SendMessageA(details, BM_CLICK, 0, 0);
    EXPECT_TRUE(script.Finished());
  }
  EXPECT_EQ(2.0, Slider(IDC_GRAVITY).GetUpper());
  EXPECT_DOUBLE_EQ(4.0, Slider(IDC_GRAVITY).GetValue());
  EXPECT_EQ(4.0, app::GetGeneralStyle().GravityY);
  {
    Drawing drawn(panel->GetHandle(), IDC_GRAVITY, 102, 40, false);
    EXPECT_EQ(100, drawn.CyanIn(2));
  }
  app::String text;
  ASSERT_TRUE(app::FormatSliderValue(text, Slider(IDC_GRAVITY).GetDisplayMode(),
                                     Slider(IDC_GRAVITY).GetValue()));
  EXPECT_STREQ("4.0000", text.GetText());
  EXPECT_EQ(0, app::Modal::GetCount());

  // Kept in the settings and read back by the next panel.
  std::map<std::string, std::string> values;
  panel->SaveSettings(*fwtest::MakeStore(values, false));
  EXPECT_EQ(1u, values.count("Panel\\General\\Limit/Gravity"));
  app::GeneralPanel next;
  next.LoadSettings(*fwtest::MakeStore(values, true));
  EXPECT_EQ(2.0, next.GetGravityLimit());
}

TEST_F(GeneralPanelTest, StoredLimitsLoadUnchangedUnlessTheyAreNoNumber) {
  struct Case {
    const char *Stored;
    double Loaded;
  } cases[] = {{nullptr, 5.0}, {"0.0005", 0.0005}, {"7.5", 7.5}, {"nan", 5.0}};
  for (const Case &c : cases) {
    std::map<std::string, std::string> values;
    if (c.Stored != nullptr) {
      values["Panel\\General\\Limit/Gravity"] = c.Stored;
    }
    app::GeneralPanel loaded;
    loaded.LoadSettings(*fwtest::MakeStore(values, true));
    EXPECT_EQ(c.Loaded, loaded.GetGravityLimit()) << (c.Stored ? c.Stored : "none");
  }
}

TEST_F(GeneralPanelTest, ControlsShowTheirTips) {
  Create();
  struct Case {
    int32_t Id;
    const char *Tip;
  } cases[] = {{IDC_GRAVITY_ANGLE, "The Angle of the Gravity"},
               {IDC_GRAVITY_PARALLEL, "Parallel"},
               {IDC_GRAVITY_RADIAL, "Radial"},
               {IDC_GRAVITY_DETAILS, "Gravity Details"},
               {IDC_GRAVITY, ""},
               {IDC_LIVELY, ""}};
  for (const Case &c : cases) {
    NMTTDISPINFOA request = {};
    request.hdr.code = TTN_GETDISPINFOA;
    request.hdr.idFrom = reinterpret_cast<UINT_PTR>(panel->GetItem(c.Id));
    request.uFlags = TTF_IDISHWND;
    panel->Send(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request));
    EXPECT_STREQ(c.Tip, request.szText) << c.Id;
  }
  // Every type and details button shows a picture.
  for (int32_t id : {IDC_GRAVITY_PARALLEL, IDC_GRAVITY_RADIAL, IDC_GRAVITY_DETAILS}) {
    EXPECT_NE(0, panel->SendItemMessage(id, BM_GETIMAGE, IMAGE_BITMAP, 0)) << id;
  }
}

} // namespace
