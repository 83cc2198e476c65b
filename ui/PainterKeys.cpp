/*
 * Pure arithmetic for three painting gestures: stepping the brush size, choosing the zoom that
 * fits the picture, and pacing a straight line. Only the line functions share state, through
 * STRAIGHT_LINE. BeginLine takes the stored Start and the count from LineTurns. Each NextLinePoint
 * call then advances one turn and places the point with LinePoint. The final turn writes the end
 * back into Start.
 */
#include "ui/PainterKeys.h"

#include <algorithm>
#include <cmath>

namespace app {

int32_t StepBrushSize(int32_t size, bool larger, int32_t smallest, int32_t largest) {
  // (size + 5) / 10 rounds a tenth to the nearest pixel: size 24 gives 2 and size 25 gives 3. Size
  // 4 gives 0, which the max lifts to 1.
  const int32_t step = std::max<int32_t>(1, (size + 5) / 10);
  if (larger) {
    // Example: size 95, largest 100: the step is 10, and min gives 100 rather than 105.
    return size >= largest ? size : std::min(largest, std::max(smallest, size + step));
  }
  return size <= smallest ? size : std::max(smallest, std::min(largest, size - step));
}

int32_t FitZoom(const VIEW_LAYOUT &layout) {
  int32_t count = 0;
  // The table ends at the first entry whose Id is 0; count is the number of entries before it.
  while (ZoomTable[count].Id != 0) {
    ++count;
  }
  // Scanning from the last entry down returns the highest-indexed entry that fits.
  for (int32_t i = count - 1; i >= 0; --i) {
    const int32_t zoom = ZoomTable[i].Value;
    if (ZoomExtent(layout.PictureWidth, zoom) + 2 * layout.MarginX <= layout.ClientWidth &&
        ZoomExtent(layout.PictureHeight, zoom) + 2 * layout.MarginY <= layout.ClientHeight) {
      return zoom;
    }
  }
  // Reached when no entry fits; with count 0 this is the terminating entry's own Value.
  return ZoomTable[0].Value;
}

int32_t LineTurns(PICTURE_POINT from, PICTURE_POINT to, int32_t size) {
  // Example: size 20 gives a pace of 10, so a 95-pixel line takes ceil(9.5) = 10 turns; size 4
  // uses the floor of 4.
  const double pace = std::max(static_cast<double>(LinePaceFloor), size / 2.0);
  const double turns = std::ceil(std::hypot(to.x - from.x, to.y - from.y) / pace);
  // A zero-length line still takes one turn; long lines are capped at LineMaxTurns, so their pace
  // grows.
  return static_cast<int32_t>(std::clamp(turns, 1.0, static_cast<double>(LineMaxTurns)));
}

PICTURE_POINT LinePoint(PICTURE_POINT from, PICTURE_POINT to, int32_t turn, int32_t turns) {
  // Covers the last turn exactly and also turns = 0, which avoids the division.
  if (turn >= turns) {
    return to;
  }
  const double t = static_cast<double>(turn) / turns;
  return PICTURE_POINT{from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t};
}

bool BeginLine(STRAIGHT_LINE &line, PICTURE_POINT to, int32_t size) {
  // Without an earlier stroke there is no start point, and the line is left untouched.
  if (!line.HasStart) {
    return false;
  }
  line.Active = true;
  line.From = line.Start;
  line.To = to;
  line.Turns = LineTurns(line.From, to, size);
  line.Turn = 0;
  return true;
}

PICTURE_POINT NextLinePoint(STRAIGHT_LINE &line, bool &last) {
  // The clamp makes calls after the end keep returning `to` and keep `last` true.
  line.Turn = std::min(line.Turn + 1, line.Turns);
  last = line.Turn >= line.Turns;
  if (last) {
    line.Active = false;
    // The end becomes the next line's start, so successive Shift+clicks chain.
    line.Start = line.To;
  }
  return LinePoint(line.From, line.To, line.Turn, line.Turns);
}

} // namespace app
