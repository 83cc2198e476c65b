#include "framework/win32/Panel.h"

#include "framework/ScreenPlacement.h"
#include "services/Registry.h"

namespace app {

struct PanelMember {
  const char *Key = nullptr;
  RECT32 WindowRect = {0, 0, 0, 0};
  bool Shown = true;
  // A show call made because the owner was minimised or restored is running.
  bool FollowingOwner = false;
  // Hidden by PutAway and not shown since; Shown keeps the choice from before.
  bool PutAway = false;
};

namespace {

const RECT32 NoRect = {0, 0, 0, 0};

// SetWindowPos flags of the placement: no size, z-order or owner z-order change, no redraw, no
// activation; and no move either when there is no remembered position.
const UINT PlaceFlags =
    SWP_NOSIZE | SWP_NOZORDER | SWP_NOREDRAW | SWP_NOACTIVATE | SWP_NOOWNERZORDER;

// The remembered top-left corner with the window's own size, brought into the work area of the
// monitor nearest to it: settings from a run with another monitor layout (a monitor removed
// since) must not put the panel where nobody can reach it.
POINT PlaceOnScreen(const RECT32 &remembered, const RECT &window) {
  const SCREEN_RECT rect = {remembered.left, remembered.top,
                            remembered.left + (window.right - window.left),
                            remembered.top + (window.bottom - window.top)};
  RECT probe = {rect.Left, rect.Top, rect.Right, rect.Bottom};
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof monitor;
  if (!GetMonitorInfoA(MonitorFromRect(&probe, MONITOR_DEFAULTTONEAREST), &monitor)) {
    return POINT{rect.Left, rect.Top};
  }
  const RECT &work = monitor.rcWork;
  const SCREEN_RECT fitted = FitInside(rect, {work.left, work.top, work.right, work.bottom});
  return POINT{fitted.Left, fitted.Top};
}

} // namespace

Panel::Panel(const char *key, int32_t templateId)
    : Dialog(templateId), Member(std::make_unique<PanelMember>()) {
  Member->Key = key;
}

Panel::~Panel() = default;

LRESULT Panel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_CLOSE:
    Hide();
    return TRUE;
  case WM_SHOWWINDOW:
    if (lParam == 0) {
      if (wParam != 0) {
        Member->PutAway = false;
      }
      if (!Member->FollowingOwner && !Member->PutAway) {
        Member->Shown = wParam != 0;
      }
      return TRUE;
    } else {
      // Hidden or shown along with the owner (minimised or restored). The default handling
      // does it with a show call of its own, which must not count as the user's choice.
      Member->FollowingOwner = true;
      LRESULT result = DefWindowProcA(GetHandle(), message, wParam, lParam);
      Member->FollowingOwner = false;
      (void)result;
      return TRUE;
    }
  default:
    return Dialog::WindowProc(message, wParam, lParam);
  }
}

void Panel::OnDestroy() {
  HWND owner = GetWindow(GetHandle(), GW_OWNER);
  RECT rect = {};
  if (GetWindowRect(rect)) {
    Member->WindowRect = {rect.left, rect.top, rect.right, rect.bottom};
  }
  Dialog::OnDestroy();
  if (owner != nullptr) {
    PostMessageA(owner, WM_APP_UPDATETOOLBAR, 0, 0);
  }
}

void Panel::OnCommand(int32_t id, int32_t code, HWND control) {
  if (id == IDCANCEL) { // Escape: the keyboard goes back to the owner (the main window)
    if (HWND owner = GetWindow(GetHandle(), GW_OWNER)) {
      SetActiveWindow(owner);
      SetFocus(owner);
    }
    return;
  }
  Dialog::OnCommand(id, code, control);
}

void Panel::LoadSettings(Registry &store) { ExchangeSettings(store); }

void Panel::SaveSettings(Registry &store) { ExchangeSettings(store); }

void Panel::OnShutdown() {}

void Panel::ExchangeSettings(Registry &store) {
  store.SelectSection(Member->Key);
  store.ExchangeRect("Window", Member->WindowRect, NoRect);
  store.ExchangeBool("Show", Member->Shown, true);
}

void Panel::Hide() {
  Show(SW_HIDE);
  if (HWND owner = GetWindow(GetHandle(), GW_OWNER)) {
    SendMessageA(owner, WM_APP_UPDATETOOLBAR, 0, 0);
  }
}

void Panel::PutAway() {
  if (!IsVisible()) {
    return;
  }
  Member->PutAway = true;
  Show(SW_HIDE);
}

bool Panel::IsPutAway() const { return Member->PutAway; }

void Panel::CreatePanel(HWND owner) {
  CreateHidden(owner);
  ShowAsRemembered();
}

void Panel::CreateHidden(HWND owner) {
  CreateModeless(owner);
  if (!HasPlacement()) {
    return; // the template's position until someone places it
  }
  RECT window = {};
  GetWindowRect(window);
  const POINT place = PlaceOnScreen(Member->WindowRect, window);
  SetPosition(nullptr, place.x, place.y, 0, 0, PlaceFlags);
}

void Panel::ShowAsRemembered() {
  // Shown without being activated: the keyboard stays with the owner (the main window).
  Show(Member->Shown ? SW_SHOWNA : SW_HIDE);
}

bool Panel::HasPlacement() const { return Member->WindowRect.left != Member->WindowRect.right; }

RECT Panel::GetPlacement() const {
  const RECT32 &rect = Member->WindowRect;
  return RECT{rect.left, rect.top, rect.right, rect.bottom};
}

bool Panel::IsShown() const { return Member->Shown; }

const char *Panel::GetKey() const { return Member->Key; }

} // namespace app
