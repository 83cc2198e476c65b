// Putting the whole user interface of a run together, saving its state and taking it down:
// the four panels, the main frame with its picture view and painting document, and the host's
// window, disabled while the run lasts.
#pragma once

#include <windows.h>

namespace app {

class Registry;
class Session;

// Disables an enabled host window (and remembers it), makes the panels and loads their
// settings, makes the main frame (its settings too), the view and the document, creates the
// windows owned by the host's window and refreshes the tool bar. The windows paint with the
// session's records and hear its changes. Objects made stay in their slots when a later step
// throws; DestroyUserInterface takes them down.
void BuildUserInterface(Registry &store, HWND hostWindow, Session &session);
// Saves the panels' and the main frame's settings (what they remembered when their windows
// went away).
void SaveUserInterface(Registry &store);
// Enables the remembered host window again, stops the windows hearing the session, shuts the
// panels down and deletes them, then the main frame. Safe to call with any slots empty.
void DestroyUserInterface();

} // namespace app
