// The colour panel in whole runs: a picked colour and a changed opacity paint the next stroke,
// the tool bar's tools bring their own colours into the panel, F11 and its tool-bar button,
// and the panel's placement, visibility and level kept from one run to the next.
#include "run_test_support.h"

#include "document/AppDoc.h"
#include "document/Session.h"
#include "foundation/Image.h"
#include "framework/win32/Panel.h"
#include "resources/ids.h"
#include "services/Options.h"
#include "ui/win32/AppFrame.h"
#include "ui/win32/AppView.h"
#include "ui/win32/AppWiring.h"
#include "ui/win32/ColorPanel.h"
#include "ui/win32/VolumeControl.h"

#include <commctrl.h>

#include <algorithm>
#include <initializer_list>
#include <vector>

namespace {

using runtest::Check;
using runtest::Close;
using runtest::Command;
using runtest::Join;
using runtest::MainWindow;
using runtest::Mouse;
using runtest::PictureBytes;
using runtest::RunTest;
using runtest::ShownMessages;
using runtest::TimerScript;
using runtest::View;
using runtest::WaitQuiet;
using Bytes = std::vector<unsigned char>;
using Steps = std::vector<TimerScript::Step>;

// Each check that reads a colour-panel control goes through this handle; Item and
// IsDlgButtonChecked look controls up by their dialog ids in it.
HWND ColorWindow() { return app::GetPanel(app::PanelColor)->GetHandle(); }

// The cast is needed for GetLevel, which the persistence test reads; the plain panel type is not
// enough.
app::ColorPanel *Colors() {
  return dynamic_cast<app::ColorPanel *>(app::GetPanel(app::PanelColor));
}

HWND Item(int32_t id) { return GetDlgItem(ColorWindow(), id); }

// The control's window object is dereferenced at once, so the id must name a control whose object
// is a VolumeControl, as IDC_FORE_OPACITY and IDC_LIVELY are here.
app::VolumeControl &Slider(int32_t id) {
  return *dynamic_cast<app::VolumeControl *>(app::GetWindowObject(Item(id)));
}

// The WORD casts keep the low 16 bits, so a negative x such as -20 travels as 65516, and a
// receiver that reads the coordinate as a signed short gets -20 back.
LPARAM At(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

// A stroke across the picture, as the mouse sends it, and the wait until its particles are gone.
Steps Stroke() {
  // The points run down and to the right from view (40, 40) to (100, 70). WaitQuiet lets the
  // particles finish before the next step copies the picture.
  return {Mouse(WM_LBUTTONDOWN, 40, 40), Mouse(WM_MOUSEMOVE, 60, 50),  Mouse(WM_MOUSEMOVE, 80, 60),
          Mouse(WM_MOUSEMOVE, 100, 70),  Mouse(WM_LBUTTONUP, 100, 70), WaitQuiet()};
}

// A click at the bottom-right client pixel of a panel control, as the mouse sends it.
TimerScript::Step ClickFarCorner(int32_t id) {
  // The client rectangle is read when the step runs, not when it is built, so the click follows
  // the control's size at that moment; right - 1 and bottom - 1 is the last pixel inside it. The
  // messages are posted, so the control handles them after the step returns.
  return [id] {
    RECT client = {};
    GetClientRect(Item(id), &client);
    const LPARAM at = At(client.right - 1, client.bottom - 1);
    PostMessageA(Item(id), WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(Item(id), WM_LBUTTONUP, 0, at);
    return true;
  };
}

// The fore opacity dragged from its middle to beyond its left end.
TimerScript::Step DragForeOpacityToZero() {
  // The press is at mid-width and 3 pixels down; the release is 20 pixels left of the control, so
  // the thumb is pulled past its low end. The test then expects the fore colour's alpha byte to
  // read 0.
  return [] {
    HWND slider = Item(IDC_FORE_OPACITY);
    RECT client = {};
    GetClientRect(slider, &client);
    PostMessageA(slider, WM_LBUTTONDOWN, MK_LBUTTON, At(client.right / 2, 3));
    PostMessageA(slider, WM_MOUSEMOVE, MK_LBUTTON, At(-20, 3));
    PostMessageA(slider, WM_LBUTTONUP, 0, At(-20, 3));
    return true;
  };
}

// The mean red, green and blue of the pixels that differ from the original picture.
struct Change {
  // Pixels counts the differing pixels. Red, Green and Blue hold sums until ChangeFrom divides
  // them into means.
  size_t Pixels = 0;
  double Red = 0, Green = 0, Blue = 0;
};

// The arrays are walked four bytes at a time up to the shorter one. A pixel counts when any of its
// four bytes differ, even alpha alone, but only bytes 0 to 2 feed the means. For example, two
// changed pixels with red 200 and 100 give Red 150.
Change ChangeFrom(const Bytes &original, const Bytes &painted) {
  Change change;
  for (size_t i = 0; i + 3 < original.size() && i + 3 < painted.size(); i += 4) {
    if (std::equal(&original[i], &original[i] + 4, &painted[i])) {
      continue;
    }
    ++change.Pixels;
    change.Red += painted[i];
    change.Green += painted[i + 1];
    change.Blue += painted[i + 2];
  }
  // With nothing changed the means stay 0 instead of dividing by zero.
  if (change.Pixels != 0) {
    change.Red /= change.Pixels;
    change.Green /= change.Pixels;
    change.Blue /= change.Pixels;
  }
  return change;
}

// Each test of this fixture paints on a 160 x 120 host picture.
class RunColorTest : public RunTest {
protected:
  void SetUp() override {
    RunTest::SetUp();
    runtest::MakeHostPicture(160, 120);
  }
  // The steps are taken by value, so putting the TurnInterval step first leaves the caller's list
  // alone. Each stroke then runs with a turn interval of 1.
  int32_t Paint(Steps steps) {
    steps.insert(steps.begin(), Check([] {
                   app::OPTIONS fast = runtest::RunSession().Options();
                   fast.TurnInterval = 1;
                   runtest::RunSession().SetOptions(fast);
                 }));
    return Run(std::move(steps));
  }
};

// Each stroke after the first follows an undo of the one before, so all three results are compared
// with the same original.
TEST_F(RunColorTest, APickedColourAndAChangedOpacityPaintTheNextStroke) {
  Bytes original, red, cyan, clear;
  uint32_t picked = 0, faded = 0;
  // The Check captures the vector by reference, so the copy is taken when the step runs, not when
  // Join builds the list.
  auto keep = [](Bytes &into) { return Check([&into] { into = PictureBytes(); }); };
  ASSERT_EQ(0, Paint(Join({{keep(original)},
                           Stroke(),
                           {keep(red), Command(IDM_UNDO),
                            // Bottom right of the table at level 0: green and blue full.
                            ClickFarCorner(IDC_COLOR_TABLE),
                            Check([&] { picked = runtest::RunSession().Color().Colors[0]; })},
                           Stroke(),
                           {keep(cyan), Command(IDM_UNDO), DragForeOpacityToZero(),
                            Check([&] { faded = runtest::RunSession().Color().Colors[0]; })},
                           Stroke(),
                           {keep(clear), Close()}})));
  EXPECT_EQ(0xFFFFFF00u, picked);
  EXPECT_EQ(0x00FFFF00u, faded);
  const Change first = ChangeFrom(original, red);
  const Change second = ChangeFrom(original, cyan);
  ASSERT_GT(first.Pixels, 50u);
  ASSERT_GT(second.Pixels, 50u);
  // The first stroke uses the first run's fore colour and must come out red by a margin of 60 over
  // green.
  EXPECT_GT(first.Red, first.Green + 60);
  EXPECT_GT(second.Green, second.Red + 60);
  EXPECT_GT(second.Blue, second.Red + 60);
  // With the fore colour fully transparent the stroke leaves the colours as they were.
  const Change third = ChangeFrom(original, clear);
  // A tenth of the red stroke's changed pixels is the allowance for a stroke whose fore alpha is
  // 0.
  EXPECT_LT(third.Pixels, first.Pixels / 10);
  EXPECT_TRUE(ShownMessages().empty());
}

// A colour or general style stored by anyone else (a colour picked from the picture, a script,
// a detail dialog) shows in its panel at once; another tool's record changes nothing shown.
TEST_F(RunTest, RecordsStoredThroughTheSessionShowInTheirPanels) {
  double fore = -1, foreAfterOtherTool = -1, lively = -1;
  const auto generalSlider = [] {
    HWND general = app::GetPanel(app::PanelGeneral)->GetHandle();
    return dynamic_cast<app::VolumeControl *>(
        app::GetWindowObject(GetDlgItem(general, IDC_LIVELY)));
  };
  // Only the record of the current tool, Color() without an index, reaches the shown slider.
  // Changing record 1 must leave it at 77.
  ASSERT_EQ(0, Run({Check([&] {
                      app::Session &session = runtest::RunSession();
                      app::COLORSTYLE color = session.Color();
                      // The << binds tighter than |, so this keeps the colour's low 24 bits and
                      // puts 77 in the alpha byte. The slider then reads that byte back as 77.
                      color.Colors[0] = (color.Colors[0] & 0x00FFFFFFu) | 77u << 24;
                      session.SetColor(color);
                      fore = Slider(IDC_FORE_OPACITY).GetValue();
                      color = session.Color(1);
                      color.Colors[0] &= 0x00FFFFFFu;
                      session.SetColor(color, 1);
                      foreAfterOtherTool = Slider(IDC_FORE_OPACITY).GetValue();
                      app::GENERALSTYLE general = session.General();
                      general.Lively = 0.25;
                      session.SetGeneral(general);
                      lively = generalSlider()->GetValue();
                    }),
                    Close()}));
  EXPECT_EQ(77.0, fore);
  EXPECT_EQ(77.0, foreAfterOtherTool);
  EXPECT_DOUBLE_EQ(0.25, lively);
}

TEST_F(RunColorTest, EachToolOfTheToolBarShowsItsOwnColourStyle) {
  struct Look {
    double Fore;
    bool Squares, Back, Cycle;
  };
  std::vector<Look> looks;
  auto look = [&] {
    return Check([&] {
      looks.push_back({Slider(IDC_FORE_OPACITY).GetValue(),
                       IsWindowEnabled(Item(IDC_CURRENT_COLOR)) != FALSE,
                       IsWindowEnabled(Item(IDC_BACK_OPACITY)) != FALSE,
                       IsDlgButtonChecked(ColorWindow(), IDC_COLORING_CYCLE) == BST_CHECKED});
    });
  };
  // Erase gets alpha 40 and single colouring, and Paint gets alpha 200. The cycle box is clicked
  // only while Paint is chosen, so looks[2] checks that the click went into Paint's record.
  ASSERT_EQ(0, Run({Check([] {
                      app::COLORSTYLE erase = runtest::RunSession().Color(1);
                      erase.Colors[0] = (erase.Colors[0] & 0xFFFFFFu) | 40u << 24;
                      erase.Coloring = app::ColoringSingle;
                      runtest::RunSession().SetColor(erase, 1);
                      app::COLORSTYLE paint = runtest::RunSession().Color(0);
                      paint.Colors[0] = (paint.Colors[0] & 0xFFFFFFu) | 200u << 24;
                      runtest::RunSession().SetColor(paint, 0);
                    }),
                    Command(IDM_TOOL_PAINT),
                    Check([] { SendMessageA(Item(IDC_COLORING_CYCLE), BM_CLICK, 0, 0); }), look(),
                    Command(IDM_TOOL_ERASE), look(), Command(IDM_TOOL_PAINT), look(), Close()}));
  ASSERT_EQ(3u, looks.size());
  EXPECT_EQ(200.0, looks[0].Fore);
  EXPECT_TRUE(looks[0].Cycle);
  EXPECT_TRUE(looks[0].Squares && looks[0].Back);
  EXPECT_EQ(40.0, looks[1].Fore);
  EXPECT_FALSE(looks[1].Cycle);
  EXPECT_FALSE(looks[1].Squares || looks[1].Back);
  EXPECT_EQ(200.0, looks[2].Fore);
  EXPECT_TRUE(looks[2].Cycle);
  EXPECT_TRUE(looks[2].Squares && looks[2].Back);
  EXPECT_TRUE(ShownMessages().empty());
}

// The lParam values follow the key-message layout: repeat count 1 and 0x57 in the scan-code bits,
// and for the release, bits 30 and 31 set for a key that was down and is going up.
TimerScript::Step PressF11() {
  return [] {
    PostMessageA(MainWindow(), WM_KEYDOWN, VK_F11, 0x00570001);
    PostMessageA(MainWindow(), WM_KEYUP, VK_F11, static_cast<LPARAM>(0xC0570001u));
    return true;
  };
}

// The toolbar button's checked state must match the panel's visibility after each F11 press.
TEST_F(RunTest, F11ShowsAndHidesTheColourPanelAndItsButtonFollows) {
  struct Look {
    bool Visible, Pressed;
  };
  std::vector<Look> looks;
  auto look = [&] {
    return Check([&] {
      HWND bar = GetDlgItem(MainWindow(), IDC_TOOLBAR);
      looks.push_back(
          {IsWindowVisible(ColorWindow()) != FALSE,
           (SendMessageA(bar, TB_GETSTATE, IDM_PANEL_COLOR, 0) & TBSTATE_CHECKED) != 0});
    });
  };
  ASSERT_EQ(0, Run({look(), PressF11(), look(), PressF11(), look(), Close()}));
  ASSERT_EQ(3u, looks.size());
  EXPECT_TRUE(looks[0].Visible); // a first run shows it
  EXPECT_FALSE(looks[1].Visible);
  EXPECT_TRUE(looks[2].Visible);
  for (const Look &seen : looks) {
    EXPECT_EQ(seen.Visible, seen.Pressed);
  }
  EXPECT_TRUE(ShownMessages().empty());
}

// The bool parameter picks where settings are kept between the two runs, given to UseRegistry.
class ColorPanelRunTest : public RunTest, public ::testing::WithParamInterface<bool> {};

// The first run moves the panel, sets its level and hides it with F11 just before closing. The
// second run must find all three as they were left.
TEST_P(ColorPanelRunTest, PlacementVisibilityAndLevelSurviveARun) {
  UseRegistry(GetParam());
  RECT first = {};
  ASSERT_EQ(0, Run({Check([&] {
                      HWND panel = ColorWindow();
                      SetWindowPos(panel, nullptr, 90, 60, 0, 0,
                                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                      GetWindowRect(panel, &first);
                      HWND level = Item(IDC_COLOR_LEVEL);
                      // TBM_SETPOS does not notify the parent, so the WM_VSCROLL carrying
                      // TB_ENDTRACK stands in for the one the trackbar sends when a drag ends.
                      SendMessageA(level, TBM_SETPOS, TRUE, 140);
                      SendMessageA(panel, WM_VSCROLL, MAKEWPARAM(TB_ENDTRACK, 0),
                                   reinterpret_cast<LPARAM>(level));
                    }),
                    PressF11(), Close()}));
  RECT second = {};
  bool visible = true;
  int32_t level = 0;
  LRESULT thumb = 0;
  // The state is read in the first step of the second run, before anything there can change it.
  ASSERT_EQ(0, Run({Check([&] {
                      visible = IsWindowVisible(ColorWindow()) != FALSE;
                      GetWindowRect(ColorWindow(), &second);
                      level = Colors()->GetLevel();
                      thumb = SendMessageA(Item(IDC_COLOR_LEVEL), TBM_GETPOS, 0, 0);
                    }),
                    Close()}));
  EXPECT_FALSE(visible);
  EXPECT_EQ(90, second.left);
  EXPECT_EQ(60, second.top);
  // The width must be kept as well, not only the top-left corner.
  EXPECT_EQ(first.right - first.left, second.right - second.left);
  EXPECT_EQ(140, level);
  EXPECT_EQ(140, thumb);
  EXPECT_TRUE(ShownMessages().empty());
}

// The instances are named File for false and Registry for true.
INSTANTIATE_TEST_SUITE_P(Media, ColorPanelRunTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                           return info.param ? "Registry" : "File";
                         });

} // namespace
