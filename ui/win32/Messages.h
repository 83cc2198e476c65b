// The private messages between the program's own windows.
#pragma once

#include <windows.h>

namespace app {

// WM_APP + 2, + 3, + 6, + 7 and + 9 belong to the window framework (framework/win32/Window.h).
enum : UINT {
  WM_APP_TOOLCHANGED = WM_APP + 1,      // the current tool changed; wParam = tool index
  WM_APP_OPTIONSCHANGED = WM_APP + 4,   // the options changed
  WM_APP_SPRAYREPLACED = WM_APP + 5,    // the spray style was replaced
  WM_APP_COLORREPLACED = WM_APP + 10,   // the current tool's colour style was replaced
  WM_APP_GENERALREPLACED = WM_APP + 11, // the general style was replaced
  WM_APP_SYMMETRYCHANGED = WM_APP + 12, // the painting's symmetry changed
};

} // namespace app
