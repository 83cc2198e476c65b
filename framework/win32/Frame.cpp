/*
 * Runs the main frame window's messages. It lays out the status bar, tool bar and view in the
 * client area, keeps the status-bar prompt in step with the menu item under the mouse, and answers
 * tool-tip text requests. FrameMember holds at most one owned view. Commands, keys, activation,
 * focus and state requests reach that view only as messages, so each of these routing steps does
 * nothing while no view is set.
 */
#include "framework/win32/Frame.h"

#include "framework/win32/Command.h"
#include "framework/win32/ToolTip.h"
#include "framework/win32/View.h"
#include "services/String.h"

#include <commctrl.h>

namespace app {

struct FrameMember {
  std::unique_ptr<View> OwnedView;
  // The string id now shown in the status bar; it starts at 0, so a first SetPrompt(0) changes
  // nothing.
  int32_t PromptId = 0;
};

Frame::Frame() : Member(std::make_unique<FrameMember>()) {}

Frame::~Frame() { Member->OwnedView.reset(); }

LRESULT Frame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  View *view = Member->OwnedView.get();
  switch (message) {
  case WM_SIZE:
    RecalcLayout();
    return 0;
  case WM_CLOSE:
    Close();
    return 0;
  case WM_ACTIVATEAPP:
    if (view != nullptr) {
      // The activation flag is passed on as exactly 1 or 0, whatever nonzero value came in.
      view->Send(WM_ACTIVATEAPP, wParam != 0 ? 1 : 0, lParam);
    }
    return 0;
  case WM_NOTIFY: {
    auto *header = reinterpret_cast<NMHDR *>(lParam);
    // Tips ask for their text this way because their tools are registered with callback text;
    // every other notification is ignored.
    if (header != nullptr && header->code == TTN_GETDISPINFOA) {
      SupplyTipText(*reinterpret_cast<NMTTDISPINFOA *>(lParam));
    }
    return 0;
  }
  case WM_NCDESTROY:
    OnFinalDestroy();
    // The default handling frees what the system keeps for the window (its text).
    CallPreviousProc(message, wParam, lParam);
    return 0;
  case WM_SETFOCUS: // the keyboard goes on to the view
    if (view != nullptr && view->IsWindow()) {
      SetFocus(view->GetHandle());
    }
    return 0;
  case WM_KEYDOWN:
  case WM_KEYUP:
    if (view != nullptr) {
      view->Send(message, wParam, lParam);
    }
    return 0;
  case WM_INITMENUPOPUP:
    // A nonzero high word marks the window's system menu, whose items are not the program's
    // commands, so it gets no state requests.
    if (HIWORD(lParam) == 0) {
      UpdateMenu(reinterpret_cast<HMENU>(wParam));
    }
    return 0;
  case WM_MENUSELECT: {
    UINT flags = HIWORD(wParam);
    // A closing menu arrives as flags 0xFFFF with a null menu, and a popup has no prompt of its
    // own; both show the idle prompt. Any other item's id is used as the string id of its prompt.
    if ((flags & MF_POPUP) != 0 || (flags == 0xFFFF && lParam == 0)) {
      SetPrompt(IdlePrompt);
    } else {
      SetPrompt(LOWORD(wParam));
    }
    return 0;
  }
  case WM_APP_UPDATETOOLBAR:
    UpdateToolBar();
    return 0;
  default:
    return Window::WindowProc(message, wParam, lParam);
  }
}

void Frame::OnCommand(int32_t id, int32_t code, HWND control) {
  if (id == ExitCommand) {
    Close();
    return;
  }
  if (View *view = Member->OwnedView.get()) {
    view->Send(WM_COMMAND, MAKEWPARAM(id, code), reinterpret_cast<LPARAM>(control));
  }
}

void Frame::Create(const RECT &rect, HWND owner) {
  CreateAppWindow(nullptr, WS_OVERLAPPEDWINDOW, rect, owner);
  // The view's window is created only after the frame's, so it can be its child; the id lets
  // GetItem(ViewId) find it.
  if (View *view = Member->OwnedView.get()) {
    view->CreateView(GetHandle());
    view->SetLong(GWLP_ID, ViewId);
  }
}

void Frame::OnFinalDestroy() { QuitLoop(); }

