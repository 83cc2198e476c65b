// Plays a drive script (host/DriveScript.h) against the plug-in's main window from a thread of
// its own while FilterProc runs on the host's thread.
//
// The main window is a visible top-level window of this process with a menu and a title that
// starts with "Brushmote"; the view is its child with control id 1003. Mouse and keys are real
// input (SendInput, the main window brought to the foreground unless a window of this process
// already is); commands are posted WM_COMMAND messages;
// wait-quiet asks the main window with the registered message "BrushmoteQuietQuery", which
// answers 1 when the view is quiet.
#pragma once

#include <memory>
#include <string>

namespace app {

struct DriverMember;

class Driver {
public:
  Driver();
  Driver(const Driver &) = delete;
  Driver &operator=(const Driver &) = delete;
  ~Driver();

  // Reads the script; false with "SCRIPT: line N: reason" (or why the file cannot be read).
  bool Load(const std::string &path, std::string &error);
  // Starts the thread: it waits for the main window, plays the script and closes the window
  // when the script leaves it open. When a step cannot be done it closes the main window to
  // end the run; should the run not end within 15 s it prints its message and ends the
  // process with `failureExitCode`.
  void Start(int failureExitCode);
  // Called once FilterProc has returned: waits for the thread to finish. True when every step
  // was done; otherwise false with "SCRIPT: line N: reason".
  bool Finish(std::string &error);

private:
  std::unique_ptr<DriverMember> Member;
};

} // namespace app
