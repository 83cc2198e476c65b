// The engine's drawing: every particle stamps a soft brush into a ring of accumulator rows,
// and the rows no later stamp can reach are blended into the picture.
#include "engine/CoreMember.h"

#include "engine/ColorStyle.h"
#include "foundation/Exception.h"
#include "foundation/Image.h"

#include <cmath>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace app {

namespace {

// The drawing accumulator is kept as two planes with the same layout (ring row y % 64, entry x
// of the row): the coverages (uint16) and the mean colours (RGBA uint32). The threshold test of
// the flush and the coverage sums of the stamps touch only the small coverage plane, eight
// entries to a 16-byte vector. A colour means something only while its coverage is above 0:
// an entry with coverage 0 counts as all zero whatever its colour plane holds, so clearing a
// flushed row clears its coverages alone.

// Stamps one row of brush weights into `count` accumulator entries.
void StampRow(uint16_t *coverages, uint32_t *colours, const unsigned char *weights, int32_t count,
              uint32_t color) {
  const uint32_t a = color >> 24;
  for (int32_t x = 0; x < count; ++x) {
    const uint32_t b = weights[x];
    if (b == 0)
      continue; // nothing changes
    const uint32_t n = coverages[x];
    uint32_t mean = colours[x];
    if (n == 0) {
      // A fresh entry (all zero) takes the colour; for a transparent colour it stays zero.
      mean = a != 0 ? color : 0;
    } else if (mean != color) {
      // Weighted means of the entry and the stamp.
      const uint32_t A = n * (mean >> 24);
      const uint32_t B = b * a;
      if (B > 0) {
        if (A > 0) {
          // At most 255 * 65535 * 255 + 255 * 255 * 255 < 2^32.
          const uint32_t AB = A + B;
          uint32_t r = ((mean & 0xFF) * A + (color & 0xFF) * B) / AB;
          uint32_t g = ((mean >> 8 & 0xFF) * A + (color >> 8 & 0xFF) * B) / AB;
          uint32_t bl = ((mean >> 16 & 0xFF) * A + (color >> 16 & 0xFF) * B) / AB;
          mean = (mean & 0xFF000000u) | r | g << 8 | bl << 16;
        } else {
          mean = color;
        }
      }
      mean = (mean & 0x00FFFFFFu) | (A + B) / (b + n) << 24;
    }
    // (Otherwise the entry's own colour is stamped again, which keeps the means.)
    colours[x] = mean;
    const uint32_t coverage = n + b;
    coverages[x] = static_cast<uint16_t>(coverage > 65535 ? 65535 : coverage);
  }
}

#if defined(__SSE2__)
} // namespace

void BuildBrushLanes(const unsigned char *brushes, unsigned char *lanes) {
  for (int32_t row = 0; row < BrushPhases * BrushSide; ++row) {
    uint16_t values[2 * BrushSide] = {};
    for (int32_t x = 0; x < BrushSide; ++x) {
      const uint16_t b = brushes[row * BrushSide + x];
      values[x] = b;
      values[BrushSide + x] = b != 0 ? 0xFFFF : 0;
    }
    std::memcpy(lanes + row * LaneBytes, values, LaneBytes);
  }
}

