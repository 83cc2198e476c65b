/*
 * Holds the program-wide objects: the main frame, the panels by index and the host window. Objects
 * handed to the setters are owned from then on and deleted when replaced. A WindowNotifier
 * attached to one session turns its changes into the program's own window messages. Broadcast
 * sends a message to the frame, its view and each panel whose window still exists. IdleStep runs
 * the frame's idle work first, then the spray preview or catalog thumbnails, but only while the
 * view answers that it is quiet.
 */
#include "ui/win32/AppWiring.h"

#include "document/Session.h"
#include "framework/win32/Frame.h"
#include "framework/win32/Modal.h"
#include "framework/win32/Panel.h"
#include "framework/win32/View.h"
#include "resources/ids.h"
#include "services/String.h"
#include "ui/win32/CatalogPanel.h"
#include "ui/win32/SprayPanel.h"

#include <initializer_list>
#include <memory>

namespace app {

namespace {

// Setting another frame deletes the one held before.
std::unique_ptr<Frame> MainFrame;
// Each accessor ignores an index outside 0 to PanelCount - 1: PanelAt gives null and SetPanel does
// nothing.
std::unique_ptr<Panel> Panels[PanelCount];
HWND HostWindow = nullptr;

Panel *PanelAt(int32_t index) {
  return index >= 0 && index < PanelCount ? Panels[index].get() : nullptr;
}

// A panel object can outlive its window, so every send or show first checks that the handle is set
// and still names a window.
bool PanelWindowExists(const Panel *panel) {
  HWND window = Window::HandleOf(panel);
  return window != nullptr && ::IsWindow(window);
}

// Turns the session's changes into the program's own messages.
class WindowNotifier : public SessionListener {
public:
  // Spray and colour changes reach their panels only when they concern the session's current tool;
  // a change to another tool's record is dropped.
  void OnSessionChange(Session &session, const SESSION_CHANGE &change) override {
    switch (change.Kind) {
    case SessionChangeTool: // every window shows the new tool's records
      return BroadcastToolChanged(change.Tool);
    case SessionChangeOptions:
      return Broadcast(WM_APP_OPTIONSCHANGED, 0, 0);
    case SessionChangeSpray: // the spray panel shows the current tool's record
      if (change.Tool == session.Tool())
        SendToPanel(PanelSpray, WM_APP_SPRAYREPLACED, 0, 0);
      return;
    case SessionChangeColor: // so does the colour panel
      if (change.Tool == session.Tool())
        SendToPanel(PanelColor, WM_APP_COLORREPLACED, 0, 0);
      return;
    case SessionChangeGeneral:
      return SendToPanel(PanelGeneral, WM_APP_GENERALREPLACED, 0, 0);
    case SessionChangeSymmetry: // the panel's row, the view's guides and the tool-bar button
      return Broadcast(WM_APP_SYMMETRYCHANGED, 0, 0);
    default:
      return;
    }
  }
};

WindowNotifier Notifier;
Session *Notifying = nullptr;

} // namespace

// Detaches from the previous session before attaching, so the notifier hears at most one session;
// null only detaches.
void ListenToSession(Session *session) {
  if (Notifying != nullptr)
    Notifying->RemoveListener(&Notifier);
  Notifying = session;
  if (session != nullptr)
    session->AddListener(&Notifier);
}

Frame *GetMainFrame() { return MainFrame.get(); }

// Passing the frame already held does nothing; otherwise the framework hears of the new main
// window before the old frame is deleted.
void SetMainFrame(Frame *frame) {
  if (frame != MainFrame.get()) {
    SetMainWindowObject(frame);
    MainFrame.reset(frame);
  }
}

Panel *GetPanel(int32_t index) { return PanelAt(index); }

void SetPanel(int32_t index, Panel *panel) {
  if (index >= 0 && index < PanelCount && panel != Panels[index].get()) {
    Panels[index].reset(panel);
  }
}

HWND GetHostWindow() { return HostWindow; }

void SetHostWindow(HWND window) { HostWindow = window; }

// The frame, then its view, then the panels in index order; SendMessageA returns only after each
// window has handled the message.
void Broadcast(UINT message, WPARAM wParam, LPARAM lParam) {
  if (Frame *frame = MainFrame.get()) {
    for (HWND window : {frame->GetHandle(), Window::HandleOf(frame->GetView())}) {
      if (window != nullptr && ::IsWindow(window)) {
        SendMessageA(window, message, wParam, lParam);
      }
    }
  }
  for (int32_t index = 0; index < PanelCount; ++index) {
    SendToPanel(index, message, wParam, lParam);
  }
}

void SendToPanel(int32_t index, UINT message, WPARAM wParam, LPARAM lParam) {
  Panel *panel = PanelAt(index);
  if (PanelWindowExists(panel)) {
    SendMessageA(panel->GetHandle(), message, wParam, lParam);
  }
}

void TogglePanel(int32_t index) {
  Panel *panel = PanelAt(index);
  if (PanelWindowExists(panel)) {
    panel->Show(panel->IsVisible() ? SW_HIDE : SW_SHOW);
  }
}

// One toggle over all panels: if any existing panel is put away, those put away are shown without
// activation; otherwise every panel is put away. With three panels and one put away, only that one
// comes back.
void PutAwayOrBringBackPanels() {
  bool anyAway = false;
  for (int32_t index = 0; index < PanelCount; ++index) {
    Panel *panel = PanelAt(index);
    anyAway = anyAway || (PanelWindowExists(panel) && panel->IsPutAway());
  }
  for (int32_t index = 0; index < PanelCount; ++index) {
    Panel *panel = PanelAt(index);
    if (!PanelWindowExists(panel)) {
      continue;
    }
    if (!anyAway) {
      panel->PutAway();
    } else if (panel->IsPutAway()) {
      panel->Show(SW_SHOWNA);
    }
  }
}

bool IsPanelVisible(int32_t index) {
  Panel *panel = PanelAt(index);
  return PanelWindowExists(panel) && panel->IsVisible();
}

void KeepPanelsAbove() {
  for (int32_t index = 0; index < PanelCount; ++index) {
    if (IsPanelVisible(index)) {
      SetWindowPos(Panels[index]->GetHandle(), HWND_TOP, 0, 0, 0, 0,
                   SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE | SWP_NOOWNERZORDER);
    }
  }
}

// True while idle work remains, so the caller keeps calling.
bool IdleStep() {
  Frame *frame = MainFrame.get();
  if (frame == nullptr)
    return false;
  bool pending = frame->IdleStep();
  // The spray panel's preview is painted only while the picture is at rest, so that it never
  // takes turns from the particles on the picture.
  if (frame->GetHandle() == nullptr ||
      SendMessageA(frame->GetHandle(), GetQuietQueryMessage(), 0, 0) != 1)
    return pending;
  auto *spray = dynamic_cast<SprayPanel *>(PanelAt(PanelSpray));
  // A spray slice painted ends this call, leaving the catalog's thumbnails for a later one.
  if (spray != nullptr && PanelWindowExists(spray) && spray->PaintPreviewSlice())
    return true;
  // The catalog's thumbnails come after the spray panel's strip.
  auto *catalog = dynamic_cast<CatalogPanel *>(PanelAt(PanelCatalog));
  if (catalog != nullptr && PanelWindowExists(catalog))
    pending = catalog->PaintThumbnailSlice() || pending;
  return pending;
}

void BroadcastToolChanged(int32_t tool) {
  Broadcast(WM_APP_TOOLCHANGED, static_cast<WPARAM>(tool), 0);
}

int32_t ShowMessage(HWND owner, const char *text, UINT type) {
  String caption;
  caption.Load(IDS_PRODUCT_NAME);
  // The owner windows stay disabled while the message box is open.
  Modal modal;
  modal.DisableOwnerWindows();
  return MessageBoxA(owner, text, caption.GetText(), type);
}

int32_t ShowMessageId(HWND owner, uint32_t id, UINT type) {
  String text;
  text.Load(id);
  return ShowMessage(owner, text.GetText(), type);
}

UINT GetQuietQueryMessage() {
  // Registered once, on the first call; the same name gives the same message number in every
  // process that registers it.
  static const UINT message = RegisterWindowMessageA(QUIET_QUERY_MESSAGE_NAME);
  return message;
}

} // namespace app
