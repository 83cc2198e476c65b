#include "ui/ViewLayout.h"

#include "engine/Core.h"
#include "foundation/Image.h"
#include "resources/ids.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#if defined(__SSE2__)
#include <emmintrin.h>
#include <tmmintrin.h>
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
// Four picture pixels (red, green, blue, alpha as little-endian words) blended over the mat, the
// channels kept in their order. Groups all opaque (weight 256) or all transparent (weight 0)
// take the short ways; the others are blended in 16-bit lanes: the exact result
// w x p + (256 - w) x m = w x (p - m) + 256 x m lies in 0..65280, so computing it modulo 65536
// with the low halves of the products loses nothing.
inline __m128i BlendPixels4(__m128i rgba, __m128i mat16, __m128i mat256, __m128i mat8) {
  const __m128i zero = _mm_setzero_si128();
  if ((_mm_movemask_epi8(_mm_cmpeq_epi8(rgba, _mm_set1_epi8(-1))) & 0x8888) == 0x8888)
    return rgba;
  if ((_mm_movemask_epi8(_mm_cmpeq_epi8(rgba, zero)) & 0x8888) == 0x8888)
    return mat8;
  const __m128i one = _mm_set1_epi16(1);
  __m128i halves[2] = {_mm_unpacklo_epi8(rgba, zero), _mm_unpackhi_epi8(rgba, zero)};
  for (__m128i &p : halves) {
    const __m128i alpha = _mm_shufflehi_epi16(_mm_shufflelo_epi16(p, 0xFF), 0xFF);
    // w = alpha + 1, or 0 for alpha 0 (the comparison adds -1 there).
    const __m128i weight = _mm_add_epi16(_mm_add_epi16(alpha, one), _mm_cmpeq_epi16(alpha, zero));
    p = _mm_srli_epi16(_mm_add_epi16(_mm_mullo_epi16(weight, _mm_sub_epi16(p, mat16)), mat256), 8);
  }
  return _mm_packus_epi16(halves[0], halves[1]);
}

// The blue, green and red bytes of each of four blended pixels packed into the low twelve bytes.
inline __m128i PackBgr12(__m128i rgba) {
  // Red and blue change places.
  const __m128i green = _mm_and_si128(rgba, _mm_set1_epi32(0x0000FF00));
  const __m128i red = _mm_slli_epi32(rgba, 16);
  const __m128i blue = _mm_and_si128(_mm_srli_epi32(rgba, 16), _mm_set1_epi32(0x000000FF));
  const __m128i bgr = _mm_or_si128(_mm_or_si128(green, red), blue);
  // Each 64-bit lane: its two pixels' six bytes at its start; then the lanes side by side.
  const __m128i lanes =
      _mm_or_si128(_mm_and_si128(bgr, _mm_set1_epi64x(0x0000000000FFFFFF)),
                   _mm_and_si128(_mm_srli_epi64(bgr, 8), _mm_set1_epi64x(0x0000FFFFFF000000)));
  const __m128i first = _mm_and_si128(lanes, _mm_set_epi64x(0, -1));
  const __m128i second = _mm_srli_si128(_mm_and_si128(lanes, _mm_set_epi64x(-1, 0)), 2);
  return _mm_or_si128(first, second);
}

// Stores the twelve bytes of group g of `groups`: sixteen bytes while another group follows
// (it overwrites the last four), exactly twelve for the last.
inline void StoreGroup(uint8_t *target, int32_t g, int32_t groups, __m128i packed) {
  uint8_t *out = target + 12 * static_cast<size_t>(g);
  if (g + 1 < groups) {
    _mm_storeu_si128(reinterpret_cast<__m128i *>(out), packed);
    return;
  }
  _mm_storel_epi64(reinterpret_cast<__m128i *>(out), packed);
  const uint32_t tail = static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_srli_si128(packed, 8)));
  std::memcpy(out + 8, &tail, 4);
}

