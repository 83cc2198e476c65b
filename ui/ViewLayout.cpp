#include "ui/ViewLayout.h"

#include "engine/Core.h"
#include "foundation/Image.h"
#include "resources/ids.h"

#include <algorithm>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif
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

CONTENT_RECT GetChangedArea(const VIEW_LAYOUT &layout, const PICTURE_RECT &rect,
                            CONTENT_POINT scroll) {
  const CONTENT_RECT shown = PictureRectToContent(layout, rect);
  return {std::max(shown.Left, scroll.X), std::max(shown.Top, scroll.Y),
          std::min<int32_t>(shown.Right, ToInt32(int64_t{scroll.X} + layout.ClientWidth)),
          std::min<int32_t>(shown.Bottom, ToInt32(int64_t{scroll.Y} + layout.ClientHeight))};
}

// The compose's inner steps must be inlined into their loops to keep pace with copying.
#if defined(__GNUC__)
#define COMPOSE_INLINE __attribute__((always_inline))
#else
#define COMPOSE_INLINE
#endif

namespace {

// One channel of a picture pixel over the mat: (w x p + (256 - w) x m) / 256, written as
// m + w x (p - m) / 256 with an arithmetic shift, which is the same value.
inline uint8_t Blend(int32_t weight, int32_t picture, int32_t mat) {
  return static_cast<uint8_t>(mat + ((weight * (picture - mat)) >> 8));
}

inline uint32_t Load32(const uint8_t *p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}

// The screen pixel (blue, green, red in the low three bytes) of a picture pixel (red, green,
// blue, alpha as a little-endian word) over a mat grey. Opaque and transparent pixels take the
// short ways: weight 256 shows the picture bytes themselves, weight 0 the mat.
inline uint32_t ScreenPixel(uint32_t rgba, int32_t mat) {
  const uint32_t alpha = rgba >> 24;
  if (alpha == 255)
    return (rgba & 0xFF) << 16 | (rgba & 0xFF00) | (rgba >> 16 & 0xFF);
  if (alpha == 0)
    return static_cast<uint32_t>(mat) * 0x010101u;
  const int32_t weight = static_cast<int32_t>(alpha) + 1;
  return uint32_t{Blend(weight, rgba >> 16 & 0xFF, mat)} |
         uint32_t{Blend(weight, rgba >> 8 & 0xFF, mat)} << 8 |
         uint32_t{Blend(weight, rgba & 0xFF, mat)} << 16;
}

inline void StorePixel(uint8_t *out, uint32_t pixel) {
  out[0] = static_cast<uint8_t>(pixel);
  out[1] = static_cast<uint8_t>(pixel >> 8);
  out[2] = static_cast<uint8_t>(pixel >> 16);
}

#if defined(__SSE2__)
// Four picture pixels (red, green, blue, alpha as little-endian words) made screen pixels over
// the mat, in 16-bit lanes. The exact result w x p + (256 - w) x m = w x (p - m) + 256 x m lies
// in 0..65280, so computing it modulo 65536 with the low halves of the products loses nothing.
// Returns blue, green, red and a spare byte for each pixel.
inline __m128i ScreenPixels4(__m128i rgba, __m128i mat16, __m128i mat256) {
  const __m128i opaque = _mm_cmpeq_epi8(rgba, _mm_set1_epi8(-1));
  if ((_mm_movemask_epi8(opaque) & 0x8888) == 0x8888) {
    // Weight 256 everywhere: the picture's own bytes, red and blue changing places.
    const __m128i green = _mm_and_si128(rgba, _mm_set1_epi32(0x0000FF00));
    const __m128i red = _mm_slli_epi32(rgba, 16);
    const __m128i blue = _mm_and_si128(_mm_srli_epi32(rgba, 16), _mm_set1_epi32(0x000000FF));
    return _mm_or_si128(_mm_or_si128(green, red), blue);
  }
  const __m128i zero = _mm_setzero_si128();
  const __m128i one = _mm_set1_epi16(1);
  __m128i halves[2] = {_mm_unpacklo_epi8(rgba, zero), _mm_unpackhi_epi8(rgba, zero)};
  for (__m128i &p : halves) {
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(p, 0xFF), 0xFF);
    // w = alpha + 1, or 0 for alpha 0 (the comparison adds -1 there).
    const __m128i weight = _mm_add_epi16(_mm_add_epi16(alpha, one), _mm_cmpeq_epi16(alpha, zero));
    p = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(weight, _mm_sub_epi16(p, mat16)), mat256), 8);
    // Red and blue change places.
    p = _mm_shufflehi_epi16(_mm_shufflelo_epi16(p, 0xC6), 0xC6);
  }
  return _mm_packus_epi16(halves[0], halves[1]);
}

// Packs the blue, green and red bytes of each of four pixels into the low twelve bytes (the
// spare bytes are dropped).
inline __m128i Pack12(__m128i bgr0) {
  const __m128i lowPixel = _mm_set1_epi64x(0x0000000000FFFFFF);
  const __m128i highPixel = _mm_set1_epi64x(0x0000FFFFFF000000);
  // Each 64-bit lane: its two pixels' six bytes at its start.
  const __m128i lanes = _mm_or_si128(_mm_and_si128(bgr0, lowPixel),
                                     _mm_and_si128(_mm_srli_epi64(bgr0, 8), highPixel));
  const __m128i first = _mm_and_si128(lanes, _mm_set_epi64x(0, -1));
  const __m128i second = _mm_srli_si128(_mm_and_si128(lanes, _mm_set_epi64x(-1, 0)), 2);
  return _mm_or_si128(first, second);
}
#endif