namespace {

// The colour-dependent constants of one stamp.
struct STAMP_VECTORS {
  __m128i Colours; // the colour in every 32-bit lane
  __m128i Fresh;   // what a fresh entry becomes: the colour, or 0 for a transparent colour
};

// Stamps a whole row of 8 entries when no entry needs a weighted mean (each is fresh,
// unstamped, or holds exactly this colour); false, with nothing changed, when some entry does.
// The coverages are one vector; the colours (two vectors) are written only when some stamped
// entry is fresh, since stamping an entry's own colour again keeps its mean.
inline bool StampRowOfOneColour(uint16_t *coverages, uint32_t *colours, const unsigned char *lane,
                                const STAMP_VECTORS &v) {
  __m128i *coverageVector = reinterpret_cast<__m128i *>(coverages);
  __m128i *colourVectors = reinterpret_cast<__m128i *>(colours);
  const __m128i n = _mm_loadu_si128(coverageVector);
  const __m128i c0 = _mm_loadu_si128(colourVectors);
  const __m128i c1 = _mm_loadu_si128(colourVectors + 1);
  const __m128i stamped = _mm_loadu_si128(reinterpret_cast<const __m128i *>(lane + 16));
  const __m128i fresh = _mm_cmpeq_epi16(n, _mm_setzero_si128());
  // Colour equality of each entry, packed from 32-bit to 16-bit lanes like the coverages.
  const __m128i same =
      _mm_packs_epi32(_mm_cmpeq_epi32(c0, v.Colours), _mm_cmpeq_epi32(c1, v.Colours));
  if (_mm_movemask_epi8(_mm_andnot_si128(_mm_or_si128(fresh, same), stamped)) != 0)
    return false;
  const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i *>(lane));
  _mm_storeu_si128(coverageVector, _mm_adds_epu16(n, w)); // saturating at 65535
  const __m128i take = _mm_and_si128(fresh, stamped);
  if (_mm_movemask_epi8(take) != 0) {
    const __m128i take0 = _mm_unpacklo_epi16(take, take);
    const __m128i take1 = _mm_unpackhi_epi16(take, take);
    _mm_storeu_si128(colourVectors,
                     _mm_or_si128(_mm_and_si128(take0, v.Fresh), _mm_andnot_si128(take0, c0)));
    _mm_storeu_si128(colourVectors + 1,
                     _mm_or_si128(_mm_and_si128(take1, v.Fresh), _mm_andnot_si128(take1, c1)));
  }
  return true;
}
#endif

} // namespace

void BuildBrushes(unsigned char *brushes) {
  unsigned char source[BrushSourceSide][BrushSourceSide];
  const double pi = 3.14159265358979323846;
  for (int32_t i = 0; i < BrushSourceSide; ++i) {
    for (int32_t j = 0; j < BrushSourceSide; ++j) {
      double a = static_cast<int32_t>(j - 14.5);
      double b = static_cast<int32_t>(i - 14.5);
      double q = std::sqrt(a * a + b * b) / 14.5;
      double value = 0;
      if (q < 1) {
        value = 0.5 * (1 - std::cos((1 - q) * pi)) * 255 + 1;
        if (value > 255)
          value = 255;
      }
      source[i][j] = static_cast<unsigned char>(value);
    }
  }
  for (int32_t fy = 0; fy < 4; ++fy) {
    for (int32_t fx = 0; fx < 4; ++fx) {
      unsigned char *table = brushes + (4 * fy + fx) * BrushSide * BrushSide;
      for (int32_t y = 0; y < BrushSide; ++y) {
        for (int32_t x = 0; x < BrushSide; ++x) {
          int32_t sum = 0;
          for (int32_t k = 0; k < 4; ++k)
            for (int32_t l = 0; l < 4; ++l)
              sum += source[4 * y + k + 4 - fy][4 * x + l + 4 - fx];
          table[y * BrushSide + x] = static_cast<unsigned char>(sum / 16);
        }
      }
    }
  }
}

PICTURE_RECT Core::GetWrittenRect() const { return Member->Written; }

// ---- Drawing ----

CoreMember::DAB_PLACE CoreMember::PlaceDab(PARTICLE &p, int32_t column, int32_t row,
                                           const unsigned char *bits, int32_t stride) const {
  // Picture position 16 * (cell + fraction / 32768) - offset: the integer part and the quarter
  // pixel come straight from the fraction's bits.
  const DAB_PLACE place = {column * CellPixels - OffsetX + (p.FractionX >> 11),
                           row * CellPixels - OffsetY + (p.FractionY >> 11), (p.FractionX >> 9) & 3,
                           (p.FractionY >> 9) & 3};
  if (Mode == ModeBlur) {
    const int32_t sx = Clamp(place.X, 0, PictureWidth - 1);
    const int32_t sy = Clamp(place.Y, 0, PictureHeight - 1);
    p.Sample = PixelAt(bits + static_cast<ptrdiff_t>(sy) * stride + sx * 4);
  }
  return place;
}

