// One run of the plug-in on the host's picture, inside FilterProc.
#pragma once

#include <windows.h>

#include <cstdint>

namespace app {

// Runs the plug-in with the host's window as owner (may be null) and returns when its main
// window has closed: 0 when the start failed (reported to the user, the host's picture
// untouched), otherwise the exit code of the loop. Nothing escapes.
int32_t RunPlugin(HWND ownerWindow);

} // namespace app
