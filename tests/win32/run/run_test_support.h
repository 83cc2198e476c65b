// Shared pieces of the tests that run the whole plug-in inside the test program: a host picture
// with its row channels, a settings folder of the test's own, steps played from a timer inside
// the plug-in's own message loop, and captured error messages.
#pragma once

#include "foundation/Image.h"
#include "framework/win32/ErrorReport.h"
#include "services/HostPicture.h"

namespace app {
class AppView;
class Session;
} // namespace app

#include <gtest/gtest.h>
#include <windows.h>

#include <functional>
#include <initializer_list>
#include <string>
#include <vector>

namespace runtest {

// A host picture in the host's layout: what the source hands out and what came back.
struct FakeHost {
  int32_t Width = 0, Height = 0;
  std::vector<unsigned char> Color, Alpha;
  std::vector<unsigned char> OutColor, OutAlpha;
  int32_t RowsStored = 0;
};
FakeHost &Host();
// A picture of the given size with varied bytes; nothing has come back yet.
void MakeHostPicture(int32_t width, int32_t height);

// Steps played one per timer tick (every Interval ms) inside whatever message loop runs.
// A step returns false to be tried again at the next tick (waiting for something).
class TimerScript {
public:
  enum : UINT { Interval = 20 };
  using Step = std::function<bool()>;
  explicit TimerScript(std::vector<Step> steps);
  ~TimerScript();
  bool Finished() const;

private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
  UINT_PTR Timer = 0;
};

// Error messages shown while a test runs.
std::vector<std::string> &ShownMessages();

// Runs the plug-in on the fake host's picture with the test's own settings folder, a host
// window of the test's own (enabled) and the steps; fails the test when the steps did not all
// run (or, for a run expected to end before its loop, when they did). Returns the run's result.
class RunTest : public ::testing::Test {
protected:
  void SetUp() override;
  void TearDown() override;
  int32_t Run(std::vector<TimerScript::Step> steps, bool expectLoop = true);
  // The settings file of the runs (in the test's own folder).
  std::string SettingsFile() const;
  // Empties the test's settings folder and the preset folder's switch file.
  void ForgetSettings();
  // Use the registry (true) or the initialisation file for the next runs.
  void UseRegistry(bool use);

  HWND HostWindow = nullptr;
  std::string Folder;
  std::string SettingsPath;
  bool HostWasDisabledDuringRun = false;

private:
  app::ErrorMessageShower Previous = nullptr;
};

// The plug-in as a person uses it: the host program loads the real library from the test
// program's parent folder and its driver plays a script into the real windows, with the test's
// own settings folder.
class DriveTest : public RunTest {
protected:
  void SetUp() override;
  // Runs the host on the embedded picture (or on `input`, a picture file, when given) with the
  // script; the picture it writes lands in Result. Returns the host's exit code.
  DWORD Drive(const std::string &script, const std::string &input = "");
  std::string Host, Plugin;
  app::Image Original, Result;
};

std::string ReadText(const std::string &path);
void WriteText(const std::string &path, const std::string &text);
bool SamePixels(const app::Image &a, const app::Image &b);

// Step helpers.
HWND MainWindow();
// The view of the run in progress, its painting session and its picture's bytes.
app::AppView &View();
app::Session &RunSession();
std::vector<unsigned char> PictureBytes();
// The view's client point over picture pixel (x, y) at 100 % (the picture is centred when it
// is smaller than the client area).
POINT Over(int32_t x, int32_t y);
// Moves the pointer over picture pixel (x, y), as a real mouse would be before its message, and
// returns the view's client point there: the view's turns spray where the pointer was when the
// last message it took in was sent.
POINT PointerOver(int32_t x, int32_t y);
// The left button's mouse message over picture pixel (x, y), posted to the view after the
// pointer is moved there.
TimerScript::Step Mouse(UINT message, int32_t x, int32_t y);
// The steps of each part, one part after another.
std::vector<TimerScript::Step> Join(std::initializer_list<std::vector<TimerScript::Step>> parts);
// A command to the main frame, as a menu would send it.
TimerScript::Step Command(int32_t id);
// Closes the main frame as its close box would.
TimerScript::Step Close();
// Runs any check at that moment.
TimerScript::Step Check(std::function<void()> check);

// Strokes with fixed input per turn: the view is paused, and after each input the test runs a
// fixed number of turns itself, so the engine gets the same events in the same turns in every
// run, however busy the machine, and two runs of one seed paint the same bytes.
void SetPaused(bool paused);
// Sets the engine's seed and pauses the view, so that only the stroke's own turns run.
TimerScript::Step Ready(uint32_t seed);
// Exactly `count` turns of the paused view, at the pointer's position, then paused again.
TimerScript::Step Turns(uint64_t count);
// Runs the view again and waits until it is quiet (no particles left, nothing to record).
TimerScript::Step WaitQuiet();
// A mouse stroke along picture pixels from a seed, `turns` turns after each point, and the wait
// until it is quiet.
std::vector<TimerScript::Step> SeededStroke(uint32_t seed, const std::vector<POINT> &path,
                                            uint64_t turns);

} // namespace runtest
