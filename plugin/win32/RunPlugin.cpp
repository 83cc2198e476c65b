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
#include <vector>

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

// The wheel goes to the window under the pointer when that is one of the run's (the view while
// a panel has the keyboard focus), not to the window with the focus.
void RouteWheel(MSG &message) {
  if (message.message != WM_MOUSEWHEEL && message.message != WM_MOUSEHWHEEL) {
    return;
  }
  const POINT point = {static_cast<short>(LOWORD(message.lParam)),
                       static_cast<short>(HIWORD(message.lParam))};
  HWND under = WindowFromPoint(point);
  if (under != nullptr && GetWindowThreadProcessId(under, nullptr) == GetCurrentThreadId() &&
      IsWindowEnabled(under)) {
    message.hwnd = under;
  }
}

// The panel (a top-level window owned by the main window) that the window belongs to, or null.
HWND PanelOf(HWND window, HWND main) {
  if (window == nullptr || main == nullptr) {
    return nullptr;
  }
  HWND root = GetAncestor(window, GA_ROOT);
  return root != main && GetWindow(root, GW_OWNER) == main ? root : nullptr;
}

// While a window holds the mouse capture (a stroke in the view), the system translates an
// accelerator key without sending its command; the command goes to the main window here.
bool SendCapturedAccelerator(HACCEL accelerators, const MSG &message, HWND main) {
  if (GetCapture() == nullptr ||
      (message.message != WM_KEYDOWN && message.message != WM_SYSKEYDOWN)) {
    return false;
  }
  const int count = CopyAcceleratorTableA(accelerators, nullptr, 0);
  std::vector<ACCEL> table(static_cast<size_t>(count > 0 ? count : 0));
  CopyAcceleratorTableA(accelerators, table.data(), count);
  const auto held = [](int key) { return GetKeyState(key) < 0; };
  const BYTE modifiers =
      static_cast<BYTE>((held(VK_CONTROL) ? FCONTROL : 0) | (held(VK_SHIFT) ? FSHIFT : 0) |
                        (held(VK_MENU) ? FALT : 0));
  for (const ACCEL &entry : table) {
    if ((entry.fVirt & FVIRTKEY) != 0 && entry.key == message.wParam &&
        (entry.fVirt & (FCONTROL | FSHIFT | FALT)) == modifiers) {
      SendMessageA(main, WM_COMMAND, MAKEWPARAM(entry.cmd, 1), 0);
      return true;
    }
  }
  return false;
}

// A key that belongs to the window with the keyboard rather than to the main window's keys:
// any key but the function keys and Alt combinations while an edit field has the keyboard (so
// that a name typed into a panel changes no tool, colour or size), and Tab in a panel, which
// moves between its controls there.
bool KeyBelongsToFocus(const MSG &message, HWND main) {
  if (message.message != WM_KEYDOWN || message.hwnd == nullptr) {
    return false;
  }
  if (message.wParam == VK_TAB && PanelOf(message.hwnd, main) != nullptr) {
    return true;
  }
  const bool functionKey = message.wParam >= VK_F1 && message.wParam <= VK_F24;
  const LRESULT code = SendMessageA(message.hwnd, WM_GETDLGCODE, 0, 0);
  return !functionKey && (code & (DLGC_HASSETSEL | DLGC_WANTCHARS)) != 0;
}

bool IsButtonDown(UINT message) {
  switch (message) {
  case WM_LBUTTONDOWN:
  case WM_MBUTTONDOWN:
  case WM_RBUTTONDOWN:
  case WM_NCLBUTTONDOWN:
  case WM_NCMBUTTONDOWN:
  case WM_NCRBUTTONDOWN:
    return true;
  default:
    return false;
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
    RouteWheel(message);
    HWND main = GetMainWindow();
    // A system key (Alt) pressed in a panel goes to the main window's menu.
    if (message.message == WM_SYSKEYDOWN && main != nullptr && IsWindowEnabled(main)) {
      SetActiveWindow(main);
    }
    if (main == nullptr || accelerators == nullptr || KeyBelongsToFocus(message, main) ||
        (!SendCapturedAccelerator(accelerators, message, main) &&
         TranslateAcceleratorA(main, accelerators, &message) == 0)) {
      // In a panel, Tab and Shift+Tab move between its controls and Escape gives the keyboard
      // back to the main window (the panel's Cancel).
      HWND panel = PanelOf(message.hwnd, main);
      if (panel == nullptr || !IsDialogMessageA(panel, &message)) {
        TranslateMessage(&message);
        DispatchMessageA(&message);
      }
    }
    // A click on the main window raises it when the message is taken; its panels go back in
    // front of it.
    if (IsButtonDown(message.message) && main != nullptr &&
        GetAncestor(message.hwnd, GA_ROOT) == main) {
      KeepPanelsAbove();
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
