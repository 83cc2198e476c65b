// One run of the plug-in as a small application: start-up (settings loaded, windows built),
// idle calls that give the picture view its engine turns, and the end (settings saved). The
// destructor takes everything down again.
#pragma once

#include <windows.h>

#include <memory>

namespace app {

class Session;
struct ApplicationMember;

class Application {
public:
  Application();
  Application(const Application &) = delete;
  Application &operator=(const Application &) = delete;
  // Destroys the user interface (the host window is enabled again), then the painting session.
  ~Application();

  // Loads the painting session (options, spray styles, tool, colour styles and general style)
  // from one settings store, then builds the user interface owned by the host's window over
  // it. Throws on failure.
  void Start(HWND ownerWindow);
  // Saves the same groups and the windows' placements in one settings store. Throws on
  // failure.
  void End();
  // One idle call of the message loop; true asks for more. Reports a failure and answers false.
  bool Idle();

  // The run's painting session.
  Session &GetSession();

private:
  std::unique_ptr<ApplicationMember> Member;
};

} // namespace app
