// Painting in a whole run, with real mouse messages into the picture view: the stroke, its undo
// and redo byte for byte, Clear, pause, the zoom in the title, command states while particles
// live, and the options dialog.
#include "run_test_support.h"

#include "document/Session.h"

#include "document/AppDoc.h"
#include "foundation/Image.h"
#include "resources/ids.h"
#include "services/Options.h"
#include "ui/win32/AppFrame.h"
#include "ui/win32/AppView.h"
#include "ui/win32/AppWiring.h"

#include <commctrl.h>

namespace {

using runtest::Check;
using runtest::Close;
using runtest::Command;
using runtest::MainWindow;
using runtest::Mouse;
using runtest::Over;
using runtest::PictureBytes;
using runtest::RunTest;
using runtest::ShownMessages;
using runtest::TimerScript;
using runtest::View;
using runtest::WaitQuiet;
using Bytes = std::vector<unsigned char>;

// A stroke across the picture, posted as the mouse would send it.
std::vector<TimerScript::Step> Stroke() {
  // A press, three moves and a release make one stroke, with coordinates in picture points.
  return {Mouse(WM_LBUTTONDOWN, 40, 40), Mouse(WM_MOUSEMOVE, 60, 50), Mouse(WM_MOUSEMOVE, 80, 60),
          Mouse(WM_MOUSEMOVE, 100, 70), Mouse(WM_LBUTTONUP, 100, 70)};
}

bool ButtonEnabled(int32_t id) {
  // Sent synchronously, so any tool-bar refresh it triggers has finished before TB_GETSTATE reads
  // the button's state.
  SendMessageA(MainWindow(), app::WM_APP_UPDATETOOLBAR, 0, 0);
  HWND bar = GetDlgItem(MainWindow(), IDC_TOOLBAR);
  return (SendMessageA(bar, TB_GETSTATE, id, 0) & TBSTATE_ENABLED) != 0;
}

std::string Title() {
  // Titles longer than 63 characters are cut off; the titles this file expects are shorter than
  // that.
  char text[64] = {};
  GetWindowTextA(MainWindow(), text, sizeof text);
  return text;
}

// Concatenates the step lists in the order given, so the script runs part after part.
std::vector<TimerScript::Step> Join(std::initializer_list<std::vector<TimerScript::Step>> parts) {
  std::vector<TimerScript::Step> all;
  for (const auto &part : parts) {
    all.insert(all.end(), part.begin(), part.end());
  }
  return all;
}

class RunPaintTest : public RunTest {
protected:
  void SetUp() override {
    RunTest::SetUp();
    // Every test in this fixture paints on a 160 by 120 host picture.
    runtest::MakeHostPicture(160, 120);
  }
  // A run whose engine turns as fast as the options allow (one turn a millisecond).
  int32_t Paint(std::vector<TimerScript::Step> steps) {
    // Put first so that the interval changes before any mouse step runs.
    steps.insert(steps.begin(), Check([] {
                   app::OPTIONS fast = runtest::RunSession().Options();
                   fast.TurnInterval = 1;
                   runtest::RunSession().SetOptions(fast);
                 }));
    return Run(std::move(steps));
  }
};

TEST_F(RunPaintTest, AStrokeIsUndoneAndRedoneByteForByteAndClearComesBack) {
  Bytes original, stroked, undone, redone, cleared, clearUndone;
  bool undoWhileLiving = true, redoWhileLiving = true, undoWhenQuiet = false;
  // The copy happens when the script reaches the step, not when the step is built.
  auto keep = [](Bytes &into) { return Check([&into] { into = PictureBytes(); }); };
  ASSERT_EQ(
      0, Paint(Join(
             {{keep(original)},
              {Mouse(WM_LBUTTONDOWN, 40, 40), Mouse(WM_MOUSEMOVE, 70, 60), Check([&] {
                 // Read between a move and the release, while the stroke's particles still live;
                 // both buttons are expected to be off then.
                 undoWhileLiving = ButtonEnabled(IDM_UNDO);
                 redoWhileLiving = ButtonEnabled(IDM_REDO);
               }),
               Mouse(WM_MOUSEMOVE, 100, 70), Mouse(WM_LBUTTONUP, 100, 70)},
              {WaitQuiet(), keep(stroked), Check([&] { undoWhenQuiet = ButtonEnabled(IDM_UNDO); }),
               Command(IDM_UNDO), keep(undone), Command(IDM_REDO), keep(redone), Command(IDM_CLEAR),
               WaitQuiet(), keep(cleared), Command(IDM_UNDO), keep(clearUndone), Close()}})));
  EXPECT_NE(original, stroked);
  EXPECT_EQ(original, undone);
  EXPECT_EQ(stroked, redone);
  EXPECT_EQ(Bytes(cleared.size(), 0), cleared);
  EXPECT_EQ(stroked, clearUndone);
  EXPECT_FALSE(undoWhileLiving);
  EXPECT_FALSE(redoWhileLiving);
  EXPECT_TRUE(undoWhenQuiet);
  // The host gets the picture as it was at the close: the stroke's bytes, in its own layout.
  const auto &host = runtest::Host();
  // The run keeps four bytes a pixel; the host keeps three colour bytes and a separate alpha
  // plane. The run's channel 0 is compared with the host's channel 2. For pixel 10: stroked[40] is
  // checked against OutColor[32], and stroked[43] against OutAlpha[10].
  for (size_t pixel = 0; pixel < host.Alpha.size(); ++pixel) {
    ASSERT_EQ(stroked[pixel * 4], host.OutColor[pixel * 3 + 2]) << pixel;
    ASSERT_EQ(stroked[pixel * 4 + 3], host.OutAlpha[pixel]) << pixel;
  }
}

// CPU time of this thread so far, in milliseconds.
double ThreadMilliseconds() {
  FILETIME created, exited, kernel, user;
  GetThreadTimes(GetCurrentThread(), &created, &exited, &kernel, &user);
  auto ms = [](const FILETIME &t) {
    // A FILETIME counts 100-ns units split into two 32-bit halves. For example, high 0 and low
    // 20000 give 2 ms.
    return (double(t.dwHighDateTime) * 4294967296.0 + t.dwLowDateTime) / 10000.0;
  };
  return ms(kernel) + ms(user);
}

TEST_F(RunPaintTest, PauseStopsTheTurnsAndTheLoopWaitsUntilItIsLifted) {
  uint64_t turnsAtPause = 0, turnsAfterPause = 0, turnsAfterResume = 0;
  double cpuAtPause = 0, cpuAfterPause = 0;
  DWORD pausedAt = 0, pausedUntil = 0;
  bool pauseChecked = false;
  // since is read through a pointer when the step runs. It therefore sees the tick stored by an
  // earlier Check, not the 0 it held when the step was built.
  auto waitMs = [](DWORD *since, DWORD ms) {
    return [since, ms] { return GetTickCount() - *since >= ms; };
  };
  ASSERT_EQ(0, Paint(Join({{Mouse(WM_LBUTTONDOWN, 40, 40), Mouse(WM_MOUSEMOVE, 70, 60)},
                           {Command(IDM_PAUSE), Check([&] {
                              turnsAtPause = View().GetTurnCount();
                              cpuAtPause = ThreadMilliseconds();
                              pausedAt = GetTickCount();
                              pauseChecked = View().IsPaused();
                            }),
                            waitMs(&pausedAt, 600), Check([&] {
                              turnsAfterPause = View().GetTurnCount();
                              cpuAfterPause = ThreadMilliseconds();
                              pausedUntil = GetTickCount();
                            }),
                            Command(IDM_PAUSE), waitMs(&pausedUntil, 200),
                            Check([&] { turnsAfterResume = View().GetTurnCount(); }),
                            Mouse(WM_LBUTTONUP, 70, 60), WaitQuiet(), Close()}})));
  EXPECT_TRUE(pauseChecked);
  // No turns are taken during the paused 600 ms.
  EXPECT_EQ(turnsAtPause, turnsAfterPause);
  EXPECT_GT(turnsAfterResume, turnsAfterPause);
  // Waiting, not polling: the paused thread used a small part of the time that passed.
  const double cpu = cpuAfterPause - cpuAtPause;
  // Under 150 ms of CPU over at least 600 ms means the thread mostly waited.
  EXPECT_LT(cpu, 150.0);
  std::printf("paused: %.0f ms of CPU in %lu ms\n", cpu,
              static_cast<unsigned long>(pausedUntil - pausedAt));
}

TEST_F(RunPaintTest, TurnsFollowTheTurnIntervalWhileTheButtonIsHeld) {
  uint64_t first = 0, last = 0;
  DWORD start = 0, end = 0;
  ASSERT_EQ(0, Paint({Mouse(WM_LBUTTONDOWN, 80, 60), Check([&] {
                        first = View().GetTurnCount();
                        start = GetTickCount();
                      }),
                      [&] { return GetTickCount() - start >= 1000; }, Check([&] {
                        last = View().GetTurnCount();
                        end = GetTickCount();
                      }),
                      Mouse(WM_LBUTTONUP, 80, 60), WaitQuiet(), Close()}));
  // Turns per second over the measured span. For example, 900 turns in 1000 ms give 900.
  const double rate = double(last - first) * 1000.0 / double(end - start);
  std::printf("turns a second with TurnInterval 1: %.0f\n", rate);
  // At most one turn a millisecond, and far more than the default pace of 25 a second.
  EXPECT_LE(rate, 1000.0 * 1.05);
  EXPECT_GT(rate, 100.0);
}

TEST_F(RunPaintTest, TheTitleFollowsTheZoomWhichStaysAtItsEnds) {
  std::vector<std::string> titles;
  auto title = [&] { return Check([&] { titles.push_back(Title()); }); };
  // Expected trace: 100, then in to 150, then 400 with in staying 400, then 25 with out staying
  // 25, then back to 100.
  std::vector<TimerScript::Step> steps = {title(),
                                          Command(IDM_ZOOM_IN),
                                          title(),
                                          Command(IDM_ZOOM_400),
                                          Command(IDM_ZOOM_IN),
                                          title(),
                                          Command(IDM_ZOOM_25),
                                          Command(IDM_ZOOM_OUT),
                                          title(),
                                          Command(IDM_ZOOM_100)};
  steps.push_back(title());
  steps.push_back(Close());
  ASSERT_EQ(0, Paint(steps));
  EXPECT_EQ((std::vector<std::string>{"Brushmote (100%)", "Brushmote (150%)", "Brushmote (400%)",
                                      "Brushmote (25%)", "Brushmote (100%)"}),
            titles);
}

HWND OptionsBox() {
  // #32770 is the standard dialog class. The owner check keeps an Options window not owned by the
  // main window from matching.
  HWND box = FindWindowA("#32770", "Options");
  return box != nullptr && GetWindow(box, GW_OWNER) == MainWindow() ? box : nullptr;
}

TEST_F(RunPaintTest, OptionsRefuseATurnIntervalOfZeroAndAHistoryOfZeroKeepsNoUndo) {
  bool stayedOpen = false, canUndo = true;
  auto open = [] {
    // Posted so that the modal dialog's own loop does not block this step.
    PostMessageA(MainWindow(), WM_COMMAND, IDM_OPTION, 0);
    return true;
  };
  auto set = [](int id, const char *text) {
    return [id, text] {
      HWND box = OptionsBox();
      if (box == nullptr) {
        return false;
      }
      SetDlgItemTextA(box, id, text);
      return true;
    };
  };
  app::OPTIONS options = {};
  auto ok = [] {
    // Sent, so the dialog has handled OK before the next step; with a refused value it stays open.
    SendMessageA(OptionsBox(), WM_COMMAND, IDOK, 0);
    return true;
  };
  ASSERT_EQ(0, Paint(Join(
                   {{open, set(1100, "0"), ok, Check([&] { stayedOpen = OptionsBox() != nullptr; }),
                     set(1100, "5"), set(1102, "0"), ok, [] { return OptionsBox() == nullptr; }},
                    Stroke(),
                    {WaitQuiet(), Check([&] {
                       // With HistoryMax at 0, the stroke leaves nothing to undo.
                       canUndo = View().GetAppDoc().CanUndo();
                       options = runtest::RunSession().Options();
                     }),
                     Close()}})));
  // Exactly one message box was shown, and it was the refusal.
  ASSERT_EQ(1u, ShownMessages().size());
  EXPECT_EQ("Specity equal or more than 1 to the turn interval.", ShownMessages()[0]);
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(5, options.TurnInterval);
  EXPECT_EQ(0, options.HistoryMax);
  EXPECT_FALSE(canUndo);
}

} // namespace
