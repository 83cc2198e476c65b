#include "framework/ScreenPlacement.h"

#include <algorithm>
#include <vector>

namespace app {

bool Overlaps(const SCREEN_RECT &a, const SCREEN_RECT &b) {
  return a.Left < b.Right && b.Left < a.Right && a.Top < b.Bottom && b.Top < a.Bottom;
}

namespace {

// The start of a span of `size` moved into [low, high): the high end first, so that a span
// larger than the range keeps its start at `low`.
int32_t FitSpan(int32_t start, int32_t size, int32_t low, int32_t high) {
  start = std::min(start, high - size);
  return std::max(start, low);
}

} // namespace

SCREEN_RECT FitInside(const SCREEN_RECT &rect, const SCREEN_RECT &area) {
  const int32_t left = FitSpan(rect.Left, rect.Width(), area.Left, area.Right);
  const int32_t top = FitSpan(rect.Top, rect.Height(), area.Top, area.Bottom);
  return {left, top, left + rect.Width(), top + rect.Height()};
}

SCREEN_RECT FirstFrameRect(const SCREEN_RECT &area, int32_t columnsWidth) {
  const int32_t width =
      std::max(1, std::min<int32_t>(area.Width() - std::max(columnsWidth, 0), FirstFrameMaxWidth));
  const int32_t height = std::max(1, std::min<int32_t>(area.Height(), FirstFrameMaxHeight));
  return {area.Left, area.Top, area.Left + width, area.Top + height};
}

namespace {

// The greedy column of each window when they are stacked top to bottom from `top`, a new column
// beginning where the next window would pass the area's bottom; returns the column count.
int32_t AssignColumns(const SCREEN_RECT &area, int32_t top, const SCREEN_RECT *sizes, int32_t count,
                      int32_t *columns, int32_t *tops) {
  int32_t column = 0, y = top;
  for (int32_t i = 0; i < count; ++i) {
    if (y > top && y + sizes[i].Height() > area.Bottom) {
      ++column;
      y = top;
    }
    columns[i] = column;
    tops[i] = y;
    y += sizes[i].Height();
  }
  return count > 0 ? column + 1 : 0;
}

int32_t WidestOf(const SCREEN_RECT *sizes, int32_t count) {
  int32_t widest = 0;
  for (int32_t i = 0; i < count; ++i) {
    widest = std::max(widest, sizes[i].Width());
  }
  return widest;
}

} // namespace

int32_t ColumnsWidth(const SCREEN_RECT &area, const SCREEN_RECT *sizes, int32_t count) {
  std::vector<int32_t> columns(static_cast<size_t>(std::max(count, 0))), tops(columns.size());
  return AssignColumns(area, area.Top, sizes, count, columns.data(), tops.data()) *
         WidestOf(sizes, count);
}

void StackBeside(const SCREEN_RECT &frame, const SCREEN_RECT &area, const SCREEN_RECT *sizes,
                 int32_t count, SCREEN_RECT *placed) {
  std::vector<int32_t> columns(static_cast<size_t>(std::max(count, 0))), tops(columns.size());
  const int32_t top = std::max(frame.Top, area.Top);
  const int32_t width = WidestOf(sizes, count);
  const int32_t total = AssignColumns(area, top, sizes, count, columns.data(), tops.data()) * width;
  // Outside the frame where the area has room, else against the area's right edge.
  const int32_t left = frame.Right + total <= area.Right ? frame.Right : area.Right - total;
  for (int32_t i = 0; i < count; ++i) {
    const int32_t x = left + columns[i] * width;
    placed[i] = FitInside({x, tops[i], x + sizes[i].Width(), tops[i] + sizes[i].Height()}, area);
  }
}

} // namespace app
