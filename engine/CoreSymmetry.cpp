// The engine's draw pass with symmetry: the particles are drawn as they are, and each dab also
// at every image of it under the symmetry's maps; the particles' motion is not repeated.
//
// The copies of a dab may land on any row of the picture, so a symmetric pass stamps into
// planes the size of the picture and blends every row once all particles have stamped. A
// pixel's accumulated coverage and colour depend on the order of the stamps that reach it; for
// the copies to come out exactly alike, each pixel hears of the particles in the grid's order,
// and of each particle once: where the copies of one particle overlap (near an axis or the
// centre), the weights they lay on a pixel are added up first and then stamped as one weight of
// the particle's colour; copies apart from each other are stamped at once. A mirror image of a
// pixel so hears of the same particles with the same weights in the same order as the pixel.
//
// Blur: a particle picks up the colour under its own dab only (as without symmetry), and every
// copy deposits that colour. A picture that is symmetric stays symmetric under a symmetric Blur
// stroke; on one that is not, the copies carry the colours picked up under the stroke itself
// into their places. Near an axis or the centre the copies of a particle overlap and their
// weights add up, as those of any two overlapping dabs do, with the one colour the particle
// picked up: the blur runs across the axis without a seam, and is laid there as strongly as
// where two dabs of the stroke meet. Pick-ups read the picture as the previous turn left it,
// since the pass blends only after all stamps.
#include "engine/CoreMember.h"

#include "engine/ColorStyle.h"
#include "foundation/Exception.h"

#include <cstring>
#include <utility>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace app {

void SYMMETRY_PLANES::Allocate(int32_t width, int32_t height) {
  SYMMETRY_PLANES planes;
  if (width > 0 && height > 0) {
    planes.Stride = AddInts(width, 8);
    planes.Pieces = AddInts(width, SpanPixels - 1) / SpanPixels;
    const int32_t entries = MultiplyInts(planes.Stride, height);
    const int32_t spanBytes =
        MultiplyInts(MultiplyInts(height, planes.Pieces), static_cast<int32_t>(sizeof(ROWSPAN)));
    const int32_t coverageBytes = MultiplyInts(entries, static_cast<int32_t>(sizeof(uint16_t)));
    const int32_t colourBytes = MultiplyInts(entries, static_cast<int32_t>(sizeof(uint32_t)));
    planes.Coverages.AllocateZeroed(coverageBytes);
    planes.Colours.AllocateZeroed(colourBytes);
    planes.Weights.AllocateZeroed(coverageBytes);
    planes.Spans.Allocate(spanBytes);
    ROWSPAN *spans = planes.Spans.GetWritableItems();
    for (int32_t i = 0; i < height * planes.Pieces; ++i)
      spans[i] = EmptySpan;
  }
  Swap(planes);
}

void SYMMETRY_PLANES::Swap(SYMMETRY_PLANES &other) noexcept {
  Coverages.Swap(other.Coverages);
  Colours.Swap(other.Colours);
  Weights.Swap(other.Weights);
  Spans.Swap(other.Spans);
  std::swap(Stride, other.Stride);
  std::swap(Pieces, other.Pieces);
}

void Core::SetSymmetry(const SYMMETRYSTYLE &style) {
  CoreMember &m = *Member;
  if (SameSymmetry(style, m.SymmetryStyle))
    return;
  const SYMMETRY symmetry = MakeSymmetry(style, m.PictureWidth, m.PictureHeight);
  if (symmetry.Count > 1 && m.SymmetryPlanes.Stride == 0)
    m.SymmetryPlanes.Allocate(m.PictureWidth, m.PictureHeight);
  else if (symmetry.Count == 1)
    m.SymmetryPlanes = SYMMETRY_PLANES();
  m.SymmetryStyle = style;
  m.Symmetry = symmetry;
}

const SYMMETRYSTYLE &Core::GetSymmetry() const { return Member->SymmetryStyle; }

