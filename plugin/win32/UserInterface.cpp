#include "plugin/win32/UserInterface.h"

#include "document/Session.h"
#include "framework/ScreenPlacement.h"
#include "framework/win32/Panel.h"
#include "services/Registry.h"
#include "ui/win32/AppFrame.h"
#include "ui/win32/AppView.h"
#include "ui/win32/AppWiring.h"
#include "ui/win32/CatalogPanel.h"
#include "ui/win32/ColorPanel.h"
#include "ui/win32/GeneralPanel.h"
#include "ui/win32/SprayPanel.h"

#include <algorithm>
#include <vector>

namespace app {

namespace {

SCREEN_RECT ToScreenRect(const RECT &rect) {
  return {rect.left, rect.top, rect.right, rect.bottom};
}

// The work area of the monitor that shows most of the window.
SCREEN_RECT WorkAreaOf(HWND window) {
  MONITORINFO monitor = {};
  monitor.cbSize = sizeof monitor;
  if (GetMonitorInfoA(MonitorFromWindow(window, MONITOR_DEFAULTTONEAREST), &monitor)) {
    return ToScreenRect(monitor.rcWork);
  }
  return {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
}

// A first run's frame gets a size that leaves room for the panel column on its right; panels
// without a remembered position are stacked in that column, so that none covers another or the
// picture. Panels with a remembered position keep it (CreateHidden has brought it on screen).
void PlaceFirstRun(AppFrame &frame) {
  HWND main = frame.GetHandle();
  const SCREEN_RECT area = WorkAreaOf(main);
  std::vector<Panel *> unplaced;
  std::vector<SCREEN_RECT> sizes, all;
  for (int32_t index = 0; index < PanelCount; ++index) {
    Panel *panel = GetPanel(index);
    if (panel == nullptr || !panel->IsWindow()) {
      continue;
    }
    RECT rect = {};
    panel->GetWindowRect(rect);
    all.push_back(ToScreenRect(rect));
    if (!panel->HasPlacement()) {
      unplaced.push_back(panel);
      sizes.push_back(ToScreenRect(rect));
    }
  }
  const RECT stored = frame.GetNormalRect();
  if (stored.left == static_cast<LONG>(CW_USEDEFAULT) && !frame.IsMaximized()) {
    const SCREEN_RECT first =
        FirstFrameRect(area, ColumnsWidth(area, all.data(), static_cast<int32_t>(all.size())));
    SetWindowPos(main, nullptr, first.Left, first.Top, first.Width(), first.Height(),
                 SWP_NOZORDER | SWP_NOACTIVATE);
  }
  RECT frameRect = {};
  GetWindowRect(main, &frameRect);
  std::vector<SCREEN_RECT> placed(sizes.size());
  StackBeside(ToScreenRect(frameRect), area, sizes.data(), static_cast<int32_t>(sizes.size()),
              placed.data());
  for (size_t i = 0; i < unplaced.size(); ++i) {
    unplaced[i]->SetPosition(nullptr, placed[i].Left, placed[i].Top, 0, 0,
                             SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
  }
}

} // namespace

void BuildUserInterface(Registry &store, HWND hostWindow, Session &session) {
  if (hostWindow != nullptr && IsWindowEnabled(hostWindow)) {
    EnableWindow(hostWindow, FALSE);
    SetHostWindow(hostWindow);
  }
  // The panels come with their own windows; until a slot is filled every loop skips it.
  for (int32_t index = 0; index < PanelCount; ++index) {
    SetPanel(index, nullptr);
  }
  SetPanel(PanelGeneral, new GeneralPanel(session));
  SetPanel(PanelColor, new ColorPanel(session));
  SetPanel(PanelCatalog, new CatalogPanel(session));
  SetPanel(PanelSpray, new SprayPanel(session));
  for (int32_t index = 0; index < PanelCount; ++index) {
    if (Panel *panel = GetPanel(index)) {
      panel->LoadSettings(store);
    }
  }
  auto *frame = new AppFrame;
  SetMainFrame(frame);
  frame->ExchangeFrameSettings(store);
  // The view comes with its painting document.
  auto *view = new AppView(session);
  frame->SetView(view);
  view->SetFrame(frame);
  ListenToSession(&session);
  frame->CreateWindows(hostWindow);
  for (int32_t index = 0; index < PanelCount; ++index) {
    if (Panel *panel = GetPanel(index)) {
      panel->CreateHidden(frame->GetHandle());
    }
  }
  PlaceFirstRun(*frame);
  for (int32_t index = 0; index < PanelCount; ++index) {
    if (Panel *panel = GetPanel(index)) {
      panel->ShowAsRemembered();
    }
  }
  frame->Send(WM_APP_UPDATETOOLBAR, 0, 0);
}

void SaveUserInterface(Registry &store) {
  for (int32_t index = 0; index < PanelCount; ++index) {
    if (Panel *panel = GetPanel(index)) {
      panel->SaveSettings(store);
    }
  }
  if (auto *frame = dynamic_cast<AppFrame *>(GetMainFrame())) {
    frame->ExchangeFrameSettings(store);
  }
}

void DestroyUserInterface() {
  if (HWND host = GetHostWindow()) {
    EnableWindow(host, TRUE);
    SetHostWindow(nullptr);
  }
  ListenToSession(nullptr);
  for (int32_t index = 0; index < PanelCount; ++index) {
    if (Panel *panel = GetPanel(index)) {
      panel->OnShutdown();
      SetPanel(index, nullptr);
    }
  }
  SetMainFrame(nullptr);
}

} // namespace app
