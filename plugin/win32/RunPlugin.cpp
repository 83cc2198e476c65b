#include "plugin/win32/RunPlugin.h"

#include "framework/win32/ErrorReport.h"
#include "framework/win32/Window.h"
#include "plugin/win32/Application.h"
#include "resources/ids.h"
#include "services/win32/Library.h"
#include "ui/win32/AppWiring.h"

#include <commctrl.h>

#include <exception>
#include <memory>

namespace app {

namespace {

void InitialiseCommonControls() {
  INITCOMMONCONTROLSEX classes = {sizeof classes, ICC_BAR_CLASSES};
  InitCommonControlsEx(&classes);
}

// Destroys the main window if it is still there. Its last message asks the loop to end, which
// must not reach the host's own loop once the run is over: that request is taken back.
void DestroyMainWindow() {
  if (HWND main = GetMainWindow()) {
    DestroyWindow(main);
    MSG quit;
    PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE);
  }
}

// The message loop: polls while the application wants idle calls, waits otherwise. Returns the
// exit code of the quit message.
int32_t RunMessageLoop(Application &application) {
  HACCEL accelerators = LoadAcceleratorsA(GetLibraryHandle(), MAKEINTRESOURCEA(IDR_ACCELERATORS));
  bool pending = true;
  MSG message;
  for (;;) {
    if (pending) {
      if (!PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE)) {
        pending = application.Idle();
        continue;
      }
      if (message.message == WM_QUIT) {
        break;
      }
    } else {
      BOOL got = GetMessageA(&message, nullptr, 0, 0);
      if (got == 0) {
        break;
      }
      pending = true;
      if (got == -1) {
        continue; // nothing was taken: poll again
      }
    }
    HWND main = GetMainWindow();
    // A system key (Alt) pressed in a panel goes to the main window's menu.
    if (message.message == WM_SYSKEYDOWN && main != nullptr && IsWindowEnabled(main)) {
      SetActiveWindow(main);
    }
    if (main == nullptr || accelerators == nullptr ||
        TranslateAcceleratorA(main, accelerators, &message) == 0) {
      TranslateMessage(&message);
      DispatchMessageA(&message);
    }
  }
  return static_cast<int32_t>(message.wParam);
}

} // namespace

int32_t RunPlugin(HWND ownerWindow) {
  InitialiseCommonControls();
  std::unique_ptr<Application> application;
  try {
    application = std::make_unique<Application>();
    application->Start(ownerWindow);
  } catch (const std::exception &caught) {
    DestroyMainWindow();
    ReportException(nullptr, caught);
    application.reset();
    return 0;
  }
  int32_t code = RunMessageLoop(*application);
  DestroyMainWindow();
  try {
    application->End();
  } catch (const std::exception &caught) {
    ReportException(nullptr, caught);
  }
  application.reset();
  return code;
}

} // namespace app
