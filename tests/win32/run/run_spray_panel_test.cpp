// The spray panel in whole runs: its key and tool-bar button, a slider's change reaching the
// next stroke, the tool bar's tool switch shown on the panel, and its placement, visibility and
// limits kept from one run to the next in either settings medium.
#include "../thread_windows.h"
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
#include "ui/win32/SprayPanel.h"
#include "ui/win32/VolumeControl.h"

#include <commctrl.h>

#include <cstdlib>
#include <string>
#include <vector>

namespace {

using runtest::Check;
using runtest::Close;
using runtest::MainWindow;
using runtest::PictureBytes;
using runtest::RunTest;
using runtest::ShownMessages;
using runtest::TimerScript;
using runtest::View;
using Bytes = std::vector<unsigned char>;

HWND SprayWindow() { return app::GetPanel(app::PanelSpray)->GetHandle(); }

app::SprayPanel *Spray() { return dynamic_cast<app::SprayPanel *>(app::GetPanel(app::PanelSpray)); }

// Goes through the window object bound to the count slider's handle, so the value and upper bound
// read here are what the control shows, not what the session holds.
app::VolumeControl &SprayCountSlider() {
  return *dynamic_cast<app::VolumeControl *>(
      app::GetWindowObject(GetDlgItem(SprayWindow(), IDC_SPRAY_COUNT)));
}

// The sum of the byte differences between two pictures: how much a stroke painted.
long long Painted(const Bytes &before, const Bytes &after) {
  // Sums absolute byte differences over the shorter of the two pictures; for example, one byte
  // going from 10 to 250 adds 240.
  long long sum = 0;
  for (size_t i = 0; i < before.size() && i < after.size(); ++i) {
    sum += std::abs(static_cast<int>(before[i]) - static_cast<int>(after[i]));
  }
  return sum;
}

// The left button pressed and released at x on a slider of the spray panel.
TimerScript::Step PressSlider(int32_t id, int x) {
  // Both messages are posted, so the press reaches the slider only after this step returns. y is 3
  // and x is in the slider's client coordinates, so x 0 is its left end.
  return [id, x] {
    HWND slider = GetDlgItem(SprayWindow(), id);
    PostMessageA(slider, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, 3));
    PostMessageA(slider, WM_LBUTTONUP, 0, MAKELPARAM(x, 3));
    return true;
  };
}

