// The picture view's arithmetic, free of the window system: the lookup tables of its commands,
// the zoom steps and mats, where the zoomed picture sits in the scrollable content, the mapping
// between content and picture positions, and the compose of a part of the view into a 24-bit
// back buffer (the picture blended over the mat behind its transparent pixels).
//
// Content coordinates are pixels of the view's scrollable content (a client position plus the
// scroll position). The picture sits inside it, zoomed, with margins around it, centred on an
// axis where the client area is larger than the zoomed picture and its margins.
#pragma once

#include "engine/Core.h"

#include <cstdint>

namespace app {

class Image;
struct PICTURE_RECT;

// One {id, value} pair of a lookup table; a table ends with the pair whose id is 0.
struct LOOKUP_PAIR {
  int32_t Id;
  int32_t Value;
};

// Zoom commands to percentages, 25 to 400 in eight steps.
extern const LOOKUP_PAIR ZoomTable[];
// Mat commands to ViewMat values (check 0, white 2, black 1).
extern const LOOKUP_PAIR MatTable[];
// Tool commands to tool indices.
extern const LOOKUP_PAIR ToolTable[];

// The value of the first pair with that id; -1 when there is none.
int32_t FindValue(const LOOKUP_PAIR *table, int32_t id);
// The id of the first pair with that value; -1 when there is none.
int32_t FindId(const LOOKUP_PAIR *table, int32_t value);
// The position of the first pair with that value; -1 when there is none.
int32_t FindIndex(const LOOKUP_PAIR *table, int32_t value);
// The value before the given one; the first value stays. A value not in the table gives the
// first value.
int32_t PreviousValue(const LOOKUP_PAIR *table, int32_t value);
// The value after the given one; the last value stays. A value not in the table gives the first
// value.
int32_t NextValue(const LOOKUP_PAIR *table, int32_t value);

enum : int32_t {
  DefaultZoom = 100,
  DefaultMarginX = 30, // pixels left and right of the picture
  DefaultMarginY = 40, // pixels above and below the picture
  MatSquareShift = 4,  // the check mat's squares are 16 x 16 content pixels
};

// One step of the zoom table out or in; 25 % and 400 % stay.
int32_t ZoomOut(int32_t zoom);
int32_t ZoomIn(int32_t zoom);

// The two grey levels of a mat, for red, green and blue alike. Dark squares are those where
// bit 4 of the content x differs from bit 4 of the content y.
struct MAT_COLORS {
  uint8_t Dark;
  uint8_t Light;
};
// Check 150/180, black 0/0, white 255/255; a value that names no mat shows the check.
MAT_COLORS GetMatColors(int32_t viewMat);

// A rectangle of content pixels; Right and Bottom exclusive; empty when Left >= Right or
// Top >= Bottom.
struct CONTENT_RECT {
  int32_t Left, Top, Right, Bottom;
  bool IsEmpty() const { return Left >= Right || Top >= Bottom; }
};

struct CONTENT_POINT {
  int32_t X, Y;
};

// What the view's geometry depends on.
struct VIEW_LAYOUT {
  int32_t PictureWidth = 0;
  int32_t PictureHeight = 0;
  int32_t Zoom = DefaultZoom; // percent, one of the zoom table's values
  int32_t ClientWidth = 0;
  int32_t ClientHeight = 0;
  int32_t MarginX = DefaultMarginX;
  int32_t MarginY = DefaultMarginY;
};

// A picture extent at the zoom: extent x zoom / 100, truncated.
int32_t ZoomExtent(int32_t extent, int32_t zoom);
// The scrollable size: the zoomed picture plus a margin on each side.
CONTENT_POINT GetContentSize(const VIEW_LAYOUT &layout);
// The picture's top-left corner in content coordinates: centred on an axis whose client extent
// holds the content, otherwise one margin in.
CONTENT_POINT GetPictureOrigin(const VIEW_LAYOUT &layout);
// The zoomed picture's rectangle in content coordinates.
CONTENT_RECT GetPictureArea(const VIEW_LAYOUT &layout);
// Picture pixel to content position: x x zoom / 100 + origin.
CONTENT_POINT PictureToContent(const VIEW_LAYOUT &layout, int32_t x, int32_t y);
// A picture position with its fractions (the symmetry's centre and images) in content
// coordinates: the content pixel it falls in.
CONTENT_POINT PicturePointToContent(const VIEW_LAYOUT &layout, PICTURE_POINT p);
// The middle of a content pixel as a picture position, fractions kept.
PICTURE_POINT ContentToPicturePoint(const VIEW_LAYOUT &layout, int32_t x, int32_t y);
// Content position to picture pixel: (x - origin) x 100 / zoom, truncated toward zero. Used for
// the pointer; positions outside the picture give pixels outside it.
CONTENT_POINT ContentToPicture(const VIEW_LAYOUT &layout, int32_t x, int32_t y);

// The scroll position (content coordinates of the client's top-left corner) after a zoom change
// that keeps the picture point under the client position `pointer` under it: `before` and
// `scrollBefore` are the view before the change, `after` the layout after it (the client size as
// the window has it then). The result is not clamped to the scroll range.
CONTENT_POINT ScrollToKeepPoint(const VIEW_LAYOUT &before, CONTENT_POINT scrollBefore,
                                const VIEW_LAYOUT &after, CONTENT_POINT pointer);

// The diameter in screen pixels of a brush of `size` picture pixels at the zoom (truncated).
int32_t BrushOnScreen(int32_t size, int32_t zoom);

// The fixed-point step (16 fraction bits) from one screen pixel to the next in picture pixels:
// 100 x 65536 / zoom, truncated.
int32_t ZoomStep(int32_t zoom);
// The picture column (or row) shown at an offset from the picture's origin in content pixels:
// offset x step / 65536, truncated, at most extent - 1. The same screen pixel always shows the
// same picture pixel, whichever part of the view is being drawn.
int32_t ShownPixel(int32_t offset, int32_t step, int32_t extent);

// The content pixels that show any pixel of the picture rectangle (clipped to the picture),
// within the zoomed picture's area; empty when the rectangle is.
CONTENT_RECT PictureRectToContent(const VIEW_LAYOUT &layout, const PICTURE_RECT &rect);

// The part of the view to draw again for a changed picture rectangle: the content pixels that
// show it, within the client area at the scroll position.
CONTENT_RECT GetChangedArea(const VIEW_LAYOUT &layout, const PICTURE_RECT &rect,
                            CONTENT_POINT scroll);

// Composes the part `area` of the view (content coordinates, inside GetPictureArea) into the
// back buffer, which must be 3 bytes a pixel and exactly the area's size: every screen pixel
// shows its picture pixel (4 bytes red, green, blue, alpha) over the mat colour at its content
// position, each channel (w x picture + (256 - w) x mat) / 256 with w = 0 for alpha 0 and
// alpha + 1 otherwise, stored blue, green, red; the row padding is 0. Throws
// std::invalid_argument when the area leaves the picture's area or the buffer does not fit.
void ComposeArea(const VIEW_LAYOUT &layout, const Image &picture, int32_t viewMat,
                 const CONTENT_RECT &area, Image &backBuffer);

// The compose uses the best instructions the processor has; true limits it to those every
// processor of the build's architecture has (for tests comparing the two).
void UseBaselineCompose(bool baseline);

} // namespace app