void Frame::OnUpdateCommand(int32_t id, Command &command) {
  if (View *view = Member->OwnedView.get()) {
    view->Send(WM_APP_UPDATECOMMAND, static_cast<WPARAM>(id), reinterpret_cast<LPARAM>(&command));
  }
}

void Frame::Close() {
  // Once the window is gone, a second Close returns here, so the view is not told twice.
  if (!IsWindow()) {
    return;
  }
  if (View *view = Member->OwnedView.get()) {
    view->Send(WM_APP_FRAMECLOSE, 0, 0);
  }
  Destroy();
}

void Frame::RecalcLayout() {
  RECT rect = {};
  GetClientRect(rect);
  HWND statusBar = GetItem(StatusBarId);
  // Only a visible bar takes space. Each bar is sent WM_SIZE to fit itself before it is measured.
  // Example: a client 600 high with a 20-pixel status bar and a 28-pixel tool bar puts the view at
  // top 28 with height 552.
  if (statusBar != nullptr && IsWindowVisible(statusBar)) {
    SendMessageA(statusBar, WM_SIZE, 0, 0);
    RECT bar = {};
    ::GetWindowRect(statusBar, &bar);
    rect.bottom -= bar.bottom - bar.top;
  }
  HWND toolBar = GetItem(ToolBarId);
  if (toolBar != nullptr && IsWindowVisible(toolBar)) {
    SendMessageA(toolBar, WM_SIZE, 0, 0);
    RECT bar = {};
    ::GetWindowRect(toolBar, &bar);
    rect.top += bar.bottom - bar.top;
  }
  if (View *view = Member->OwnedView.get()) {
    // Bars taller than the client area give the view height 0 rather than a negative one.
    int height = rect.bottom > rect.top ? rect.bottom - rect.top : 0;
    view->SetPosition(nullptr, rect.left, rect.top, rect.right - rect.left, height,
                      SWP_NOZORDER | SWP_NOACTIVATE);
  }
}

void Frame::SetView(View *view) {
  // Without this check, setting the held view again would make reset delete it.
  if (view != Member->OwnedView.get()) {
    Member->OwnedView.reset(view);
  }
}

View *Frame::GetView() const { return Member->OwnedView.get(); }

void Frame::SetPrompt(int32_t id) {
  if (id == Member->PromptId) {
    return;
  }
  // The id is stored before loading, so an entry that fails to load is not tried again while it
  // stays the current id.
  Member->PromptId = id;
  String prompt;
  if (id != 0) {
    String entry;
    if (!entry.Load(static_cast<uint32_t>(id))) {
      return;
    }
    prompt.ExtractLine(entry, 0);
  }
  if (HWND statusBar = GetItem(StatusBarId)) {
    SetWindowTextA(statusBar, prompt.GetText());
  }
}

int32_t Frame::GetPromptId() const { return Member->PromptId; }

bool Frame::IdleStep() {
  SetPrompt(IdlePrompt);
  View *view = Member->OwnedView.get();
  // With no view the idle step reports false.
  return view != nullptr && view->OnIdle();
}

void Frame::UpdateMenu(HMENU popup) {
  int count = GetMenuItemCount(popup);
  for (int position = 0; position < count; ++position) {
    Command command;
    command.SetMenuItem(popup, position);
    // GetMenuItemID gives -1 for an item that opens a submenu, so that value is asked about too.
    OnUpdateCommand(static_cast<int32_t>(GetMenuItemID(popup, position)), command);
  }
}

void Frame::UpdateToolBar() {
  HWND toolBar = GetItem(ToolBarId);
  if (toolBar == nullptr) {
    return;
  }
  int count = static_cast<int>(SendMessageA(toolBar, TB_BUTTONCOUNT, 0, 0));
  for (int index = 0; index < count; ++index) {
    TBBUTTON button = {};
    if (SendMessageA(toolBar, TB_GETBUTTON, static_cast<WPARAM>(index),
                     reinterpret_cast<LPARAM>(&button)) == 0) {
      // A button whose record cannot be read is skipped.
      continue;
    }
    Command command;
    command.SetToolButton(toolBar, button.idCommand);
    OnUpdateCommand(button.idCommand, command);
  }
}

} // namespace app
