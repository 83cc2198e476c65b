// A stand-in plug-in for the host program's tests. The settings path it is given names its
// log file, and the log file's name chooses what the run does:
//   "...-none..."   hands nothing back and opens no window (a run whose start-up failed);
//   "...-half..."   hands back the top half of the rows only;
//   otherwise       opens a small main window like the real one (a menu, a title that starts
//                   with "Brushmote", a view with control id 1003), logs the input and
//                   commands it receives and answers "BrushmoteQuietQuery", and hands back the
//                   picture with its colours inverted when the window closes.
// Log lines: "window W H VX VY" (window size and the view's origin in it), "down X Y",
// "move X Y", "up X Y" (view coordinates), "command ID", "key [ctrl+][shift+][alt+]VK",
// "quiet" (the first quiet answer after a stroke).
#include "services/HostPicture.h"

#include <windows.h>

#include <cstdarg>
#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

const int ViewId = 1003;
const DWORD BusyAfterStrokeMs = 200;
const UINT SafetyTimer = 1;

HINSTANCE Module;
FILE *Log;
const app::HostPictureInfo *Info;
const app::HostRowChannel *Source, *Destination;
UINT QuietQuery;
bool Stroking, ToldQuiet = true;
DWORD StrokeEnd;

void Write(const char *format, ...) {
  va_list args;
  va_start(args, format);
  std::vfprintf(Log, format, args);
  va_end(args);
  std::fputc('\n', Log);
  std::fflush(Log);
}

// Hands back the rows [0, rows) with the colours inverted.
void StoreRows(int32_t rows) {
  std::vector<unsigned char> color(static_cast<size_t>(Info->width) * 3 + 4);
  std::vector<unsigned char> alpha(static_cast<size_t>(Info->width) + 4);
  for (int32_t y = 0; y < rows; ++y) {
    Source->colorRow(y, 0, Info->width, color.data(), -1);
    Source->alphaRow(y, 0, Info->width, alpha.data(), -1, 1);
    for (unsigned char &byte : color)
      byte = static_cast<unsigned char>(255 - byte);
    Destination->colorRow(y, 0, Info->width, color.data(), -1);
    Destination->alphaRow(y, 0, Info->width, alpha.data(), -1, 1);
  }
}

LRESULT CALLBACK ViewProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  const int x = static_cast<short>(LOWORD(lParam)), y = static_cast<short>(HIWORD(lParam));
  switch (message) {
  case WM_LBUTTONDOWN:
    Stroking = true;
    ToldQuiet = false;
    SetCapture(window);
    Write("down %d %d", x, y);
    return 0;
  case WM_MOUSEMOVE:
    if (Stroking)
      Write("move %d %d", x, y);
    return 0;
  case WM_LBUTTONUP:
    Stroking = false;
    StrokeEnd = GetTickCount();
    ReleaseCapture();
    Write("up %d %d", x, y);
    return 0;
  case WM_ERASEBKGND: {
    RECT rect;
    GetClientRect(window, &rect);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(reinterpret_cast<HDC>(wParam), &rect, red);
    DeleteObject(red);
    return 1;
  }
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void KeyDown(WPARAM key) {
  std::string mods;
  if (GetKeyState(VK_CONTROL) < 0)
    mods += "ctrl+";
  if (GetKeyState(VK_SHIFT) < 0)
    mods += "shift+";
  if (GetKeyState(VK_MENU) < 0)
    mods += "alt+";
  if (key != VK_CONTROL && key != VK_SHIFT && key != VK_MENU)
    Write("key %s%u", mods.c_str(), static_cast<unsigned>(key));
}

LRESULT CALLBACK FrameProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == QuietQuery && QuietQuery != 0) {
    const bool quiet = !Stroking && GetTickCount() - StrokeEnd >= BusyAfterStrokeMs;
    if (quiet && !ToldQuiet) {
      ToldQuiet = true;
      Write("quiet");
    }
    return quiet ? 1 : 0;
  }
  switch (message) {
  case WM_COMMAND:
    Write("command %u", static_cast<unsigned>(LOWORD(wParam)));
    return 0;
  case WM_KEYDOWN:
  case WM_SYSKEYDOWN:
    KeyDown(wParam);
    break;
  case WM_TIMER: // a test that forgot to close must not hang
  case WM_CLOSE:
    StoreRows(Info->height);
    DestroyWindow(window);
    return 0;
  case WM_DESTROY:
    PostQuitMessage(0);
    return 0;
  }
  return DefWindowProcA(window, message, wParam, lParam);
}

void RunWindow() {
  QuietQuery = RegisterWindowMessageA("BrushmoteQuietQuery");
  WNDCLASSA frameClass = {};
  frameClass.lpfnWndProc = FrameProc;
  frameClass.hInstance = Module;
  frameClass.hCursor = LoadCursor(nullptr, IDC_ARROW);
  frameClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  frameClass.lpszClassName = "BrushmoteStandInFrame";
  RegisterClassA(&frameClass);
  WNDCLASSA viewClass = frameClass;
  viewClass.lpfnWndProc = ViewProc;
  viewClass.hbrBackground = nullptr;
  viewClass.lpszClassName = "BrushmoteStandInView";
  RegisterClassA(&viewClass);

  HMENU menu = CreateMenu();
  AppendMenuA(menu, MF_STRING, 40001, "&Go");
  HWND frame = CreateWindowExA(0, "BrushmoteStandInFrame", "Brushmote stand-in",
                               WS_OVERLAPPEDWINDOW | WS_VISIBLE, 60, 40, 320, 260, nullptr, menu,
                               Module, nullptr);
  HWND view =
      CreateWindowExA(0, "BrushmoteStandInView", "", WS_CHILD | WS_VISIBLE, 0, 0, 200, 150, frame,
                      reinterpret_cast<HMENU>(static_cast<INT_PTR>(ViewId)), Module, nullptr);
  if (frame == nullptr || view == nullptr) {
    Write("no window: system error %lu", GetLastError());
    return;
  }
  SetForegroundWindow(frame);
  SetFocus(frame);
  UpdateWindow(frame);
  RECT rect;
  GetWindowRect(frame, &rect);
  POINT origin = {0, 0};
  ClientToScreen(view, &origin);
  Write("window %ld %ld %ld %ld", rect.right - rect.left, rect.bottom - rect.top,
        origin.x - rect.left, origin.y - rect.top);
  SetTimer(frame, SafetyTimer, 60000, nullptr);
  MSG message;
  while (GetMessageA(&message, nullptr, 0, 0) > 0) {
    TranslateMessage(&message);
    DispatchMessageA(&message);
  }
}

} // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE module, DWORD, LPVOID) {
  Module = module;
  return TRUE;
}

extern "C" int32_t FilterGetTitle(int32_t, char *title, int32_t *a, int32_t *b) {
  std::strcpy(title, "Brushmote stand-in");
  *a = 0;
  *b = 10;
  return 1;
}

extern "C" int32_t FilterProc(HWND, const app::HostPictureInfo *info,
                              const app::HostRowChannel *destination,
                              const app::HostRowChannel *source, const char *settingsPath) {
  if (info == nullptr || settingsPath == nullptr)
    return 0;
  Info = info;
  Source = source;
  Destination = destination;
  Log = std::fopen(settingsPath, "wb");
  if (Log == nullptr)
    return 0;
  if (std::strstr(settingsPath, "-half") != nullptr)
    StoreRows(info->height / 2);
  else if (std::strstr(settingsPath, "-none") == nullptr)
    RunWindow();
  std::fclose(Log);
  return 1;
}
