// The picture view's state, shared by the files that make up the view (AppView.cpp and its
// parts for the outline and for the painters' keys and gestures).
#pragma once

#include "engine/SymmetryStyle.h"
#include "foundation/Image.h"
#include "ui/PainterKeys.h"
#include "ui/SessionRecorder.h"
#include "ui/ViewLayout.h"
#include "ui/win32/TabletPen.h"

#include <windows.h>

#include <cstdint>
#include <memory>
#include <vector>

namespace app {

// Below this diameter in screen pixels the pointer is a small cross instead of a circle.
enum : int32_t { SmallestOutline = 4 };

struct AppViewMember {
  TabletPen Pen;          // the tablet's pen, when the driver's library is there
  bool Paused = false;    // the Pause command is on
  bool Inactive = false;  // the host application is not the active one
  bool Suspended = false; // the window is going away, or an options change is being applied
  bool NotReady = true;   // no initial update yet, or the frame is closing
  bool Quiet = true;      // quiet at the last display step and not woken since
  Image BackBuffer;
  int32_t MarginX = DefaultMarginX;
  int32_t MarginY = DefaultMarginY;
  int32_t Zoom = DefaultZoom;
  int32_t TurnsSinceDisplay = 0;
  uint32_t LastTurnTime = 0;
  bool ReportPaintFailure = true;
  uint64_t Turns = 0;
  int32_t WheelRest = 0; // wheel turns below one notch, kept for the next message
  bool Panning = false;  // a middle or Space drag moves the picture
  POINT PanStart = {};   // where the pan began (client) and the scroll position then
  POINT PanScroll = {};
  bool Swallowing = false;   // the button that picked a colour or drew a line is still down
  bool OutlineShown = false; // the brush outline is drawn at OutlineRect
  CONTENT_RECT OutlineRect = {};
  // The outline's copies under the symmetry (the outline itself not among them).
  std::vector<CONTENT_RECT> OutlineCopies;
  int32_t LastSymmetryMode = SymmetryVertical; // what the tool-bar button turns back on
  bool AltClicked = false; // the Alt key set the centre: its release opens no menu
  bool Tracking = false;   // the view asked to hear when the pointer leaves it
  STRAIGHT_LINE Line;      // where the last stroke ended, and a Shift+click line in progress
  // The session as a stroke script, from the initial update on.
  std::unique_ptr<SessionRecorder> Recorder;
};

} // namespace app