// The mat of each kind of square (light 0, dark 1) as the blend takes it.
struct MAT_LANES {
  __m128i Grey16[2];  // the grey in 16-bit lanes
  __m128i Grey256[2]; // 256 x the grey in 16-bit lanes
  __m128i Grey8[2];   // the grey in every byte
  explicit MAT_LANES(const MAT_COLORS &mat) {
    const uint8_t greys[2] = {mat.Light, mat.Dark};
    for (int k = 0; k < 2; ++k) {
      Grey16[k] = _mm_set1_epi16(greys[k]);
      Grey256[k] = _mm_set1_epi16(static_cast<int16_t>(greys[k] << 8));
      Grey8[k] = _mm_set1_epi8(static_cast<char>(greys[k]));
    }
  }
};

// Groups of four pixels side by side in a row, the first at content column x (a multiple of
// four, so that no group straddles two squares of the mat).
using ComposeGroups = void (*)(uint8_t *target, const uint8_t *source, int32_t groups, int32_t x,
                               int32_t y, const MAT_LANES &mat);

void ComposeGroupsSse2(uint8_t *target, const uint8_t *source, int32_t groups, int32_t x, int32_t y,
                       const MAT_LANES &mat) {
  for (int32_t g = 0; g < groups; ++g) {
    const int dark = ((x + 4 * g) ^ y) >> MatSquareShift & 1;
    const uint8_t *pixels = source + 16 * static_cast<size_t>(g);
    _mm_prefetch(reinterpret_cast<const char *>(pixels) + 256, _MM_HINT_T0);
    const __m128i rgba = _mm_loadu_si128(reinterpret_cast<const __m128i *>(pixels));
    const __m128i blended =
        BlendPixels4(rgba, mat.Grey16[dark], mat.Grey256[dark], mat.Grey8[dark]);
    StoreGroup(target, g, groups, PackBgr12(blended));
  }
}

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define COMPOSE_SSSE3 1
// The same with one byte shuffle for the channel order and the packing, on processors that
// have it.
__attribute__((target("ssse3"))) void ComposeGroupsSsse3(uint8_t *target, const uint8_t *source,
                                                         int32_t groups, int32_t x, int32_t y,
                                                         const MAT_LANES &mat) {
  const __m128i toBgr = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
  for (int32_t g = 0; g < groups; ++g) {
    const int dark = ((x + 4 * g) ^ y) >> MatSquareShift & 1;
    const uint8_t *pixels = source + 16 * static_cast<size_t>(g);
    _mm_prefetch(reinterpret_cast<const char *>(pixels) + 256, _MM_HINT_T0);
    const __m128i rgba = _mm_loadu_si128(reinterpret_cast<const __m128i *>(pixels));
    const __m128i blended =
        BlendPixels4(rgba, mat.Grey16[dark], mat.Grey256[dark], mat.Grey8[dark]);
    StoreGroup(target, g, groups, _mm_shuffle_epi8(blended, toBgr));
  }
}
#endif

ComposeGroups ChooseComposeGroups(bool baseline) {
#if defined(COMPOSE_SSSE3)
  __builtin_cpu_init();
  if (!baseline && __builtin_cpu_supports("ssse3"))
    return &ComposeGroupsSsse3;
#endif
  (void)baseline;
  return &ComposeGroupsSse2;
}

ComposeGroups GroupsOfFour = ChooseComposeGroups(false);
#endif

// The screen pixels of one row of the back buffer: pixel k of `count` shows the picture pixel
// at source + 4k over the mat of content position (x + k, y).
void ComposeRow(uint8_t *target, int32_t count, int32_t x, int32_t y, const MAT_COLORS &mat,
                const uint8_t *source) {
  auto single = [&](int32_t k) {
    const uint8_t m = (((x + k) ^ y) >> MatSquareShift & 1) != 0 ? mat.Dark : mat.Light;
    StorePixel(target + 3 * k, ScreenPixel(Load32(source + 4 * static_cast<size_t>(k)), m));
  };
  int32_t k = 0;
#if defined(__SSE2__)
  for (; k < count && ((x + k) & 3) != 0; ++k)
    single(k);
  const int32_t groups = (count - k) / 4;
  if (groups > 0) {
    const MAT_LANES lanes(mat);
    GroupsOfFour(target + 3 * k, source + 4 * static_cast<size_t>(k), groups, x + k, y, lanes);
    k += 4 * groups;
  }
#endif
  for (; k < count; ++k)
    single(k);
}

} // namespace

