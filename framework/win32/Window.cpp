/*
 * Binds C++ objects to system windows by replacing each window's procedure. Attach saves the old
 * procedure, stores the object pointer in the window's user data and installs SharedWindowProc,
 * which sends each message to the object's virtual WindowProc. Messages the object does not handle
 * go back through CallPreviousProc to the saved procedure. Handle is cleared at WM_DESTROY but
 * Bound lasts until WM_NCDESTROY ends the binding, which lets the destructor tell whether it must
 * still detach. The shared "AppWindow" class is registered lazily with the icon and menu set
 * beforehand, and one unowned object can be named the main window.
 */
#include "framework/win32/Window.h"

#include "foundation/Exception.h"
#include "framework/win32/ErrorReport.h"
#include "services/String.h"
#include "services/win32/Library.h"

#include <cerrno>
#include <cstdint>
#include <cstdlib>
#include <exception>

namespace app {

// Handle is what every thin wrapper passes to the system. PreviousProc is the procedure Attach
// replaced; it is null for SetHandle bindings, and CallPreviousProc then falls back to
// DefWindowProcA.
struct WindowMember {
  HWND Handle = nullptr;
  WNDPROC PreviousProc = nullptr;
  // The window whose procedure was replaced. It stays set after WM_DESTROY has cleared Handle,
  // so that the last messages of a dying window (WM_NCDESTROY) still reach the previous
  // procedure with the right window, and is cleared when the binding ends.
  HWND Bound = nullptr;
};

namespace {

const char AppWindowClass[] = "AppWindow";
// Set only once registration succeeded or found the class already there; SetAppWindowResources
// clears it after a successful unregister, so the next window registers the class again with the
// new resources.
bool ClassRegistered = false;
// The class's icon and menu, resource ids of the library (0: none).
int32_t ClassIcon = 0;
int32_t ClassMenu = 0;

// The class procedure is DefWindowProcA, and CreateAppWindow binds SharedWindowProc only after
// CreateWindowExA returns, so messages sent during creation, such as WM_CREATE, reach only the
// default procedure.
void RegisterAppWindowClass() {
  if (ClassRegistered) {
    return;
  }
  HINSTANCE instance = GetLibraryHandle();
  WNDCLASSA windowClass = {};
  windowClass.style = CS_VREDRAW | CS_HREDRAW | CS_OWNDC;
  windowClass.lpfnWndProc = DefWindowProcA;
  windowClass.hInstance = instance;
  windowClass.hIcon = ClassIcon != 0 ? LoadIconA(instance, MAKEINTRESOURCEA(ClassIcon)) : nullptr;
  windowClass.hCursor = LoadCursorA(nullptr, reinterpret_cast<LPCSTR>(IDC_ARROW));
  // For hbrBackground the system takes a system color index plus one in place of a brush handle.
  windowClass.hbrBackground =
      reinterpret_cast<HBRUSH>(static_cast<INT_PTR>(COLOR_APPWORKSPACE + 1));
  windowClass.lpszMenuName = ClassMenu != 0 ? MAKEINTRESOURCEA(ClassMenu) : nullptr;
  windowClass.lpszClassName = AppWindowClass;
  // An existing class of this name counts as success and is not treated as a failure to create a
  // window.
  if (RegisterClassA(&windowClass) == 0 && GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
    throw Exception(ErrorCreateWindow);
  }
  ClassRegistered = true;
}

// Not owned; the destructor of the registered object resets it, so GetMainWindow never reads a
// destroyed object through it.
const Window *MainWindowObject = nullptr;

} // namespace

void SetAppWindowResources(int32_t iconId, int32_t menuId) {
  // The system refuses to unregister a class while a window of it exists. In that case the
  // function returns early and the stored icon and menu ids stay as they were.
  if (ClassRegistered && (iconId != ClassIcon || menuId != ClassMenu)) {
    // Registered with others: registered anew at the next window, once no window uses it.
    if (UnregisterClassA(AppWindowClass, GetLibraryHandle()) == 0)
      return;
    ClassRegistered = false;
  }
  ClassIcon = iconId;
  ClassMenu = menuId;
}

Window::Window() : Member(std::make_unique<WindowMember>()) {}

// While this destructor runs the object is only a Window, so messages from DestroyWindow reach
// Window::WindowProc and not a derived override. The WM_NCDESTROY it causes clears Bound in
// SharedWindowProc, so the Detach below is normally skipped.
Window::~Window() {
  if (MainWindowObject == this) {
    MainWindowObject = nullptr;
  }
  HWND window = Member->Handle;
  if (window != nullptr && ::IsWindow(window)) {
    DestroyWindow(window);
  }
  // A window that outlived the attempt must not keep a pointer to this object.
  if (Member->Bound != nullptr && ::IsWindow(Member->Bound) &&
      GetWindowObject(Member->Bound) == this) {
    Detach();
  }
}

LRESULT Window::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_DESTROY:
    OnDestroy();
    return 0;
  case WM_COMMAND:
    OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
    return 0;
  default:
    return CallPreviousProc(message, wParam, lParam);
  }
}

