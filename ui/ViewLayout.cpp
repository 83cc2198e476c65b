#include "ui/ViewLayout.h"

#include "engine/Core.h"
#include "foundation/Image.h"
#include "resources/ids.h"

#include <algorithm>
#include <cstring>
#include <limits>
#include <stdexcept>
#include <vector>

namespace app {

const LOOKUP_PAIR ZoomTable[] = {
    {IDM_ZOOM_25, 25},   {IDM_ZOOM_50, 50},   {IDM_ZOOM_75, 75},
    {IDM_ZOOM_100, 100}, {IDM_ZOOM_150, 150}, {IDM_ZOOM_200, 200},
    {IDM_ZOOM_300, 300}, {IDM_ZOOM_400, 400}, {0, 0},
};

const LOOKUP_PAIR MatTable[] = {
    {IDM_MAT_CHECK, 0},
    {IDM_MAT_WHITE, 2},
    {IDM_MAT_BLACK, 1},
    {0, 0},
};

const LOOKUP_PAIR ToolTable[] = {
    {IDM_TOOL_PAINT, 0},
    {IDM_TOOL_ERASE, 1},
    {IDM_TOOL_BLUR, 2},
    {0, 0},
};

int32_t FindValue(const LOOKUP_PAIR *table, int32_t id) {
  for (; table->Id != 0; ++table)
    if (table->Id == id)
      return table->Value;
  return -1;
}

int32_t FindId(const LOOKUP_PAIR *table, int32_t value) {
  for (; table->Id != 0; ++table)
    if (table->Value == value)
      return table->Id;
  return -1;
}

int32_t FindIndex(const LOOKUP_PAIR *table, int32_t value) {
  for (int32_t index = 0; table[index].Id != 0; ++index)
    if (table[index].Value == value)
      return index;
  return -1;
}

int32_t PreviousValue(const LOOKUP_PAIR *table, int32_t value) {
  const int32_t index = FindIndex(table, value);
  return table[index > 0 ? index - 1 : 0].Value;
}

int32_t NextValue(const LOOKUP_PAIR *table, int32_t value) {
  const int32_t index = FindIndex(table, value);
  if (index < 0)
    return table[0].Value;
  return table[index + 1].Id != 0 ? table[index + 1].Value : value;
}

int32_t ZoomOut(int32_t zoom) { return PreviousValue(ZoomTable, zoom); }

int32_t ZoomIn(int32_t zoom) { return NextValue(ZoomTable, zoom); }

MAT_COLORS GetMatColors(int32_t viewMat) {
  switch (viewMat) {
  case 1:
    return {0, 0};
  case 2:
    return {255, 255};
  default:
    return {150, 180};
  }
}

namespace {

int32_t ToInt32(int64_t value) {
  return static_cast<int32_t>(std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(),
                                                  std::numeric_limits<int32_t>::max()));
}

// The origin along one axis: centred when the client holds the zoomed picture and both margins.
int32_t AxisOrigin(int32_t client, int32_t zoomed, int32_t margin) {
  if (static_cast<int64_t>(client) >= static_cast<int64_t>(zoomed) + 2 * int64_t{margin})
    return (client - zoomed) / 2;
  return margin;
}

// The first offset from the origin whose shown pixel is at least `pixel`: ceil(pixel x 65536 /
// step).
int64_t FirstOffsetShowing(int64_t pixel, int32_t step) {
  return (pixel * 65536 + step - 1) / step;
}

} // namespace

int32_t ZoomExtent(int32_t extent, int32_t zoom) {
  return ToInt32(static_cast<int64_t>(extent) * zoom / 100);
}

CONTENT_POINT GetContentSize(const VIEW_LAYOUT &layout) {
  return {
      ToInt32(int64_t{ZoomExtent(layout.PictureWidth, layout.Zoom)} + 2 * int64_t{layout.MarginX}),
      ToInt32(int64_t{ZoomExtent(layout.PictureHeight, layout.Zoom)} +
              2 * int64_t{layout.MarginY})};
}

