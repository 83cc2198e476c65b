#include "plugin/win32/UserInterface.h"

#include "document/Session.h"
#include "framework/win32/Panel.h"
#include "services/Registry.h"
#include "ui/win32/AppFrame.h"
#include "ui/win32/AppView.h"
#include "ui/win32/AppWiring.h"
#include "ui/win32/CatalogPanel.h"
#include "ui/win32/ColorPanel.h"
#include "ui/win32/GeneralPanel.h"
#include "ui/win32/SprayPanel.h"

namespace app {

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
      panel->CreatePanel(frame->GetHandle());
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