namespace {

// Stamps weight b of the colour into one entry: the arithmetic of the drawing ring's stamp,
// widened so that the summed weights of many copies (up to 32 * 255) cannot overflow it. For
// a weight of at most 255 it gives the ring's results.
inline void AddWeight(uint16_t &coverage, uint32_t &colour, uint32_t b, uint32_t color) {
  const uint32_t a = color >> 24;
  const uint32_t n = coverage;
  uint32_t mean = colour;
  if (n == 0) {
    mean = a != 0 ? color : 0;
  } else if (mean != color) {
    const uint64_t A = static_cast<uint64_t>(n) * (mean >> 24);
    const uint64_t B = static_cast<uint64_t>(b) * a;
    if (B > 0) {
      if (A > 0) {
        const uint64_t AB = A + B;
        const uint64_t r = ((mean & 0xFF) * A + (color & 0xFF) * B) / AB;
        const uint64_t g = ((mean >> 8 & 0xFF) * A + (color >> 8 & 0xFF) * B) / AB;
        const uint64_t bl = ((mean >> 16 & 0xFF) * A + (color >> 16 & 0xFF) * B) / AB;
        mean = (mean & 0xFF000000u) | static_cast<uint32_t>(r | g << 8 | bl << 16);
      } else {
        mean = color;
      }
    }
    mean = (mean & 0x00FFFFFFu) | static_cast<uint32_t>((A + B) / (b + n)) << 24;
  }
  colour = mean;
  const uint32_t sum = n + b;
  coverage = static_cast<uint16_t>(sum > 65535 ? 65535 : sum);
}

// Adds `count` weights to coverages alone (saturating at 65535), as the drawing ring does
// while its pass has stamped one colour.
inline void AddCoverageRow(uint16_t *coverages, const unsigned char *weights, int32_t count) {
#if defined(__SSE2__)
  if (count == BrushSide) {
    __m128i *v = reinterpret_cast<__m128i *>(coverages);
    const __m128i w = _mm_unpacklo_epi8(_mm_loadl_epi64(reinterpret_cast<const __m128i *>(weights)),
                                        _mm_setzero_si128());
    _mm_storeu_si128(v, _mm_adds_epu16(_mm_loadu_si128(v), w));
    return;
  }
#endif
  for (int32_t x = 0; x < count; ++x) {
    const uint32_t coverage = coverages[x] + uint32_t(weights[x]);
    coverages[x] = static_cast<uint16_t>(coverage > 65535 ? 65535 : coverage);
  }
}

// One copy of a dab: its 8 x 8 weights and the picture pixel of their top-left corner.
struct PATCH {
  unsigned char Weights[BrushSide * BrushSide];
  int32_t Left;
  int32_t Top;
};

// The copy of the dab (brush, with its top-left pixel at x0, y0) under an exact map: each
// pixel carried onto its image about the centre (cx, cy: twice the centre's pixel index).
void CarryPixels(const SYMMETRY_MAP &map, int32_t cx, int32_t cy, const unsigned char *brush,
                 int32_t x0, int32_t y0, PATCH &patch) {
  const int32_t xx = static_cast<int32_t>(map.Xx), xy = static_cast<int32_t>(map.Xy);
  const int32_t yx = static_cast<int32_t>(map.Yx), yy = static_cast<int32_t>(map.Yy);
  // The image of pixel (x0, y0); the numerators are even (the map is exact about this centre).
  const int32_t dx = 2 * x0 - cx;
  const int32_t dy = 2 * y0 - cy;
  const int32_t ix = (xx * dx + xy * dy + cx) / 2;
  const int32_t iy = (yx * dx + yy * dy + cy) / 2;
  // Moving one pixel right in the original moves by (xx, yx) in the copy, one down by (xy, yy).
  const int32_t last = BrushSide - 1;
  patch.Left = ix + (xx < 0 ? -last : 0) + (xy < 0 ? -last : 0);
  patch.Top = iy + (yx < 0 ? -last : 0) + (yy < 0 ? -last : 0);
  for (int32_t j = 0; j < BrushSide; ++j)
    for (int32_t i = 0; i < BrushSide; ++i) {
      const int32_t px = ix + xx * i + xy * j - patch.Left;
      const int32_t py = iy + yx * i + yy * j - patch.Top;
      patch.Weights[py * BrushSide + px] = brush[j * BrushSide + i];
    }
}

} // namespace

