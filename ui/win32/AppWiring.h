// The program's own wiring of its windows: the program-wide slots of one run (the main frame,
// the four floating panels, the host's window) and the operations that reach the windows
// through them, such as the broadcasts of the program's own messages (ui/win32/Messages.h).
#pragma once

#include "ui/win32/Messages.h"

#include <windows.h>

#include <cstdint>

namespace app {

class Frame;
class Panel;
class Session;

// The panel slots by index.
enum : int32_t {
  PanelGeneral = 0,
  PanelSpray = 1,
  PanelColor = 2,
  PanelCatalog = 3,
  PanelCount = 4,
};

// The main frame of the run (the run's app::AppFrame; tests of the view put a frame of their
// own here). Takes ownership; a different frame held before is deleted. The frame is also the
// framework's main window, which modal states disable.
Frame *GetMainFrame();
void SetMainFrame(Frame *frame);
// A panel slot; empty slots (null) are skipped by every operation below.
Panel *GetPanel(int32_t index);
// Takes ownership; a different panel held before at that index is deleted.
void SetPanel(int32_t index, Panel *panel);
// The host's window this run disabled (null when none was given or it was disabled already).
HWND GetHostWindow();
void SetHostWindow(HWND window);

// Sends the message to the main frame, its view, then each panel whose window exists.
void Broadcast(UINT message, WPARAM wParam, LPARAM lParam);
// Sends the message to the panel when its window exists.
void SendToPanel(int32_t index, UINT message, WPARAM wParam, LPARAM lParam);
// Shows a hidden panel, hides a visible one; nothing for an empty slot.
void TogglePanel(int32_t index);
bool IsPanelVisible(int32_t index);
// Puts every shown panel away, or, when some are put away, shows those again (the Tab key).
void PutAwayOrBringBackPanels();
// Puts the visible panels back above the main frame, which a click on it may have raised over
// them (the window system does not always restack owned windows with their owner).
void KeepPanelsAbove();
// One idle call of the run loop: the main frame's idle step, then, while the picture is at
// rest, a slice of the spray panel's preview or else of the catalog's thumbnails; true while
// any wants more idle calls; false
// without a main frame.
bool IdleStep();
// Tells the main frame, its view and the panels that the current tool is now this one.
void BroadcastToolChanged(int32_t tool);
// Lets the program's windows hear the session's changes from now on (null: no session): a tool
// change reaches the main frame, its view and the panels as the tool-changed message, an options
// change as the options-changed message, and a new spray style of the current tool reaches the
// spray panel as the spray-replaced message.
void ListenToSession(Session *session);

// A message box with the caption "Brushmote", shown with the main frame and its panels
// disabled; returns the box's result.
int32_t ShowMessage(HWND owner, const char *text, UINT type);
// The same with the text of a string-table entry.
int32_t ShowMessageId(HWND owner, uint32_t id, UINT type);

// The registered message that asks the main window whether the painting is at rest (no
// particles, the last change recorded): the view answers 1 or 0, the frame passes it on.
UINT GetQuietQueryMessage();

} // namespace app
