// The private messages between the program's own windows.
#pragma once

#include <windows.h>

namespace app {

// WM_APP + 2, + 3, + 6, + 7 and + 9 belong to the window framework (framework/win32/Window.h).
enum : UINT {
  WM_APP_TOOLCHANGED = WM_APP + 1,    // the current tool changed; wParam = tool index
  WM_APP_OPTIONSCHANGED = WM_APP + 4, // the options changed
  WM_APP_SPRAYREPLACED = WM_APP + 5,  // the spray style was replaced
};

} // namespace app
