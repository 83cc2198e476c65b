// Keeps the default desktop of a Wine prefix open for as long as a test run lasts.
//
// Under Wine the desktop window belongs to a process of its own, which ends about a second after
// the last program using the desktop has ended. Each program after that starts a new one, which
// inherits the program's error output and outlives it: whoever reads that output (CTest) waits
// for it, and a program started while the old one is closing can find its desktop going away.
// This program only takes the desktop and waits, showing no window, until the prefix's
// wineserver is stopped (tools/with-wine.sh starts it with the wineserver and stops both).
#include <windows.h>

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  if (GetDesktopWindow() == nullptr)
    return 1;
  Sleep(INFINITE);
  return 0;
}