CONTENT_POINT GetPictureOrigin(const VIEW_LAYOUT &layout) {
  return {
      AxisOrigin(layout.ClientWidth, ZoomExtent(layout.PictureWidth, layout.Zoom), layout.MarginX),
      AxisOrigin(layout.ClientHeight, ZoomExtent(layout.PictureHeight, layout.Zoom),
                 layout.MarginY)};
}

CONTENT_RECT GetPictureArea(const VIEW_LAYOUT &layout) {
  const CONTENT_POINT origin = GetPictureOrigin(layout);
  return {origin.X, origin.Y,
          ToInt32(int64_t{origin.X} + ZoomExtent(layout.PictureWidth, layout.Zoom)),
          ToInt32(int64_t{origin.Y} + ZoomExtent(layout.PictureHeight, layout.Zoom))};
}

CONTENT_POINT PictureToContent(const VIEW_LAYOUT &layout, int32_t x, int32_t y) {
  const CONTENT_POINT origin = GetPictureOrigin(layout);
  return {ToInt32(int64_t{ZoomExtent(x, layout.Zoom)} + origin.X),
          ToInt32(int64_t{ZoomExtent(y, layout.Zoom)} + origin.Y)};
}

CONTENT_POINT ContentToPicture(const VIEW_LAYOUT &layout, int32_t x, int32_t y) {
  const CONTENT_POINT origin = GetPictureOrigin(layout);
  const int64_t zoom = layout.Zoom > 0 ? layout.Zoom : 100;
  return {ToInt32((int64_t{x} - origin.X) * 100 / zoom),
          ToInt32((int64_t{y} - origin.Y) * 100 / zoom)};
}

int32_t ZoomStep(int32_t zoom) { return zoom > 0 ? 100 * 65536 / zoom : 65536; }

int32_t ShownPixel(int32_t offset, int32_t step, int32_t extent) {
  const int64_t pixel = (static_cast<int64_t>(offset) * step) >> 16;
  return static_cast<int32_t>(std::clamp<int64_t>(pixel, 0, extent > 0 ? extent - 1 : 0));
}

CONTENT_RECT PictureRectToContent(const VIEW_LAYOUT &layout, const PICTURE_RECT &rect) {
  const CONTENT_RECT area = GetPictureArea(layout);
  const int32_t step = ZoomStep(layout.Zoom);
  const int64_t left = std::max<int64_t>(rect.Left, 0);
  const int64_t top = std::max<int64_t>(rect.Top, 0);
  const int64_t right = std::min<int64_t>(rect.Right, layout.PictureWidth);
  const int64_t bottom = std::min<int64_t>(rect.Bottom, layout.PictureHeight);
  if (left >= right || top >= bottom)
    return {area.Left, area.Top, area.Left, area.Top};
  // The last column and row also show at every content pixel beyond them up to the area's edge.
  CONTENT_RECT result = {
      ToInt32(area.Left + FirstOffsetShowing(left, step)),
      ToInt32(area.Top + FirstOffsetShowing(top, step)),
      right == layout.PictureWidth ? area.Right
                                   : ToInt32(area.Left + FirstOffsetShowing(right, step)),
      bottom == layout.PictureHeight ? area.Bottom
                                     : ToInt32(area.Top + FirstOffsetShowing(bottom, step)),
  };
  result.Left = std::max(result.Left, area.Left);
  result.Top = std::max(result.Top, area.Top);
  result.Right = std::min(result.Right, area.Right);
  result.Bottom = std::min(result.Bottom, area.Bottom);
  return result;
}

