// The engine's shared state and the small helpers its passes share. Only the engine's own
// sources include this: sizing and emission (CoreSizing.cpp), forces and motion
// (CoreMotion.cpp), and drawing (CoreDrawing.cpp).
#pragma once

#include "engine/Core.h"
#include "engine/SprayStyle.h"
#include "engine/SymmetryMaps.h"
#include "foundation/Buffer.h"
#include "foundation/Random.h"

#include <cstddef>
#include <cstdint>

namespace app {

// Columns of one grid row that may hold particles (a superset: every occupied cell lies
// inside), or, for a row of the drawing ring, the columns that may hold non-zero entries. A
// span with First > Last is empty. Passes visit only these columns, so a turn costs what its
// particles touch rather than the picture's area; cells and pixels outside would do nothing.
struct ROWSPAN {
  int32_t First;
  int32_t Last;
};

constexpr ROWSPAN EmptySpan = {INT32_MAX, -1};

// Asks for the cache lines of a cell that a pass reads first: its count, which lies at the
// end of the cell, and its first slots. A pass walks the cells of a row 900 bytes apart and
// touches three lines of each, a pattern the hardware does not foresee by itself.
inline void PrefetchCell(const CELL *cell) {
#if defined(__GNUC__)
  __builtin_prefetch(&cell->Count);
  __builtin_prefetch(&cell->Slots[0]);
#else
  (void)cell;
#endif
}

inline void Widen(ROWSPAN &span, int32_t first, int32_t last) {
  if (first < span.First)
    span.First = first;
  if (last > span.Last)
    span.Last = last;
}

template <typename T> inline T Field(const PARTICLE_INFO_ITEM &item, size_t offset) {
  return KeyField<T>(item, offset);
}

#define BRUSHMOTE_FIELD(type, item, name) Field<type>(item, offsetof(SPRAYSTYLE, name))

inline uint32_t PixelAt(const unsigned char *p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}

inline int32_t Clamp(int32_t v, int32_t low, int32_t high) {
  return v < low ? low : v > high ? high : v;
}

inline uint16_t FractionOf(double coordinate, int32_t cell) {
  // coordinate - cell lies in [0, 1), and scaling by 32768 is exact.
  return static_cast<uint16_t>((coordinate - cell) * FractionUnit);
}

// The brush tables for quarter-pixel offsets, and (SSE2) the same laid out for the vector stamp.
void BuildBrushes(unsigned char *brushes);
#if defined(__SSE2__)
// Per brush row, one vector of the 8 weights as 16-bit lanes, then one vector with all-ones in
// the lane of each weight that is not 0.
enum { LaneBytes = 32, LaneTableBytes = BrushPhases * BrushSide * LaneBytes };
void BuildBrushLanes(const unsigned char *brushes, unsigned char *lanes);
#endif

// The whole-picture planes of a symmetric draw pass, whose copies of a dab may land on any row:
// coverages and mean colours as the drawing ring keeps them, and the weights one particle's
// overlapping copies lay before they are added up. Stride entries a row: the picture's width
// and 8 more, for the flush's groups of eight. The written columns are kept for each piece of
// SpanPixels columns of each row (Pieces a row), so that the flush visits what the copies
// wrote and not the gaps between them. Empty while symmetry is off.
struct SYMMETRY_PLANES {
  Buffer<uint16_t> Coverages;
  Buffer<uint32_t> Colours;
  Buffer<uint16_t> Weights;
  Buffer<ROWSPAN> Spans;
  int32_t Stride = 0;
  int32_t Pieces = 0;
  enum { SpanPixels = 64 };

  // The planes' items, taken once a pass.
  uint16_t *CoverageItems = nullptr;
  uint32_t *ColourItems = nullptr;
  uint16_t *WeightItems = nullptr;
  ROWSPAN *SpanItems = nullptr;

  void TakeItems() {
    CoverageItems = Coverages.GetWritableItems();
    ColourItems = Colours.GetWritableItems();
    WeightItems = Weights.GetWritableItems();
    SpanItems = Spans.GetWritableItems();
  }

  // Notes that the entries left .. right - 1 (at most BrushSide) of row y were written.
  void Note(int32_t y, int32_t left, int32_t right) {
    ROWSPAN *row = SpanItems + static_cast<ptrdiff_t>(y) * Pieces;
    const int32_t first = left / SpanPixels;
    const int32_t last = (right - 1) / SpanPixels;
    if (first == last) {
      Widen(row[first], left, right - 1);
      return;
    }
    Widen(row[first], left, last * SpanPixels - 1);
    Widen(row[last], last * SpanPixels, right - 1);
  }

