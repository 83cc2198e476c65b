// The general panel in whole runs: its key and tool-bar button, and its placement, visibility
// and gravity limit kept from one run to the next in either settings medium.
#include "run_test_support.h"

#include "framework/win32/Panel.h"
#include "resources/ids.h"
#include "ui/win32/AppWiring.h"
#include "ui/win32/GeneralPanel.h"
#include "ui/win32/VolumeControl.h"

#include <commctrl.h>

#include <string>
#include <vector>

namespace {

using runtest::Check;
using runtest::Close;
using runtest::MainWindow;
using runtest::RunTest;
using runtest::ShownMessages;
using runtest::TimerScript;

// Handle of the general panel's window, looked up in the panel registry at the moment of the call.
HWND GeneralWindow() { return app::GetPanel(app::PanelGeneral)->GetHandle(); }

app::GeneralPanel *General() {
  // The cast gives null if the registered panel is not an app::GeneralPanel; the callers in this
  // file use the result without checking it.
  return dynamic_cast<app::GeneralPanel *>(app::GetPanel(app::PanelGeneral));
}

// F9 as the keyboard sends it to the main window.
TimerScript::Step PressF9() {
  return [] {
    // Both messages are posted, not sent, so they reach the main window through its queue like
    // real keystrokes. The step returns true at once, without waiting for them to be handled.
    PostMessageA(MainWindow(), WM_KEYDOWN, VK_F9, 0x00430001);
    PostMessageA(MainWindow(), WM_KEYUP, VK_F9, static_cast<LPARAM>(0xC0430001u));
    return true;
  };
}

// The first visible window of this thread with the title.
HWND ThreadWindow(const char *title) {
  // Carries the wanted title into the callback and the match back out, because EnumThreadWindows
  // passes the callback only one LPARAM.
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
        // Hidden windows with the title are skipped, so a dialog that is not yet shown, or that is
        // already hidden, is not found.
        if (IsWindowVisible(window) && std::string(text) == s->Title) {
          s->Found = window;
          // Returning FALSE stops the enumeration at the first match.
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  // Null when no visible window matches, which the caller reads as "not yet".
  return search.Found;
}

struct Look {
  bool Visible, Pressed;
};

Look LookOfGeneralPanel() {
  HWND bar = GetDlgItem(MainWindow(), IDC_TOOLBAR);
  // Visible is the panel window's own state. Pressed is the button's checked bit, read by command
  // id, so the test can see whether the two agree.
  return {IsWindowVisible(GeneralWindow()) != FALSE,
          (SendMessageA(bar, TB_GETSTATE, IDM_PANEL_GENERAL, 0) & TBSTATE_CHECKED) != 0};
}

TEST_F(RunTest, F9ShowsAndHidesTheGeneralPanelAndItsButtonFollows) {
  std::vector<Look> looks;
  // Each Check(look) records one snapshot when the script reaches it, so looks[i] belongs to the
  // i-th Check.
  auto look = [&] { looks.push_back(LookOfGeneralPanel()); };
  ASSERT_EQ(
      0, Run({Check(look), PressF9(), Check(look), PressF9(), Check(look),
              // The close box hides it too, and the button follows.
              Check([] { SendMessageA(GeneralWindow(), WM_CLOSE, 0, 0); }), Check(look), Close()}));
  ASSERT_EQ(4u, looks.size());
  EXPECT_TRUE(looks[0].Visible); // a first run shows it
  EXPECT_FALSE(looks[1].Visible);
  EXPECT_TRUE(looks[2].Visible);
  EXPECT_FALSE(looks[3].Visible);
  for (const Look &seen : looks) {
    // In every snapshot the button must be pressed exactly when the panel shows.
    EXPECT_EQ(seen.Visible, seen.Pressed);
  }
  EXPECT_TRUE(ShownMessages().empty());
}

// The bool parameter picks the settings medium for both runs: true is the registry, false the
// file.
class GeneralPanelRunTest : public RunTest, public ::testing::WithParamInterface<bool> {};

TEST_P(GeneralPanelRunTest, PlacementVisibilityAndGravityLimitSurviveARun) {
  UseRegistry(GetParam());
  RECT first = {};
  ASSERT_EQ(0,
            Run({Check([&] {
                   HWND panel = GeneralWindow();
                   // Moves the panel to (70, 80) without resizing it. first keeps the rectangle so
                   // that the second run's width can be compared with it.
                   SetWindowPos(panel, nullptr, 70, 80, 0, 0,
                                SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                   GetWindowRect(panel, &first);
                   // Posted so that the click is handled after this step returns, and the next
                   // step can wait for the dialog it opens.
                   PostMessageA(GetDlgItem(panel, IDC_GRAVITY_DETAILS), BM_CLICK, 0, 0);
                 }),
                 [] {
                   // Returns false until the dialog is visible, which keeps the script at this
                   // step.
                   HWND box = ThreadWindow("Slider Control Setting");
                   if (box == nullptr) {
                     return false;
                   }
                   SetDlgItemTextA(box, IDC_LIMIT, "2.5");
                   SendMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
                   return true;
                 },
                 Check([] { EXPECT_EQ(2.5, General()->GetGravityLimit()); }), PressF9(), Close()}));

  RECT second = {};
  bool visible = true;
  double limit = 0, upper = 0;
  ASSERT_EQ(0, Run({Check([&] {
                      HWND panel = GeneralWindow();
                      visible = IsWindowVisible(panel) != FALSE;
                      GetWindowRect(panel, &second);
                      limit = General()->GetGravityLimit();
                      auto *slider = dynamic_cast<app::VolumeControl *>(
                          app::GetWindowObject(GetDlgItem(panel, IDC_GRAVITY)));
                      // The slider's upper bound must follow the stored limit, not only the
                      // panel's own value.
                      upper = slider->GetUpper();
                    }),
                    Close()}));
  EXPECT_FALSE(visible);
  EXPECT_EQ(70, second.left);
  EXPECT_EQ(80, second.top);
  // Only the width is compared, because the test never sets the size.
  EXPECT_EQ(first.right - first.left, second.right - second.left); // the template's size
  EXPECT_EQ(2.5, limit);
  EXPECT_EQ(2.5, upper);
  EXPECT_TRUE(ShownMessages().empty());
}

// Runs the test twice, once for each medium, named File and Registry.
INSTANTIATE_TEST_SUITE_P(Media, GeneralPanelRunTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                           return info.param ? "Registry" : "File";
                         });

} // namespace