void CoreMember::Stamp(PARTICLE &p, int32_t column, int32_t row, uint32_t color,
                       unsigned char *bits, int32_t stride) {
  const int32_t width = PictureWidth;
  const int32_t height = PictureHeight;
  const DAB_PLACE place = PlaceDab(p, column, row, bits, stride);
  const int32_t ix = place.X, iy = place.Y, fx = place.PhaseX, fy = place.PhaseY;

  const int32_t x0 = ix - 4;
  const int32_t y0 = iy - 4;
  const int32_t left = x0 < 0 ? 0 : x0;
  const int32_t right = x0 + BrushSide > width ? width : x0 + BrushSide;
  const int32_t top = y0 < 0 ? 0 : y0;
  const int32_t bottom = y0 + BrushSide > height ? height : y0 + BrushSide;
  if (left >= right || top >= bottom)
    return;

  if (PassColours != PassMixedColours) {
    if (PassColours == PassNoColour) {
      PassColours = PassOneColour;
      PassColour = color;
    } else if (color != PassColour) {
      WriteOutPassColour();
      PassColours = PassMixedColours;
    }
  }

  const int32_t table = 4 * fy + fx;
  const unsigned char *brush = BrushItems + table * BrushSide * BrushSide + (left - x0);
  // Local copies: the stores into the planes could otherwise alias the member.
  const ptrdiff_t ringStride = RingStride;
  uint16_t *coverages = CoverageItems + left;
  uint32_t *colours = ColourItems + left;
  // y >= 0 here, so the ring row is its low bits.
  static_assert((DrawRingRows & (DrawRingRows - 1)) == 0, "the ring has a power-of-two rows");
  static_assert(int(BrushSide) <= int(DrawBandRows), "a stamp touches at most two bands");
  Widen(DrawSpans[(top & (DrawRingRows - 1)) / DrawBandRows], left, right - 1);
  Widen(DrawSpans[((bottom - 1) & (DrawRingRows - 1)) / DrawBandRows], left, right - 1);
  if (PassColours == PassOneColour) {
    // Every entry stamped in this pass has this colour: coverages alone.
#if defined(__SSE2__)
    if (right - left == BrushSide) {
      const unsigned char *lanes = LaneItems + (table * BrushSide + (top - y0)) * LaneBytes;
      for (int32_t y = top; y < bottom; ++y, lanes += LaneBytes) {
        __m128i *v = reinterpret_cast<__m128i *>(coverages + (y & (DrawRingRows - 1)) * ringStride);
        const __m128i w = _mm_loadu_si128(reinterpret_cast<const __m128i *>(lanes));
        _mm_storeu_si128(v, _mm_adds_epu16(_mm_loadu_si128(v), w)); // saturating at 65535
      }
      return;
    }
#endif
    for (int32_t y = top; y < bottom; ++y) {
      uint16_t *e = coverages + (y & (DrawRingRows - 1)) * ringStride;
      const unsigned char *weights = brush + (y - y0) * BrushSide;
      for (int32_t x = 0; x < right - left; ++x) {
        const uint32_t coverage = e[x] + uint32_t(weights[x]);
        e[x] = static_cast<uint16_t>(coverage > 65535 ? 65535 : coverage);
      }
    }
    return;
  }
#if defined(__SSE2__)
  if (right - left == BrushSide) {
    // Whole rows: the vector stamp, falling back to the entry by entry one for a row that needs
    // weighted means.
    const STAMP_VECTORS v = {_mm_set1_epi32(static_cast<int32_t>(color)),
                             _mm_set1_epi32((color >> 24) == 0 ? 0 : static_cast<int32_t>(color))};
    const unsigned char *lanes = LaneItems + (table * BrushSide + (top - y0)) * LaneBytes;
    for (int32_t y = top; y < bottom; ++y, lanes += LaneBytes) {
      const ptrdiff_t at = (y & (DrawRingRows - 1)) * ringStride;
      if (!StampRowOfOneColour(coverages + at, colours + at, lanes, v))
        StampRow(coverages + at, colours + at, brush + (y - y0) * BrushSide, BrushSide, color);
    }
    return;
  }
#endif
  for (int32_t y = top; y < bottom; ++y) {
    const ptrdiff_t at = (y & (DrawRingRows - 1)) * ringStride;
    StampRow(coverages + at, colours + at, brush + (y - y0) * BrushSide, right - left, color);
  }
}