void CoreMember::StampImages(PARTICLE &p, int32_t column, int32_t row, uint32_t color,
                             unsigned char *bits, int32_t stride) {
  const int32_t width = PictureWidth;
  const int32_t height = PictureHeight;
  const DAB_PLACE place = PlaceDab(p, column, row, bits, stride);
  const int32_t ix = place.X, iy = place.Y, fx = place.PhaseX, fy = place.PhaseY;
  const unsigned char *brushes = BrushItems;
  const unsigned char *brush = brushes + (4 * fy + fx) * BrushSide * BrushSide;
  // Twice the centre's pixel index (pixel i's middle lies at i + 0.5).
  const int32_t cx = Symmetry.CentreX2 - 1;
  const int32_t cy = Symmetry.CentreY2 - 1;
  // The dab's middle in quarter pixels of the pixel index, from the centre: a brush of phase f
  // at pixel i has its middle at pixel index i - 1.75 + f / 4.
  const double qx = 4 * ix + fx - 7 - 2 * cx;
  const double qy = 4 * iy + fy - 7 - 2 * cy;

  // The copies' weights and places; whether any two of their boxes overlap.
  PATCH patches[SymmetryMaxImages];
  const unsigned char *weightsOf[SymmetryMaxImages];
  const int32_t count = Symmetry.Count;
  bool overlap = false;
  for (int32_t k = 0; k < count; ++k) {
    const SYMMETRY_MAP &map = Symmetry.Maps[k];
    PATCH &patch = patches[k];
    weightsOf[k] = patch.Weights;
    if (k == 0) {
      weightsOf[k] = brush;
      patch.Left = ix - 4;
      patch.Top = iy - 4;
    } else if (map.Exact) {
      CarryPixels(map, cx, cy, brush, ix - 4, iy - 4, patch);
    } else {
      // The dab's middle carried exactly, rounded to the nearest quarter pixel (halves away
      // from the centre), and the upright brush of that phase drawn there.
      const int32_t mx =
          static_cast<int32_t>(RoundAwayFromZero(map.Xx * qx + map.Xy * qy)) + 7 + 2 * cx;
      const int32_t my =
          static_cast<int32_t>(RoundAwayFromZero(map.Yx * qx + map.Yy * qy)) + 7 + 2 * cy;
      const int32_t phaseX = mx & 3;
      const int32_t phaseY = my & 3;
      weightsOf[k] = brushes + (4 * phaseY + phaseX) * BrushSide * BrushSide;
      patch.Left = (mx - phaseX) / 4 - 4;
      patch.Top = (my - phaseY) / 4 - 4;
    }
    for (int32_t j = 0; j < k && !overlap; ++j)
      overlap = patches[j].Left - patch.Left < BrushSide &&
                patch.Left - patches[j].Left < BrushSide &&
                patches[j].Top - patch.Top < BrushSide && patch.Top - patches[j].Top < BrushSide;
  }

  SYMMETRY_PLANES &planes = SymmetryPlanes;
  const ptrdiff_t planeStride = planes.Stride;
  uint16_t *coverages = planes.CoverageItems;
  uint32_t *colours = planes.ColourItems;
  uint16_t *weights = planes.WeightItems;
  const bool oneColour = PassColours == PassOneColour;
  PICTURE_RECT boxes[SymmetryMaxImages];
  int32_t boxCount = 0;
  for (int32_t k = 0; k < count; ++k) {
    const PATCH &patch = patches[k];
    const int32_t left = patch.Left < 0 ? 0 : patch.Left;
    const int32_t top = patch.Top < 0 ? 0 : patch.Top;
    const int32_t right = patch.Left + BrushSide > width ? width : patch.Left + BrushSide;
    const int32_t bottom = patch.Top + BrushSide > height ? height : patch.Top + BrushSide;
    if (left >= right || top >= bottom)
      continue;
    for (int32_t y = top; y < bottom; ++y) {
      const unsigned char *source =
          weightsOf[k] + (y - patch.Top) * BrushSide + (left - patch.Left);
      const ptrdiff_t at = y * planeStride + left;
      if (overlap) {
        uint16_t *e = weights + at;
        for (int32_t x = 0; x < right - left; ++x)
          e[x] = static_cast<uint16_t>(e[x] + source[x]);
      } else if (oneColour) {
        // Every pixel hears of this particle once: stamped at once.
        AddCoverageRow(coverages + at, source, right - left);
      } else {
        StampWeightRow(coverages + at, colours + at, source, right - left, color);
      }
      planes.Note(y, left, right);
    }
    boxes[boxCount++] = {left, top, right, bottom};
  }
  if (!overlap)
    return;
  // Each pixel's summed weight stamped once; a weight already stamped is 0.
  for (int32_t i = 0; i < boxCount; ++i) {
    const PICTURE_RECT &box = boxes[i];
    for (int32_t y = box.Top; y < box.Bottom; ++y) {
      const ptrdiff_t at = y * planeStride;
      for (int32_t x = box.Left; x < box.Right; ++x) {
        const uint32_t b = weights[at + x];
        if (b == 0)
          continue;
        weights[at + x] = 0;
        if (oneColour) {
          const uint32_t sum = coverages[at + x] + b;
          coverages[at + x] = static_cast<uint16_t>(sum > 65535 ? 65535 : sum);
        } else {
          AddWeight(coverages[at + x], colours[at + x], b, color);
        }
      }
    }
  }
}