// A click on a tool-bar button, as the mouse gives it.
TimerScript::Step ClickToolBar(int32_t command) {
  // Aims at the centre of the button's rectangle from TB_GETRECT. If the bar has no such button,
  // the rectangle stays zero and the click lands at 0,0.
  return [command] {
    HWND bar = GetDlgItem(MainWindow(), IDC_TOOLBAR);
    RECT button = {};
    SendMessageA(bar, TB_GETRECT, command, reinterpret_cast<LPARAM>(&button));
    const LPARAM at =
        MAKELPARAM((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    PostMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(bar, WM_LBUTTONUP, 0, at);
    return true;
  };
}

TimerScript::Step PressF10() {
  return [] {
    // lParam carries a repeat count of 1 and scan code 0x44. The key-up value also sets bits 30
    // and 31, marking the key as previously down and now being released.
    PostMessageA(MainWindow(), WM_KEYDOWN, VK_F10, 0x00440001);
    PostMessageA(MainWindow(), WM_KEYUP, VK_F10, static_cast<LPARAM>(0xC0440001u));
    return true;
  };
}

using wintest::ThreadWindow;

class SprayRunTest : public RunTest {
protected:
  void SetUp() override {
    RunTest::SetUp();
    runtest::MakeHostPicture(160, 120);
  }
};

// Three looks: at the start, after one F10 and after a second F10. Visibility must toggle each
// time, and the button's checked state must match visibility in every look.
TEST_F(SprayRunTest, F10ShowsAndHidesTheSprayPanelAndItsButtonFollows) {
  struct Look {
    bool Visible, Pressed;
  };
  std::vector<Look> looks;
  auto look = [&] {
    HWND bar = GetDlgItem(MainWindow(), IDC_TOOLBAR);
    looks.push_back({IsWindowVisible(SprayWindow()) != FALSE,
                     (SendMessageA(bar, TB_GETSTATE, IDM_PANEL_SPRAY, 0) & TBSTATE_CHECKED) != 0});
  };
  ASSERT_EQ(0, Run({Check(look), PressF10(), Check(look), PressF10(), Check(look), Close()}));
  ASSERT_EQ(3u, looks.size());
  EXPECT_TRUE(looks[0].Visible);
  EXPECT_FALSE(looks[1].Visible);
  EXPECT_TRUE(looks[2].Visible);
  for (const Look &seen : looks) {
    EXPECT_EQ(seen.Visible, seen.Pressed);
  }
  EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(SprayRunTest, AFewerParticlesDragPaintsTheNextStrokeWithThemAndToolsKeepTheirOwn) {
  Bytes original, many, undone, few;
  int32_t paintCount = 0, eraseCount = 0;
  double shownForErase = 0, shownForPaint = 0;
  // Returns a step that copies the picture into the given buffer when the script reaches it, not
  // when the step is built.
  auto keep = [](Bytes &into) { return Check([&into] { into = PictureBytes(); }); };
  std::vector<TimerScript::Step> steps = {Check([] {
                                            app::OPTIONS fast = runtest::RunSession().Options();
                                            fast.TurnInterval = 1;
                                            runtest::RunSession().SetOptions(fast);
                                          }),
                                          keep(original)};
  // Both strokes from one seed with the same turns, so that only the count differs.
  auto stroke = [&] {
    // Each call appends the stroke's steps at the current end of the script, so the two calls
    // place the same stroke before and after the slider press.
    for (auto step : runtest::SeededStroke(1, {{40, 40}, {60, 50}, {80, 60}, {100, 70}}, 3))
      steps.push_back(step);
  };
  stroke();
  steps.push_back(keep(many));
  // Undoing the first stroke lets the second start from the same picture; the test checks this by
  // comparing undone with original.
  steps.push_back(runtest::Command(IDM_UNDO));
  steps.push_back(keep(undone));
  // The count slider pressed at its left end: one particle a turn, for Paint only.
  steps.push_back(PressSlider(IDC_SPRAY_COUNT, 0));
  // Index 0 is Paint, the tool in use when the slider was pressed; index 1 is Erase, which must
  // keep its 20.
  steps.push_back(Check([&] {
    paintCount = runtest::RunSession().Spray(0).Count;
    eraseCount = runtest::RunSession().Spray(1).Count;
  }));
  stroke();
  steps.push_back(keep(few));
  // Switching tools through the tool bar should load each tool's own count into the slider: 20 for
  // Erase, then 1 again for Paint.
  steps.push_back(ClickToolBar(IDM_TOOL_ERASE));
  steps.push_back(Check([&] { shownForErase = SprayCountSlider().GetValue(); }));
  steps.push_back(ClickToolBar(IDM_TOOL_PAINT));
  steps.push_back(Check([&] { shownForPaint = SprayCountSlider().GetValue(); }));
  steps.push_back(Close());
  ASSERT_EQ(0, Run(steps));

  EXPECT_EQ(1, paintCount);
  EXPECT_EQ(20, eraseCount);
  EXPECT_EQ(original, undone);
  const long long withMany = Painted(original, many), withFew = Painted(original, few);
  EXPECT_GT(withFew, 0);
  // The count-1 stroke must paint less than half the bytes that the first stroke painted.
  EXPECT_LT(withFew * 2, withMany) << withFew << " against " << withMany;
  EXPECT_EQ(20.0, shownForErase);
  EXPECT_EQ(1.0, shownForPaint);
  EXPECT_TRUE(ShownMessages().empty());
}

// The parameter picks the settings medium: false stores them in a file and true in the registry,
// as the instantiation names show.
class SprayPanelRunTest : public RunTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SprayPanelRunTest, PlacementVisibilityAndLimitsSurviveARun) {
  UseRegistry(GetParam());
  RECT first = {};
  double upper = 0, shown = 0;
  // The first run moves the panel, sets the count's limit to 10 through its dialog and hides the
  // panel with F10; the second run checks that all three were kept.
  ASSERT_EQ(0, Run({Check([&] {
                      SetWindowPos(SprayWindow(), nullptr, 90, 100, 0, 0,
                                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                      GetWindowRect(SprayWindow(), &first);
                      // The click is posted because it opens a modal dialog, and the next step
                      // must run inside that dialog's loop.
                      PostMessageA(GetDlgItem(SprayWindow(), IDC_COUNT_DETAILS), BM_CLICK, 0, 0);
                    }),
                    [] {
                      // Returns false until the dialog exists, so the script keeps retrying this
                      // step.
                      HWND box = ThreadWindow("Slider Control Setting");
                      if (box == nullptr) {
                        return false;
                      }
                      SetDlgItemTextA(box, IDC_LIMIT, "10");
                      SendMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
                      return true;
                    },
                    // Below the count of 20: shown in a full bar, the count itself unchanged.
                    Check([&] {
                      upper = SprayCountSlider().GetUpper();
                      shown = SprayCountSlider().GetValue();
                    }),
                    PressF10(), Close()}));
  EXPECT_EQ(10.0, upper);
  // A limit of 10 under a count of 20 fills the bar, but the slider still reports the count
  // itself.
  EXPECT_EQ(20.0, shown);

  RECT second = {};
  bool visible = true;
  double limit = 0;
  int32_t count = 0;
  ASSERT_EQ(0, Run({Check([&] {
                      visible = IsWindowVisible(SprayWindow()) != FALSE;
                      GetWindowRect(SprayWindow(), &second);
                      limit = Spray()->GetUpperLimit(app::SprayRowCount);
                      upper = SprayCountSlider().GetUpper();
                      count = runtest::RunSession().Spray().Count;
                    }),
                    Close()}));
  EXPECT_FALSE(visible);
  EXPECT_EQ(90, second.left);
  EXPECT_EQ(100, second.top);
  // Only the position was set, so the width must come back unchanged.
  EXPECT_EQ(first.right - first.left, second.right - second.left);
  EXPECT_EQ(10.0, limit);
  EXPECT_EQ(10.0, upper);
  // The session's count stays at 20 even though the saved limit is 10.
  EXPECT_EQ(20, count);
  EXPECT_TRUE(ShownMessages().empty());
}

INSTANTIATE_TEST_SUITE_P(Media, SprayPanelRunTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                           return info.param ? "Registry" : "File";
                         });

} // namespace