void CoreMember::WriteOutPassColour() {
  const uint32_t mean = (PassColour >> 24) != 0 ? PassColour : 0;
  for (int32_t i = 0; i < DrawRingRows; ++i) {
    const ROWSPAN span = DrawSpans[i / DrawBandRows];
    uint32_t *colours = ColourItems + static_cast<ptrdiff_t>(i) * RingStride;
    for (int32_t x = span.First; x <= span.Last; ++x)
      colours[x] = mean;
  }
}

namespace {

inline int32_t LowestSetBit(uint32_t x) {
#if defined(__GNUC__)
  return __builtin_ctz(x);
#else
  int32_t n = 0;
  while ((x & 1u) == 0) {
    x >>= 1;
    ++n;
  }
  return n;
#endif
}

// Blends one accumulator entry into its picture pixel (RGBA) when its coverage passes 180.
inline void BlendEntry(uint32_t coverage, uint32_t mean, unsigned char *p, bool erase) {
  if (coverage <= 180)
    return;
  const uint32_t w = coverage - 180 > 256 ? 256 : coverage - 180;
  const uint32_t ea = mean >> 24;
  if (ea == 0)
    return;
  const uint32_t t = w * (ea + 1); // 1 .. 65536
  const uint32_t pa = p[3];
  if (erase) {
    p[3] = static_cast<unsigned char>(((65536 - t) * pa) >> 16);
    return;
  }
  if (((PixelAt(p) ^ mean) & 0x00FFFFFFu) != 0) { // (the same colour stays as it is)
    const uint32_t A = pa * 256;
    const uint32_t At = A + t;
    p[0] = static_cast<unsigned char>((p[0] * A + (mean & 0xFF) * t) / At);
    p[1] = static_cast<unsigned char>((p[1] * A + (mean >> 8 & 0xFF) * t) / At);
    p[2] = static_cast<unsigned char>((p[2] * A + (mean >> 16 & 0xFF) * t) / At);
  }
  p[3] = static_cast<unsigned char>(((65536 - t) * pa + t * 255) >> 16);
}

#if defined(__SSE2__)
// Blends the entries of `lanes` (two mask bits an entry, as _mm_movemask_epi8 gives them for
// 16-bit lanes) one by one.
inline void BlendLanes(uint32_t lanes, const uint16_t *coverages, const uint32_t *colours,
                       unsigned char *pixels, bool erase) {
  lanes &= 0x5555u;
  while (lanes != 0) {
    const int32_t i = LowestSetBit(lanes) / 2;
    lanes &= lanes - 1;
    BlendEntry(coverages[i], colours[i], pixels + i * 4, erase);
  }
}

// Blends eight accumulator entries into eight picture pixels, with the arithmetic of
// BlendEntry in 16-bit lanes; the entries' means are c0 (entries 0 to 3) and c1 (4 to 7). Most
// blended pixels in a stroke already hold the colour laid on them, and then only the alpha
// changes: that is done for all eight at once, without a branch per pixel. Pixels of another
// colour need the divisions of the weighted mean and go entry by entry (colours points to their
// means), after the vector part has left them untouched. Inlined into the flush loops, so that
// what depends on the means alone leaves the loop when they are the same for every entry.
template <bool Erase>
inline void BlendEight(__m128i coverage, __m128i c0, __m128i c1, const uint32_t *colours,
                       unsigned char *pixels) {
  const __m128i zero = _mm_setzero_si128();
  const __m128i full = _mm_set1_epi16(256);
  const __m128i alphaByte = _mm_set1_epi32(static_cast<int32_t>(0xFF000000u));
  __m128i *pixelVectors = reinterpret_cast<__m128i *>(pixels);
  const __m128i p0 = _mm_loadu_si128(pixelVectors);
  const __m128i p1 = _mm_loadu_si128(pixelVectors + 1);
  // w = min(coverage - 180, 256), or 0 at or below 180.
  const __m128i over = _mm_subs_epu16(coverage, _mm_set1_epi16(180));
  const __m128i w = _mm_sub_epi16(full, _mm_subs_epu16(full, over));
  const __m128i ea = _mm_packs_epi32(_mm_srli_epi32(c0, 24), _mm_srli_epi32(c1, 24));
  const __m128i pa = _mm_packs_epi32(_mm_srli_epi32(p0, 24), _mm_srli_epi32(p1, 24));
  const __m128i eaZero = _mm_cmpeq_epi16(ea, zero);
  // t = w * (ea + 1), 0 when w or ea is 0, lies in 0 .. 65536: its low 16 bits, and whether it
  // is 65536.
  const __m128i tLow =
      _mm_andnot_si128(eaZero, _mm_mullo_epi16(w, _mm_sub_epi16(ea, _mm_cmpeq_epi16(zero, zero))));
  const __m128i tFull =
      _mm_and_si128(_mm_cmpeq_epi16(w, full), _mm_cmpeq_epi16(ea, _mm_set1_epi16(255)));
  // The change of each pixel's alpha, 0 where nothing is blended.
  __m128i delta;
  uint32_t oneByOne = 0;
  if (Erase) {
    // ((65536 - t) * pa) >> 16, where 65536 - t (t above 0) fits 16 bits.
    const __m128i idle = _mm_or_si128(_mm_cmpeq_epi16(w, zero), eaZero);
    delta =
        _mm_andnot_si128(idle, _mm_sub_epi16(_mm_mulhi_epu16(_mm_sub_epi16(zero, tLow), pa), pa));
  } else {
    // Pixels whose red, green and blue equal the mean's.
    const __m128i sameColour =
        _mm_packs_epi32(_mm_cmpeq_epi32(_mm_or_si128(p0, alphaByte), _mm_or_si128(c0, alphaByte)),
                        _mm_cmpeq_epi32(_mm_or_si128(p1, alphaByte), _mm_or_si128(c1, alphaByte)));
    const __m128i idle = _mm_or_si128(_mm_cmpeq_epi16(w, zero), eaZero);
    oneByOne = ~static_cast<uint32_t>(_mm_movemask_epi8(_mm_or_si128(sameColour, idle))) & 0xFFFFu;
    // ((65536 - t) * pa + t * 255) >> 16 = pa + (t * (255 - pa)) >> 16, since 65536 * pa
    // leaves the low 16 bits alone; t * d >> 16 is the high half of tLow * d, plus d when t is
    // 65536. Both are 0 where t is 0.
    const __m128i d = _mm_sub_epi16(_mm_set1_epi16(255), pa);
    delta =
        _mm_and_si128(sameColour, _mm_add_epi16(_mm_mulhi_epu16(tLow, d), _mm_and_si128(tFull, d)));
  }
  // Added to the alpha bytes: the change moved to the top byte of each pixel (it stays within
  // 0 .. 255 there, so nothing carries into or out of that byte).
  _mm_storeu_si128(pixelVectors,
                   _mm_add_epi32(p0, _mm_slli_epi32(_mm_unpacklo_epi16(zero, delta), 8)));
  _mm_storeu_si128(pixelVectors + 1,
                   _mm_add_epi32(p1, _mm_slli_epi32(_mm_unpackhi_epi16(zero, delta), 8)));
  if (oneByOne != 0) {
    uint16_t coverages[8];
    _mm_storeu_si128(reinterpret_cast<__m128i *>(coverages), coverage);
    BlendLanes(oneByOne, coverages, colours, pixels, false);
  }
}

// Flushes the entries first .. last of one ring row into a picture row and clears their
// coverages, eight coverages to a vector; the ring row's padding lets the last eight reach past
// the picture's width. With OneColour every entry's mean is means[0] (means holds eight of
// them); otherwise means holds the row's means from entry `first` on.
template <bool OneColour, bool Erase>
void FlushRow(uint16_t *coverages, int32_t first, int32_t last, const uint32_t *means,
              unsigned char *pixels, int32_t width) {
  const __m128i zero = _mm_setzero_si128();
  __m128i c0 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(means));
  __m128i c1 = c0;
  for (int32_t x = first; x <= last; x += 8) {
    __m128i *v = reinterpret_cast<__m128i *>(coverages + x);
    const __m128i n = _mm_loadu_si128(v);
    const uint32_t *entryMeans = OneColour ? means : means + (x - first);
    if (!OneColour) {
      c0 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(entryMeans));
      c1 = _mm_loadu_si128(reinterpret_cast<const __m128i *>(entryMeans + 4));
    }
    if (x + 8 <= width) {
      // Every group, without testing for an entry past the threshold first: in a dense stroke
      // over a third of the groups have one, in no foreseeable pattern, and the mispredicted
      // test cost more than the blend it saved.
      BlendEight<Erase>(n, c0, c1, entryMeans, pixels + x * 4);
    } else {
      // Not eight picture pixels left to load: entry by entry.
      const uint32_t passing = static_cast<uint32_t>(
          ~_mm_movemask_epi8(_mm_cmpeq_epi16(_mm_subs_epu16(n, _mm_set1_epi16(180)), zero)) &
          0xFFFF);
      BlendLanes(passing, coverages + x, entryMeans, pixels + x * 4, Erase);
    }
    _mm_storeu_si128(v, zero);
  }
}
#endif

} // namespace

