// Where top-level windows go on the screen, free of the window system: a window brought back
// into a monitor's work area, the main window's first size, and the floating panels stacked in
// a column beside the main window so that they cover neither one another nor the picture.
#pragma once

#include <cstdint>

namespace app {

// A screen rectangle; Right and Bottom exclusive.
struct SCREEN_RECT {
  int32_t Left, Top, Right, Bottom;
  int32_t Width() const { return Right - Left; }
  int32_t Height() const { return Bottom - Top; }
};

// True when the two rectangles share at least one pixel.
bool Overlaps(const SCREEN_RECT &a, const SCREEN_RECT &b);

// The rectangle moved, keeping its size, so that it lies wholly inside the area; a rectangle
// larger than the area keeps its top-left corner inside it.
SCREEN_RECT FitInside(const SCREEN_RECT &rect, const SCREEN_RECT &area);

enum : int32_t {
  FirstFrameMaxWidth = 1024, // the main window's first size at most
  FirstFrameMaxHeight = 768,
};

// The main window's first rectangle in a work area with room left for columns of panels of
// that width on its right: at the area's top-left corner, as wide as the area minus the column
// and as high as the area, each at most the first size above.
SCREEN_RECT FirstFrameRect(const SCREEN_RECT &area, int32_t columnsWidth);

// The width of the columns that `count` windows of the given sizes (only Width and Height are
// read) fill when stacked top to bottom in the area's height, each column as wide as the
// widest window; a window that would pass the area's bottom begins the next column.
int32_t ColumnsWidth(const SCREEN_RECT &area, const SCREEN_RECT *sizes, int32_t count);

// Places the windows so stacked, from the frame's top, in columns along the frame's right edge:
// just outside it when the area has room for all the columns there, else inside it against the
// area's right edge. Every result lies inside the area as far as its size allows. `placed`
// receives the rectangles in the same order.
void StackBeside(const SCREEN_RECT &frame, const SCREEN_RECT &area, const SCREEN_RECT *sizes,
                 int32_t count, SCREEN_RECT *placed);

} // namespace app
