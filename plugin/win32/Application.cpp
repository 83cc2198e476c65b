#include "plugin/win32/Application.h"

#include "document/Session.h"
#include "document/WorkingMemory.h"
#include "framework/win32/ErrorReport.h"
#include "plugin/win32/UserInterface.h"
#include "services/HostPicture.h"
#include "services/Registry.h"
#include "services/win32/RegistryMedia.h"
#include "ui/win32/AppWiring.h"

#include <exception>

namespace app {

struct ApplicationMember {
  app::Session Session;
};

Application::Application() : Member(std::make_unique<ApplicationMember>()) {}

Application::~Application() { DestroyUserInterface(); }

void Application::Start(HWND ownerWindow) {
  // A picture too large for the memory left is refused before any window opens.
  const auto [width, height] = GetHostPictureSize();
  CheckWorkingMemory(width, height);
  Registry store;
  BeginSettingsStore(store, true);
  Member->Session.Exchange(store);
  // Each run paints from a sequence of its own; a saved session script names the seed, so the
  // run can be repainted exactly.
  Member->Session.SetSeed(GetTickCount());
  BuildUserInterface(store, ownerWindow, Member->Session);
}

void Application::End() {
  Registry store;
  BeginSettingsStore(store, false);
  Member->Session.Exchange(store);
  SaveUserInterface(store);
}

Session &Application::GetSession() { return Member->Session; }

bool Application::Idle() {
  try {
    return IdleStep();
  } catch (const std::exception &caught) {
    ReportException(nullptr, caught);
    return false;
  }
}

} // namespace app