void CoreMember::FlushRows(int32_t from, int32_t to, unsigned char *bits, int32_t stride) {
  const bool erase = Mode == ModeErase;
  const int32_t width = PictureWidth;
  // While the pass has stamped one colour, every entry's mean comes from here instead of the
  // colour plane.
  const bool oneColour = PassColours != PassMixedColours;
  uint32_t passMeans[8];
  for (uint32_t &mean : passMeans)
    mean = (PassColour >> 24) != 0 ? PassColour : 0;
  for (int32_t y = from; y < to; ++y) {
    const int32_t ringRow = y & (DrawRingRows - 1); // y >= 0
    ROWSPAN &span = DrawSpans[ringRow / DrawBandRows];
    if (span.First > span.Last)
      continue; // no stamp reached this band: every coverage is 0
    uint16_t *coverages = CoverageItems + static_cast<ptrdiff_t>(ringRow) * RingStride;
    const uint32_t *colours = ColourItems + static_cast<ptrdiff_t>(ringRow) * RingStride;
    unsigned char *pixels = bits + static_cast<ptrdiff_t>(y) * stride;
    // The flush rewrites whole groups of eight from the span's first entry on.
    const int32_t groups = (span.Last - span.First + 8) & ~7;
    const int32_t end = span.First + groups < width ? span.First + groups : width;
    Written = UniteRects(Written, {span.First, y, end, y + 1});
#if defined(__SSE2__)
    if (oneColour) {
      if (erase)
        FlushRow<true, true>(coverages, span.First, span.Last, passMeans, pixels, width);
      else
        FlushRow<true, false>(coverages, span.First, span.Last, passMeans, pixels, width);
    } else {
      if (erase)
        FlushRow<false, true>(coverages, span.First, span.Last, colours + span.First, pixels,
                              width);
      else
        FlushRow<false, false>(coverages, span.First, span.Last, colours + span.First, pixels,
                               width);
    }
#else
    for (int32_t x = span.First; x <= span.Last; ++x)
      BlendEntry(coverages[x], oneColour ? passMeans[0] : colours[x], pixels + x * 4, erase);
    std::memset(coverages + span.First, 0,
                static_cast<size_t>(span.Last - span.First + 1) * sizeof(uint16_t));
#endif
    // The band's last row, or the picture's: no stamp of this pass reaches the band again (a
    // pass ends with the picture's last row).
    if (ringRow % DrawBandRows == DrawBandRows - 1 || y == PictureHeight - 1)
      span = EmptySpan;
  }
}