void UseBaselineCompose(bool baseline) {
#if defined(__SSE2__)
  GroupsOfFour = ChooseComposeGroups(baseline);
#else
  (void)baseline;
#endif
}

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
  std::vector<uint32_t> gathered;
  if (step != 65536) {
    columns.resize(static_cast<size_t>(width));
    gathered.resize(static_cast<size_t>(width));
    for (int32_t j = 0; j < width; ++j)
      columns[static_cast<size_t>(j)] =
          4 * ShownPixel(area.Left + j - whole.Left, step, layout.PictureWidth);
  }
  // The bytes of a picture row that the area shows.
  const size_t firstByte =
      4 * static_cast<size_t>(ShownPixel(area.Left - whole.Left, step, layout.PictureWidth));
  const size_t shownBytes =
      4 * static_cast<size_t>(ShownPixel(area.Right - 1 - whole.Left, step, layout.PictureWidth)) +
      4 - firstByte;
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
#if defined(__SSE2__)
    // The part of the next picture row that will be shown is asked for while this one is
    // composed.
    if (i + 1 < height) {
      const int32_t next = ShownPixel(y + 1 - whole.Top, step, layout.PictureHeight);
      if (next != shownRow) {
        const char *from = reinterpret_cast<const char *>(picture.GetRow(next)) + firstByte;
        for (size_t at = 0; at < shownBytes; at += 64)
          _mm_prefetch(from + at, _MM_HINT_T0);
      }
    }
#endif
    const uint8_t *source = row + 4 * static_cast<size_t>(area.Left - whole.Left);
    if (!columns.empty()) {
      // The row's shown pixels gathered side by side first, then composed as a plain row.
      const int32_t *offsets = columns.data();
      uint32_t *line = gathered.data();
      for (int32_t j = 0; j < width; ++j)
        line[j] = Load32(row + offsets[j]);
      source = reinterpret_cast<const uint8_t *>(line);
    }
    ComposeRow(target, width, area.Left, y, mat, source);
    if (padding > 0)
      std::memset(target + 3 * static_cast<size_t>(width), 0, static_cast<size_t>(padding));
  }
}

CONTENT_POINT ScrollToKeepPoint(const VIEW_LAYOUT &before, CONTENT_POINT scrollBefore,
                                const VIEW_LAYOUT &after, CONTENT_POINT pointer) {
  const CONTENT_POINT originBefore = GetPictureOrigin(before);
  const CONTENT_POINT originAfter = GetPictureOrigin(after);
  // The pointer's distance from the picture's corner scales with the zoom.
  const auto axis = [&](int32_t point, int32_t scroll, int32_t from, int32_t to) {
    const int64_t offset = int64_t{point} + scroll - from;
    const int64_t scaled = offset * after.Zoom / std::max(before.Zoom, 1);
    return static_cast<int32_t>(std::clamp<int64_t>(to + scaled - point, INT32_MIN, INT32_MAX));
  };
  return {axis(pointer.X, scrollBefore.X, originBefore.X, originAfter.X),
          axis(pointer.Y, scrollBefore.Y, originBefore.Y, originAfter.Y)};
}

int32_t BrushOnScreen(int32_t size, int32_t zoom) {
  return static_cast<int32_t>(std::min<int64_t>(int64_t{size} * zoom / 100, INT32_MAX));
}

CONTENT_POINT PicturePointToContent(const VIEW_LAYOUT &layout, PICTURE_POINT p) {
  const CONTENT_POINT origin = GetPictureOrigin(layout);
  return {origin.X + static_cast<int32_t>(std::floor(p.x * layout.Zoom / 100.0)),
          origin.Y + static_cast<int32_t>(std::floor(p.y * layout.Zoom / 100.0))};
}

PICTURE_POINT ContentToPicturePoint(const VIEW_LAYOUT &layout, int32_t x, int32_t y) {
  const CONTENT_POINT origin = GetPictureOrigin(layout);
  return PICTURE_POINT{(x - origin.X + 0.5) * 100.0 / layout.Zoom,
                       (y - origin.Y + 0.5) * 100.0 / layout.Zoom};
}

} // namespace app