// Uses Handle, which OnDestroy has already cleared once WM_DESTROY was handled.
void Window::Destroy() { DestroyWindow(Member->Handle); }

void Window::OnDestroy() { Member->Handle = nullptr; }

void Window::OnCommand(int32_t, int32_t, HWND) {}

// Worked example: left and top set to CW_USEDEFAULT with right 640 and bottom 480 give a 640 by
// 480 window at a place the system chooses, while {10, 20, 110, 220} gives a 100 by 200 window at
// (10, 20).
void Window::CreateAppWindow(const char *title, DWORD style, const RECT &rect, HWND parent) {
  RegisterAppWindowClass();
  const int unset = static_cast<int>(CW_USEDEFAULT);
  int width = rect.left == unset ? rect.right : rect.right - rect.left;
  int height = rect.top == unset ? rect.bottom : rect.bottom - rect.top;
  HWND window = CreateWindowExA(0, AppWindowClass, title, style, rect.left, rect.top, width, height,
                                parent, nullptr, GetLibraryHandle(), nullptr);
  if (window == nullptr) {
    throw Exception(ErrorCreateWindow);
  }
  Attach(window);
}

// The user data is stored before the procedure is swapped, so the first message through
// SharedWindowProc already finds the object.
void Window::Attach(HWND window) {
  Member->Handle = window;
  Member->Bound = window;
  Member->PreviousProc = reinterpret_cast<WNDPROC>(GetWindowLongPtrA(window, GWLP_WNDPROC));
  SetWindowLongPtrA(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
  SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(&SharedWindowProc));
}

void Window::AttachDlgItem(HWND dialog, int32_t id) { Attach(GetDlgItem(dialog, id)); }

// Prefers Bound because WM_DESTROY may have cleared Handle. It falls back to Handle for SetHandle
// bindings, where Bound is null; those have no PreviousProc, so only the user data is reset.
void Window::Detach() {
  HWND window = Member->Bound != nullptr ? Member->Bound : Member->Handle;
  if (window != nullptr) {
    SetWindowLongPtrA(window, GWLP_USERDATA, 0);
    if (Member->PreviousProc != nullptr) {
      SetWindowLongPtrA(window, GWLP_WNDPROC, reinterpret_cast<LONG_PTR>(Member->PreviousProc));
    }
  }
  Member->Handle = nullptr;
  Member->Bound = nullptr;
}

HWND Window::GetHandle() const { return Member->Handle; }

HWND Window::HandleOf(const Window *window) {
  return window != nullptr ? window->Member->Handle : nullptr;
}

LRESULT Window::CallPreviousProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // After WM_DESTROY, Handle is null, but the messages that follow, up to WM_NCDESTROY, must still
  // reach the old procedure with the real window, so Bound is used then.
  HWND window = Member->Handle != nullptr ? Member->Handle : Member->Bound;
  if (Member->PreviousProc == nullptr) {
    return DefWindowProcA(window, message, wParam, lParam);
  }
  return CallWindowProcA(Member->PreviousProc, window, message, wParam, lParam);
}

// No user data and no procedure change: SharedWindowProc never routes this window's messages, and
// the destructor skips Detach because Bound stays null.
void Window::SetHandle(HWND window) {
  Member->Handle = window;
  Member->Bound = nullptr;
  Member->PreviousProc = nullptr;
}

bool Window::Show(int command) { return ShowWindow(Member->Handle, command) != FALSE; }

bool Window::GetClientRect(RECT &rect) const {
  return ::GetClientRect(Member->Handle, &rect) != FALSE;
}

bool Window::GetWindowRect(RECT &rect) const {
  return ::GetWindowRect(Member->Handle, &rect) != FALSE;
}

bool Window::SetPosition(HWND insertAfter, int x, int y, int width, int height, UINT flags) {
  return SetWindowPos(Member->Handle, insertAfter, x, y, width, height, flags) != FALSE;
}

LONG_PTR Window::SetLong(int index, LONG_PTR value) {
  return SetWindowLongPtrA(Member->Handle, index, value);
}

LONG_PTR Window::GetLong(int index) const { return GetWindowLongPtrA(Member->Handle, index); }

int Window::SetScrollInfo(int bar, const SCROLLINFO &info, bool redraw) {
  return ::SetScrollInfo(Member->Handle, bar, &info, redraw ? TRUE : FALSE);
}

bool Window::GetScrollInfo(int bar, SCROLLINFO &info) const {
  return ::GetScrollInfo(Member->Handle, bar, &info) != FALSE;
}

int Window::ScrollContents(int dx, int dy, const RECT *scroll, const RECT *clip, HRGN update,
                           RECT *updateRect, UINT flags) {
  return ScrollWindowEx(Member->Handle, dx, dy, scroll, clip, update, updateRect, flags);
}

bool Window::Update() { return UpdateWindow(Member->Handle) != FALSE; }

LRESULT Window::Send(UINT message, WPARAM wParam, LPARAM lParam) const {
  return SendMessageA(Member->Handle, message, wParam, lParam);
}