void StampWeightRow(uint16_t *coverages, uint32_t *colours, const unsigned char *weights,
                    int32_t count, uint32_t color) {
  StampRow(coverages, colours, weights, count, color);
}

void CoreMember::FlushPlaneRow(uint16_t *coverages, const uint32_t *colours, int32_t first,
                               int32_t last, unsigned char *pixels, int32_t y) {
  const bool erase = Mode == ModeErase;
  const int32_t width = PictureWidth;
  const int32_t groups = (last - first + 8) & ~7;
  Written = UniteRects(Written, {first, y, first + groups < width ? first + groups : width, y + 1});
  const bool oneColour = PassColours != PassMixedColours;
  uint32_t passMeans[8];
  for (uint32_t &mean : passMeans)
    mean = (PassColour >> 24) != 0 ? PassColour : 0;
#if defined(__SSE2__)
  if (oneColour) {
    if (erase)
      FlushRow<true, true>(coverages, first, last, passMeans, pixels, width);
    else
      FlushRow<true, false>(coverages, first, last, passMeans, pixels, width);
  } else if (erase) {
    FlushRow<false, true>(coverages, first, last, colours + first, pixels, width);
  } else {
    FlushRow<false, false>(coverages, first, last, colours + first, pixels, width);
  }
#else
  for (int32_t x = first; x <= last; ++x)
    BlendEntry(coverages[x], oneColour ? passMeans[0] : colours[x], pixels + x * 4, erase);
  std::memset(coverages + first, 0, static_cast<size_t>(last - first + 1) * sizeof(uint16_t));
#endif
}

