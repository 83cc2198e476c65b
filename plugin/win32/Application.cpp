#include "plugin/win32/Application.h"

#include "document/ToolStyles.h"
#include "document/Tools.h"
#include "document/WorkingMemory.h"
#include "engine/GeneralStyle.h"
#include "engine/SprayStyle.h"
#include "framework/win32/ErrorReport.h"
#include "services/HostPicture.h"
#include "services/Registry.h"
#include "services/win32/RegistryMedia.h"
#include "services/Options.h"
#include "plugin/win32/UserInterface.h"
#include "services/Options.h"
#include "services/Registry.h"
#include "services/win32/RegistryMedia.h"
#include "ui/win32/AppWiring.h"

#include <exception>

namespace app {

Application::~Application() {
  DestroyTools();
  DestroyUserInterface();
}

void Application::Start(HWND ownerWindow) {
  // A picture too large for the memory left is refused before any window opens.
  const auto [width, height] = GetHostPictureSize();
  CheckWorkingMemory(width, height);
  Registry store;
  BeginSettingsStore(store, true);
  ExchangeOptionSettings(store);
  ExchangeSpraySettings(store);
  CreateTools(store);
  ExchangeColorSettings(store);
  ExchangeGeneralSettings(store);
  BuildUserInterface(store, ownerWindow);
}

void Application::End() {
  Registry store;
  BeginSettingsStore(store, false);
  ExchangeOptionSettings(store);
  ExchangeSpraySettings(store);
  SaveTools(store);
  ExchangeColorSettings(store);
  ExchangeGeneralSettings(store);
  SaveUserInterface(store);
}

bool Application::Idle() {
  try {
    return IdleStep();
  } catch (const std::exception &caught) {
    ReportException(nullptr, caught);
    return false;
  }
}

} // namespace app