bool Window::Invalidate(const RECT *rect, bool erase) {
  return InvalidateRect(Member->Handle, rect, erase ? TRUE : FALSE) != FALSE;
}

bool Window::ScreenToClient(POINT &point) const {
  return ::ScreenToClient(Member->Handle, &point) != FALSE;
}

HWND Window::SetCapture() { return ::SetCapture(Member->Handle); }

bool Window::SetText(const char *text) { return SetWindowTextA(Member->Handle, text) != FALSE; }

namespace {
String TextOf(HWND window) {
  String text;
  int length = GetWindowTextLengthA(window);
  // One extra character leaves room for the terminator that GetWindowTextA writes; for the text
  // "Hello" the length is 5 and the buffer holds 6.
  text.SetSize(length + 1);
  GetWindowTextA(window, text.GetBuffer(), length + 1);
  text.Fit();
  return text;
}
} // namespace

String Window::GetText() const { return TextOf(Member->Handle); }

bool Window::IsWindow() const { return ::IsWindow(Member->Handle) != FALSE; }

bool Window::IsEnabled() const { return IsWindowEnabled(Member->Handle) != FALSE; }

bool Window::IsVisible() const { return IsWindowVisible(Member->Handle) != FALSE; }

HWND Window::GetItem(int32_t id) const { return GetDlgItem(Member->Handle, id); }

bool Window::SetItemText(int32_t id, const char *text) {
  // Comparing first means an item that already shows the text is not written again.
  if (GetItemText(id).Compare(text) == 0) {
    return true;
  }
  return SetDlgItemTextA(Member->Handle, id, text) != FALSE;
}

String Window::GetItemText(int32_t id) const { return TextOf(GetItem(id)); }

bool Window::SetItemInt(int32_t id, int32_t value) {
  bool ok = false;
  // ok is checked because unreadable text also returns 0: for the value 0 and the text "abc", the
  // result is 0 with ok false, so the item is still written.
  if (GetItemInt(id, &ok) == value && ok) {
    return true;
  }
  return SetDlgItemInt(Member->Handle, id, static_cast<UINT>(value), TRUE) != FALSE;
}

int32_t Window::GetItemInt(int32_t id, bool *ok) const {
  // Read here rather than by the system, whose versions differ on text after the digits: the
  // whole text must be one signed decimal integer within range (blanks around it allowed).
  String text = GetItemText(id);
  const char *start = text.GetText();
  char *end = nullptr;
  errno = 0;
  long long value = std::strtoll(start, &end, 10);
  // strtoll skips leading blanks; the loop below skips trailing ones. Examples: " 42 " reads as
  // 42, "42x" and "" are invalid, and "3000000000" is outside int32_t and invalid even though
  // strtoll reads it.
  bool valid = end != start && errno == 0 && value >= INT32_MIN && value <= INT32_MAX;
  while (valid && (*end == ' ' || *end == '\t')) {
    ++end;
  }
  valid = valid && *end == '\0';
  if (ok != nullptr) {
    *ok = valid;
  }
  return valid ? static_cast<int32_t>(value) : 0;
}

bool Window::CheckButton(int32_t id, UINT state) {
  return CheckDlgButton(Member->Handle, id, state) != FALSE;
}

UINT Window::IsButtonChecked(int32_t id) const { return IsDlgButtonChecked(Member->Handle, id); }

LRESULT Window::SendItemMessage(int32_t id, UINT message, WPARAM wParam, LPARAM lParam) const {
  return SendDlgItemMessageA(Member->Handle, id, message, wParam, lParam);
}

int32_t Window::GetControlId() const { return GetDlgCtrlID(Member->Handle); }

HWND Window::GetParent() const { return ::GetParent(Member->Handle); }

Window *GetWindowObject(HWND window) {
  return reinterpret_cast<Window *>(GetWindowLongPtrA(window, GWLP_USERDATA));
}

LRESULT CALLBACK SharedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  Window *object = GetWindowObject(window);
  // A window whose user data was cleared, by Detach for example, gets only the default procedure.
  if (object == nullptr) {
    return DefWindowProcA(window, message, wParam, lParam);
  }
  LRESULT result = 0;
  try {
    result = object->WindowProc(message, wParam, lParam);
  } catch (const std::exception &exception) {
    ReportException(nullptr, exception);
    result = 0;
  }
  // The check skips the reset when handling the message detached or rebound the window, so another
  // binding is left alone.
  if (message == WM_NCDESTROY && GetWindowObject(window) == object) {
    // The window is gone: end the binding so that nothing can reach the object through it.
    object->Member->Bound = nullptr;
    object->Member->Handle = nullptr;
  }
  return result;
}

void SetMainWindowObject(const Window *window) { MainWindowObject = window; }

HWND GetMainWindow() {
  HWND window = Window::HandleOf(MainWindowObject);
  // The object may outlive its window, so a destroyed handle gives null.
  return window != nullptr && ::IsWindow(window) ? window : nullptr;
}

void QuitLoop() { PostQuitMessage(0); }

} // namespace app