void Core::Draw(Image &picture) {
  CoreMember &m = *Member;
  if (picture.GetWidth() != m.PictureWidth || picture.GetHeight() != m.PictureHeight ||
      (picture.GetBytesPerPixel() != 4 && m.PictureWidth > 0 && m.PictureHeight > 0))
    throw Exception(ErrorImageSize);
  m.Written = {0, 0, 0, 0};
  const int32_t height = m.PictureHeight;
  if (m.PictureWidth <= 0 || height <= 0)
    return; // nothing to paint on, nothing to pick up
  unsigned char *bits = picture.GetWritableBits();
  const int32_t stride = picture.GetStride();
  const PARTICLE_INFO_ITEM *items = m.ParticleInfos.GetItems();
  const ROWSPAN *spans = m.CellSpans.GetItems();
  CELL *cells = m.Cells.GetWritableItems();
  m.CoverageItems = m.Coverages.GetWritableItems();
  m.ColourItems = m.MeanColours.GetWritableItems();
  m.BrushItems = m.Brushes.GetItems();
  m.LaneItems = m.BrushLanes.GetItems();
  if (m.Symmetry.Count > 1)
    return m.DrawSymmetric(bits, stride);
  // Every coverage is 0 here (the previous pass flushed every row).
  m.PassColours = CoreMember::PassNoColour;

  int32_t cachedIndex = -1;
  COLORSTYLE color = {};
  int32_t life = 0;
  int32_t done = 0;
  for (int32_t r = 0; r < m.Rows; ++r) {
    const ROWSPAN span = spans[r];
    for (int32_t c = span.First; c <= span.Last; ++c) {
      CELL &cell = cells[static_cast<ptrdiff_t>(r) * m.Columns + c];
      PrefetchCell(&cell + 2); // inside the grid: the last row of cells is border
      for (int32_t k = 0; k < cell.Count; ++k) {
        PARTICLE &p = cell.Slots[k];
        if (p.SettingsIndex != cachedIndex) {
          cachedIndex = p.SettingsIndex;
          const PARTICLE_INFO_ITEM &item = items[cachedIndex];
          std::memcpy(&color, item.Key + offsetof(SPRAYSTYLE, Color), sizeof color);
          life = BRUSHMOTE_FIELD(int32_t, item, Life);
        }
        const uint32_t c32 = ParticleColor(color, life, p.Age, m.Mode, p.Sample);
        m.Stamp(p, c, r, c32, bits, stride);
      }
    }
    // No particle of a later grid row reaches above row d: a stamp starts 4 rows above it.
    int32_t d = (r + 1) * CellPixels - m.OffsetY - 4;
    if (d > height)
      d = height;
    if (d > done) {
      m.FlushRows(done, d, bits, stride);
      done = d;
    }
  }
  m.FlushRows(done, height, bits, stride);
}

} // namespace app