namespace {

// One channel of a picture pixel over the mat: (w x p + (256 - w) x m) / 256, written as
// m + w x (p - m) / 256 with an arithmetic shift, which is the same value.
inline uint8_t Blend(int32_t weight, int32_t picture, int32_t mat) {
  return static_cast<uint8_t>(mat + ((weight * (picture - mat)) >> 8));
}

// One run of screen pixels over one mat colour. Opaque and transparent pixels take the short
// ways (weight 256 shows the picture byte itself, weight 0 the mat).
template <typename SourceOf>
inline void ComposeRun(uint8_t *target, int32_t count, int32_t mat, SourceOf sourceOf) {
  for (int32_t k = 0; k < count; ++k, target += 3) {
    const uint8_t *source = sourceOf(k);
    const int32_t alpha = source[3];
    if (alpha == 255) {
      target[0] = source[2];
      target[1] = source[1];
      target[2] = source[0];
    } else if (alpha == 0) {
      target[0] = target[1] = target[2] = static_cast<uint8_t>(mat);
    } else {
      const int32_t weight = alpha + 1;
      target[0] = Blend(weight, source[2], mat);
      target[1] = Blend(weight, source[1], mat);
      target[2] = Blend(weight, source[0], mat);
    }
  }
}

} // namespace

void ComposeArea(const VIEW_LAYOUT &layout, const Image &picture, int32_t viewMat,
                 const CONTENT_RECT &area, Image &backBuffer) {
  const CONTENT_RECT whole = GetPictureArea(layout);
  if (area.IsEmpty())
    return;
  if (area.Left < whole.Left || area.Top < whole.Top || area.Right > whole.Right ||
      area.Bottom > whole.Bottom)
    throw std::invalid_argument("area outside the picture");
  const int32_t width = area.Right - area.Left;
  const int32_t height = area.Bottom - area.Top;
  if (backBuffer.GetBytesPerPixel() != 3 || backBuffer.GetWidth() != width ||
      backBuffer.GetHeight() != height)
    throw std::invalid_argument("back buffer of another size");
  if (picture.GetBytesPerPixel() != 4 || picture.GetWidth() != layout.PictureWidth ||
      picture.GetHeight() != layout.PictureHeight)
    throw std::invalid_argument("picture of another size");

  const MAT_COLORS mat = GetMatColors(viewMat);
  const int32_t step = ZoomStep(layout.Zoom);
  const bool unscaled = step == 65536;
  const int32_t W = layout.PictureWidth;
  const int32_t H = layout.PictureHeight;
  // Byte offsets of each screen column's picture pixel within a picture row.
  std::vector<int32_t> columns;
  if (!unscaled) {
    columns.resize(static_cast<size_t>(width));
    for (int32_t j = 0; j < width; ++j)
      columns[static_cast<size_t>(j)] = 4 * ShownPixel(area.Left + j - whole.Left, step, W);
  }
  const int32_t padding = backBuffer.GetRowPadding();
  const int32_t firstColumn = area.Left - whole.Left;
  for (int32_t i = 0; i < height; ++i) {
    const int32_t y = area.Top + i;
    const uint8_t *row = picture.GetRow(ShownPixel(y - whole.Top, step, H));
    uint8_t *target = backBuffer.GetWritableRow(i);
    // Runs of one mat colour: the squares change at every multiple of 16 content pixels.
    for (int32_t x = area.Left; x < area.Right;) {
      const int32_t end = std::min<int32_t>(area.Right, (x | ((1 << MatSquareShift) - 1)) + 1);
      const bool dark = (((x ^ y) >> MatSquareShift) & 1) != 0;
      const int32_t m = dark ? mat.Dark : mat.Light;
      const int32_t j = x - area.Left;
      uint8_t *out = target + 3 * static_cast<size_t>(j);
      if (unscaled) {
        const uint8_t *source = row + 4 * static_cast<size_t>(firstColumn + j);
        ComposeRun(out, end - x, m, [source](int32_t k) { return source + 4 * k; });
      } else {
        const int32_t *offsets = columns.data() + j;
        ComposeRun(out, end - x, m, [row, offsets](int32_t k) { return row + offsets[k]; });
      }
      x = end;
    }
    if (padding > 0)
      std::memset(target + 3 * static_cast<size_t>(width), 0, static_cast<size_t>(padding));
  }
}

} // namespace app