// The screen pixels of one row of the back buffer: pixel k of `count` shows the picture pixel
// sourceOf(k) over the mat of content position (x + k, y); sourceOf(k) + 4 is the next pixel
// when `contiguous`.
template <bool contiguous, typename SourceOf>
void ComposeRow(uint8_t *target, int32_t count, int32_t x, int32_t y, const MAT_COLORS &mat,
                SourceOf sourceOf) {
  auto matAt = [&](int32_t k) {
    return (((x + k) ^ y) >> MatSquareShift & 1) != 0 ? mat.Dark : mat.Light;
  };
  int32_t k = 0;
#if defined(__SSE2__)
  // Groups of four start at content columns that are multiples of four, so that a group never
  // straddles two squares of the mat.
  for (; k < count && ((x + k) & 3) != 0; ++k)
    StorePixel(target + 3 * k, ScreenPixel(Load32(sourceOf(k)), matAt(k)));
  const __m128i mats16[2] = {_mm_set1_epi16(mat.Light), _mm_set1_epi16(mat.Dark)};
  const __m128i mats256[2] = {_mm_set1_epi16(static_cast<int16_t>(mat.Light << 8)),
                              _mm_set1_epi16(static_cast<int16_t>(mat.Dark << 8))};
  auto group = [&](int32_t at) COMPOSE_INLINE {
    const int dark = ((x + at) ^ y) >> MatSquareShift & 1;
    // The picture row is read ahead of need: four cache lines on.
    _mm_prefetch(reinterpret_cast<const char *>(sourceOf(at)) + 256, _MM_HINT_T0);
    __m128i rgba;
    if (contiguous)
      rgba = _mm_loadu_si128(reinterpret_cast<const __m128i *>(sourceOf(at)));
    else
      rgba = _mm_set_epi32(static_cast<int32_t>(Load32(sourceOf(at + 3))),
                           static_cast<int32_t>(Load32(sourceOf(at + 2))),
                           static_cast<int32_t>(Load32(sourceOf(at + 1))),
                           static_cast<int32_t>(Load32(sourceOf(at))));
    return Pack12(ScreenPixels4(rgba, mats16[dark], mats256[dark]));
  };
  // Sixteen bytes a group: the four beyond the group are the next group's, written next.
  for (; k + 8 <= count; k += 4)
    _mm_storeu_si128(reinterpret_cast<__m128i *>(target + 3 * k), group(k));
  for (; k + 4 <= count; k += 4) {
    const __m128i packed = group(k);
    _mm_storel_epi64(reinterpret_cast<__m128i *>(target + 3 * k), packed);
    const uint32_t tail = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(packed, 8)));
    std::memcpy(target + 3 * k + 8, &tail, 4);
  }
#endif
  for (; k < count; ++k)
    StorePixel(target + 3 * k, ScreenPixel(Load32(sourceOf(k)), matAt(k)));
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
  // Byte offsets of each screen column's picture pixel within a picture row.
  std::vector<int32_t> columns;
  if (step != 65536) {
    columns.resize(static_cast<size_t>(width));
    for (int32_t j = 0; j < width; ++j)
      columns[static_cast<size_t>(j)] =
          4 * ShownPixel(area.Left + j - whole.Left, step, layout.PictureWidth);
  }
  const int32_t padding = backBuffer.GetRowPadding();
  const size_t rowBytes = 3 * static_cast<size_t>(width) + static_cast<size_t>(padding);
  int32_t previousRow = -1;
  for (int32_t i = 0; i < height; ++i) {
    const int32_t y = area.Top + i;
    const int32_t shownRow = ShownPixel(y - whole.Top, step, layout.PictureHeight);
    uint8_t *target = backBuffer.GetWritableRow(i);
    // Zoomed in, a screen row often shows the same picture row over the same mat squares as the
    // row above it: the same bytes.
    if (shownRow == previousRow && ((y ^ (y - 1)) >> MatSquareShift & 1) == 0) {
      std::memcpy(target, backBuffer.GetRow(i - 1), rowBytes);
      continue;
    }
    previousRow = shownRow;
    const uint8_t *row = picture.GetRow(shownRow);
    if (columns.empty()) {
      const uint8_t *source = row + 4 * static_cast<size_t>(area.Left - whole.Left);
      ComposeRow<true>(target, width, area.Left, y, mat,
                       [source](int32_t k) { return source + 4 * static_cast<size_t>(k); });
    } else {
      const int32_t *offsets = columns.data();
      ComposeRow<false>(target, width, area.Left, y, mat,
                        [row, offsets](int32_t k) { return row + offsets[k]; });
    }
    if (padding > 0)
      std::memset(target + 3 * static_cast<size_t>(width), 0, static_cast<size_t>(padding));
  }
}

} // namespace app
