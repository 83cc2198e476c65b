// The arithmetic behind the keys and gestures painters carry from one program to the next, free
// of the window system: the brush size step of the [ and ] keys, the zoom step that fits the
// whole picture into the view, and the pace at which a Shift+click straight line is painted.
#pragma once

#include "engine/Core.h"
#include "ui/ViewLayout.h"

#include <cstdint>

namespace app {

// One press of ] (larger) or [ (smaller) on a spray Size: a step of about a tenth of the size,
// rounded, and at least one pixel, kept within [smallest, largest]. A size already at or beyond
// the bound it is stepped toward stays as it is.
int32_t StepBrushSize(int32_t size, bool larger, int32_t smallest, int32_t largest);

// The largest step of the zoom table at which the whole picture, with its margins, fits the
// client extents of the layout (so that no scroll bar is needed); the smallest step when even
// that does not fit. The layout's zoom is not read.
int32_t FitZoom(const VIEW_LAYOUT &layout);

// A straight line is painted as if the pointer were dragged along it at an even pace: the
// spray's point moves at most half the brush's Size a turn (and at least LinePaceFloor pixels),
// so that the scatter of each turn's burst overlaps half of the one before, as in a slow steady
// drag, whatever the size; a long line of a small brush still ends within a few seconds.
enum : int32_t {
  LinePaceFloor = 4,  // pixels a turn, however small the brush
  LineMaxTurns = 2000 // turns of the longest line
};
// The turns a line from `from` to `to` takes with a brush of `size` pixels: at least 1.
int32_t LineTurns(PICTURE_POINT from, PICTURE_POINT to, int32_t size);
// Where the spray's point is after `turn` of `turns` turns (turn = turns: at `to`).
PICTURE_POINT LinePoint(PICTURE_POINT from, PICTURE_POINT to, int32_t turn, int32_t turns);

// A Shift+click straight line: where the last stroke's spray point was, and the line being
// painted from there, one point a turn.
struct STRAIGHT_LINE {
  bool HasStart = false;     // a stroke was painted in this run
  PICTURE_POINT Start{0, 0}; // where the last stroke's spray point was
  bool Active = false;       // a line is being painted
  PICTURE_POINT From{0, 0}, To{0, 0};
  int32_t Turns = 0, Turn = 0; // the line's turns, and those run
};
// Begins a line from the last stroke's end to `to` for a brush of `size` pixels; false, with
// nothing begun, when no stroke was painted before.
bool BeginLine(STRAIGHT_LINE &line, PICTURE_POINT to, int32_t size);
// The spray point of the line's next turn; `last` is set on the turn that reaches the end,
// which ends the line (the end becomes the start of the next line).
PICTURE_POINT NextLinePoint(STRAIGHT_LINE &line, bool &last);

} // namespace app