void CoreMember::DrawSymmetric(unsigned char *bits, int32_t stride) {
  const PARTICLE_INFO_ITEM *items = ParticleInfos.GetItems();
  const ROWSPAN *cellSpans = CellSpans.GetItems();
  CELL *cells = Cells.GetWritableItems();
  BrushItems = Brushes.GetItems();
  SymmetryPlanes.TakeItems();
  PassColours = PassNoColour;
  int32_t cachedIndex = -1;
  COLORSTYLE color = {};
  int32_t life = 0;
  for (int32_t r = 0; r < Rows; ++r) {
    const ROWSPAN span = cellSpans[r];
    for (int32_t c = span.First; c <= span.Last; ++c) {
      CELL &cell = cells[static_cast<ptrdiff_t>(r) * Columns + c];
      for (int32_t k = 0; k < cell.Count; ++k) {
        PARTICLE &p = cell.Slots[k];
        if (p.SettingsIndex != cachedIndex) {
          cachedIndex = p.SettingsIndex;
          const PARTICLE_INFO_ITEM &item = items[cachedIndex];
          std::memcpy(&color, item.Key + offsetof(SPRAYSTYLE, Color), sizeof color);
          life = BRUSHMOTE_FIELD(int32_t, item, Life);
        }
        const uint32_t c32 = ParticleColor(color, life, p.Age, Mode, p.Sample);
        // While every particle has had one colour, the stamps add coverages alone (as in the
        // drawing ring's pass); the first of another colour writes the colour plane out.
        if (PassColours == PassNoColour) {
          PassColours = PassOneColour;
          PassColour = c32;
        } else if (PassColours == PassOneColour && c32 != PassColour) {
          WriteOutPlanesPassColour();
          PassColours = PassMixedColours;
        }
        StampImages(p, c, r, c32, bits, stride);
      }
    }
  }
  SYMMETRY_PLANES &planes = SymmetryPlanes;
  ROWSPAN *spans = planes.SpanItems;
  uint16_t *coverages = planes.CoverageItems;
  const uint32_t *colours = planes.ColourItems;
  for (int32_t y = 0; y < PictureHeight; ++y) {
    const ptrdiff_t at = static_cast<ptrdiff_t>(y) * planes.Stride;
    ROWSPAN *pieces = spans + static_cast<ptrdiff_t>(y) * planes.Pieces;
    for (int32_t i = 0; i < planes.Pieces; ++i) {
      ROWSPAN &span = pieces[i];
      if (span.First > span.Last)
        continue;
      // The flush rewrites groups of eight, which may reach into the next piece: entries it
      // blends there are cleared, and that piece's flush leaves them alone.
      FlushPlaneRow(coverages + at, colours + at, span.First, span.Last,
                    bits + static_cast<ptrdiff_t>(y) * stride, y);
      span = EmptySpan;
    }
  }
}

void CoreMember::WriteOutPlanesPassColour() {
  const uint32_t mean = (PassColour >> 24) != 0 ? PassColour : 0;
  SYMMETRY_PLANES &planes = SymmetryPlanes;
  for (int32_t y = 0; y < PictureHeight; ++y) {
    const ROWSPAN *pieces = planes.SpanItems + static_cast<ptrdiff_t>(y) * planes.Pieces;
    uint32_t *colours = planes.ColourItems + static_cast<ptrdiff_t>(y) * planes.Stride;
    for (int32_t i = 0; i < planes.Pieces; ++i)
      for (int32_t x = pieces[i].First; x <= pieces[i].Last; ++x)
        colours[x] = mean;
  }
}

} // namespace app