  // Planes for a picture, all zero (code 12 when their size overflows, 3 without memory; this
  // record is then unchanged); empty for a picture without pixels.
  void Allocate(int32_t width, int32_t height);
  void Swap(SYMMETRY_PLANES &other) noexcept;
};

// Stamps `count` brush weights of the colour into accumulator entries (coverages and mean
// colours), entry by entry with the drawing ring's arithmetic.
void StampWeightRow(uint16_t *coverages, uint32_t *colours, const unsigned char *weights,
                    int32_t count, uint32_t color);

struct CoreMember {
  RandomGenerator Random; // the engine's own sequence
  ParticleInfoList ParticleInfos;
  Buffer<SUM> Sums[2];
  int32_t PictureWidth = 0;
  int32_t PictureHeight = 0;
  int32_t OffsetX = 0;
  int32_t OffsetY = 0;
  int32_t Columns = 0;
  int32_t Rows = 0;
  Buffer<CELL> Cells;
  Buffer<CELL> NextCells;
  // The drawing accumulator's two planes, DrawRingRows rows of RingStride entries each.
  Buffer<uint16_t> Coverages;
  Buffer<uint32_t> MeanColours;
  // Entries from one ring row to the next: the picture's width and 8 more, so that the rows of
  // a stamp do not all fall into the same few cache sets when the width is a power of two, and
  // so that the flush may read eight coverages from any column of the picture (the extra
  // entries are never stamped: their coverage stays 0).
  int32_t RingStride = 0;
  Buffer<unsigned char> Brushes;
  Buffer<unsigned char> BrushLanes; // the brushes laid out for the vector stamp (SSE2 only)
  int32_t Mode = ModePaint;
  // Occupied column spans of the rows of Cells and NextCells, and the written spans of the
  // drawing ring's bands of DrawBandRows rows (ring row i belongs to band i / DrawBandRows). A
  // stamp's 8 rows touch at most two bands, so that a stamp widens two spans instead of eight;
  // the flush scans a row over its band's span (a superset of the row's own) and empties the
  // span with the band's last row.
  Buffer<ROWSPAN> CellSpans;
  Buffer<ROWSPAN> NextCellSpans;
  enum { DrawBandRows = 8, DrawBands = DrawRingRows / DrawBandRows };
  ROWSPAN DrawSpans[DrawBands];
  // The move pass's writable views of NextCells and NextCellSpans.
  CELL *NextCellItems = nullptr;
  ROWSPAN *NextSpanItems = nullptr;
  int32_t ParticleCount = 0;

  // The draw pass's views of the planes and brushes, taken once a pass.
  uint16_t *CoverageItems = nullptr;
  uint32_t *ColourItems = nullptr;
  const unsigned char *BrushItems = nullptr;
  const unsigned char *LaneItems = nullptr;
  // The colours stamped so far in the current draw pass. While every stamp has had one colour
  // C, every entry with coverage above 0 holds the same mean: C, or 0 for a transparent C
  // (stamping an entry's own colour again keeps its means). The stamps then add coverages
  // alone and the flush takes that mean without reading the colour plane. The first stamp of
  // another colour writes the mean into the colour plane for every entry still buffered, and
  // from there on to the end of the pass the colour plane is kept up to date.
  enum { PassNoColour, PassOneColour, PassMixedColours };
  int32_t PassColours = PassNoColour;
  uint32_t PassColour = 0;
  // The pixels the current or last draw pass flushed: the union of the flushed rows' spans.
  PICTURE_RECT Written = {0, 0, 0, 0};
  // The symmetry the draw pass paints with, its maps for the picture's size, and the planes of
  // a symmetric pass (sized while there is more than one map).
  SYMMETRYSTYLE SymmetryStyle = DefaultSymmetryStyle();
  SYMMETRY Symmetry = MakeSymmetry(DefaultSymmetryStyle(), 0, 0);
  SYMMETRY_PLANES SymmetryPlanes;

  CoreMember() {
    for (ROWSPAN &s : DrawSpans)
      s = EmptySpan;
  }

  bool IsInterior(double x, double y) const {
    // Also false for NaN.
    return x >= 1 && x < Columns - 1 && y >= 1 && y < Rows - 1;
  }

  void DropReferences(int32_t index, int32_t count) {
    if (count > 0) {
      for (int32_t i = 0; i < count; ++i)
        ParticleInfos.AddReference(index);
    } else if (count < 0) {
      ParticleInfos.Release(index);
    }
  }

  // Drawing.
  // Where a particle's dab goes: its picture pixel and quarter-pixel phase (the dab's shape).
  struct DAB_PLACE {
    int32_t X, Y;           // the picture pixel
    int32_t PhaseX, PhaseY; // the quarter pixel, 0..3
  };
  // The particle's dab place; under Blur the particle also picks up the colour there now, to
  // deposit it from the next turn on.
  DAB_PLACE PlaceDab(PARTICLE &p, int32_t column, int32_t row, const unsigned char *bits,
                     int32_t stride) const;
  void WriteOutPassColour();
  void Stamp(PARTICLE &p, int32_t column, int32_t row, uint32_t color, unsigned char *bits,
             int32_t stride);
  void FlushRows(int32_t from, int32_t to, unsigned char *bits, int32_t stride);
  // Blends the entries first .. last of one row of whole-picture planes into a picture row and
  // clears their coverages (the planes' rows reach 8 entries past the picture's width); adds
  // the flushed pixels to Written. While the pass has stamped one colour, the means are
  // PassColour's and the colour plane is not read.
  void FlushPlaneRow(uint16_t *coverages, const uint32_t *colours, int32_t first, int32_t last,
                     unsigned char *pixels, int32_t y);
  // The draw pass with symmetry: every particle's dab at each of its images.
  void DrawSymmetric(unsigned char *bits, int32_t stride);
  // The first stamp of a second colour in a symmetric pass: the pass colour into the colour
  // plane for every entry written so far.
  void WriteOutPlanesPassColour();
  void StampImages(PARTICLE &p, int32_t column, int32_t row, uint32_t color, unsigned char *bits,
                   int32_t stride);
  // Moving.
  int32_t Place(const PARTICLE &p, int32_t column, int32_t row, double angle, double spread,
                int32_t generations, double lively);
};

} // namespace app
