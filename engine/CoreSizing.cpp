// The engine's sizing, mode, emission and bookkeeping.
#include "engine/CoreMember.h"

#include "foundation/Exception.h"
#include "foundation/Image.h"
#include "foundation/Random.h"

#include <stdexcept>

namespace app {

Core::Core(uint32_t seed) : Member(new CoreMember) { Member->Random.Seed(seed); }

Core::~Core() = default;

// Every size is computed first with checked arithmetic. Then every buffer is allocated into
// locals. Only after both succeed does the member state change, and then only by swaps and plain
// stores. A picture too large, or a failed allocation, leaves the engine as it was.
void Core::SetPictureSize(int32_t width, int32_t height) {
  if (width < 0 || height < 0)
    throw Exception(ErrorImageSize);
  // Every size first, range-tested, so that an overflow changes nothing.
  const int32_t columns = AddInts(AddInts(width, 15) / 16, 3);
  // The picture's cells, rounded up, plus three spare cells. For a height of 100: (100 + 15) / 16
  // = 7, and 7 + 3 = 10 rows.
  const int32_t rows = AddInts(AddInts(height, 15) / 16, 3);
  // Half the grid's spare pixels go before the picture, which centres it in the grid. The division
  // truncates, so an odd spare puts the extra pixel after the picture.
  const int32_t offsetX = SubtractInts(MultiplyInts(columns, CellPixels), width) / 2;
  const int32_t offsetY = SubtractInts(MultiplyInts(rows, CellPixels), height) / 2;
  const int32_t cellBytes =
      MultiplyInts(MultiplyInts(columns, rows), static_cast<int32_t>(sizeof(CELL)));
  const int32_t sumBytes =
      MultiplyInts(MultiplyInts(columns, CellCapacity), static_cast<int32_t>(sizeof(SUM)));
  // A picture of zero width gets a stride of 0, so the coverage and colour rings allocate nothing.
  const int32_t ringStride = width > 0 ? AddInts(width, 8) : 0;
  const int32_t ringEntries = MultiplyInts(ringStride, DrawRingRows);
  const int32_t coverageBytes = MultiplyInts(ringEntries, static_cast<int32_t>(sizeof(uint16_t)));
  const int32_t colourBytes = MultiplyInts(ringEntries, static_cast<int32_t>(sizeof(uint32_t)));
  const int32_t spanBytes = MultiplyInts(rows, static_cast<int32_t>(sizeof(ROWSPAN)));
  // Sanity of the pixel arithmetic of the passes: the grid's pixel extent fits an int32.
  MultiplyInts(AddInts(columns, 1), CellPixels);
  // Both results are discarded; the calls only apply the range test to one more cell of extent on
  // each axis.
  MultiplyInts(AddInts(rows, 1), CellPixels);

  // Then the new buffers, so that running out of memory changes nothing either.
  Buffer<unsigned char> brushes;
  brushes.Allocate(BrushPhases * BrushSide * BrushSide);
  BuildBrushes(brushes.GetWritableItems());
  Buffer<unsigned char> brushLanes;
#if defined(__SSE2__)
  // The lane table exists only in SSE2 builds; elsewhere an empty buffer is swapped in.
  brushLanes.Allocate(LaneTableBytes);
  BuildBrushLanes(brushes.GetItems(), brushLanes.GetWritableItems());
#endif
  // The accumulator, the grids and the sums start at 0. They come zero from the system, so
  // that a big picture's grids cost memory only where particles go.
  Buffer<uint16_t> coverages;
  coverages.AllocateZeroed(coverageBytes);
  Buffer<uint32_t> meanColours;
  meanColours.AllocateZeroed(colourBytes);
  Buffer<CELL> cells, nextCells;
  cells.AllocateZeroed(cellBytes);
  nextCells.AllocateZeroed(cellBytes);
  Buffer<SUM> sums[2];
  sums[0].AllocateZeroed(sumBytes);
  sums[1].AllocateZeroed(sumBytes);
  SYMMETRY_PLANES symmetryPlanes;
  const SYMMETRY symmetry = MakeSymmetry(Member->SymmetryStyle, width, height);
  // The planes the size of the picture are allocated only when the symmetry yields more than one
  // image.
  if (symmetry.Count > 1)
    symmetryPlanes.Allocate(width, height);
  Buffer<ROWSPAN> spans, nextSpans;
  spans.Allocate(spanBytes);
  nextSpans.Allocate(spanBytes);

  ROWSPAN *s = spans.GetWritableItems();
  ROWSPAN *n = nextSpans.GetWritableItems();
  // Every row starts with an empty span, so the passes and EraseAllParticles skip it until a
  // particle widens it.
  for (int32_t r = 0; r < rows; ++r)
    s[r] = n[r] = EmptySpan;

  // This must run before the grid is swapped. It walks the old cells with the old spans and
  // releases each particle's settings reference. The old buffers then leave with the locals.
  EraseAllParticles();
  CoreMember &m = *Member;
  m.PictureWidth = width;
  m.RingStride = ringStride;
  m.PictureHeight = height;
  m.Brushes.Swap(brushes);
  m.BrushLanes.Swap(brushLanes);
  m.Coverages.Swap(coverages);
  m.MeanColours.Swap(meanColours);
  for (ROWSPAN &span : m.DrawSpans)
    span = EmptySpan;
  m.Written = {0, 0, 0, 0};
  m.Columns = columns;
  m.Rows = rows;
  m.OffsetX = offsetX;
  m.OffsetY = offsetY;
  m.Cells.Swap(cells);
  m.NextCells.Swap(nextCells);
  m.Sums[0].Swap(sums[0]);
  m.Sums[1].Swap(sums[1]);
  m.CellSpans.Swap(spans);
  m.NextCellSpans.Swap(nextSpans);
  m.ParticleCount = 0;
  m.Symmetry = symmetry;
  m.SymmetryPlanes.Swap(symmetryPlanes);
}

void Core::SetMode(int32_t mode) {
  // The mode is tested before anything is erased, so an invalid mode keeps both the particles and
  // the mode.
  if (mode < ModePaint || mode > ModeBlur)
    throw std::out_of_range("engine mode");
  EraseAllParticles();
  Member->Mode = mode;
}

int32_t Core::GetMode() const { return Member->Mode; }

RandomGenerator &Core::GetRandom() { return Member->Random; }

void Core::SeedRandom(uint32_t seed) { Member->Random.Seed(seed); }

void Core::Turn(Image &picture, const GENERALSTYLE &general) {
  // Draws the particles where the previous Move left them, then computes forces and moves them.
  Draw(picture);
  ComputeForces(general);
  Move(general);
}

void Core::AddParticle(const EMIT_REQUEST &request) {
  CoreMember &m = *Member;
  if (!m.ParticleInfos.IsInUse(request.SettingsIndex))
    throw std::out_of_range("particle settings index not in use");
  // A random shift of up to one pixel right and down.
  const int32_t r1 = m.Random.Next();
  const int32_t r2 = m.Random.Next();
  const double x = request.StartPosition.x + r1 / static_cast<double>(RandomMax);
  const double y = request.StartPosition.y + r2 / static_cast<double>(RandomMax);
  // Pixel position to grid position: the picture offset is added, then the sum is divided by 16.
  // With OffsetX 24 and x 10.5, gx = 34.5 / 16 ≈ 2.16, so the particle lands in column 2.
  const double gx = (m.OffsetX + x) * 0.0625;
  const double gy = (m.OffsetY + y) * 0.0625;
  if (!m.IsInterior(gx, gy))
    return;
  const int32_t c = static_cast<int32_t>(gx);
  const int32_t r = static_cast<int32_t>(gy);
  CELL &cell = m.Cells.GetWritableItems()[static_cast<ptrdiff_t>(r) * m.Columns + c];
  // A particle outside the interior or in a full cell is dropped silently; nothing is thrown and
  // no reference is taken.
  if (cell.Count == CellCapacity)
    return;
  PARTICLE &p = cell.Slots[cell.Count];
  p.FractionX = FractionOf(gx, c);
  p.FractionY = FractionOf(gy, r);
  p.VelocityX = static_cast<float>(request.StartVelocity.x);
  p.VelocityY = static_cast<float>(request.StartVelocity.y);
  p.Age = 0;
  p.SettingsIndex = request.SettingsIndex;
  p.Generations = request.Generations;
  p.Sample = 0;
  const Image *picture = request.Picture;
  // Only a non-empty picture of 4-byte pixels is sampled in Blur mode; otherwise Sample stays 0.
  if (m.Mode == ModeBlur && picture != nullptr && picture->GetWidth() > 0 &&
      picture->GetHeight() > 0 && picture->GetBytesPerPixel() == 4) {
    // x and y lie within the grid here, so the conversions cannot overflow.
    const int32_t sx = Clamp(static_cast<int32_t>(x), 0, picture->GetWidth() - 1);
    const int32_t sy = Clamp(static_cast<int32_t>(y), 0, picture->GetHeight() - 1);
    p.Sample = PixelAt(picture->GetPixel(sx, sy));
  }
  // The reference is taken only once the particle is certain to be stored, so each stored particle
  // holds exactly one.
  m.ParticleInfos.AddReference(request.SettingsIndex);
  ++cell.Count;
  Widen(m.CellSpans.GetWritableItems()[r], c, c);
  ++m.ParticleCount;
}

bool Core::InsertParticle(int32_t column, int32_t row, const PARTICLE &particle) {
  CoreMember &m = *Member;
  if (!m.ParticleInfos.IsInUse(particle.SettingsIndex))
    throw std::out_of_range("particle settings index not in use");
  // The outermost ring of cells is refused, the same as a full cell: false, with nothing changed.
  if (column < 1 || column > m.Columns - 2 || row < 1 || row > m.Rows - 2)
    return false;
  CELL &cell = m.Cells.GetWritableItems()[static_cast<ptrdiff_t>(row) * m.Columns + column];
  if (cell.Count == CellCapacity)
    return false;
  // The particle is copied as given, fractions and age included, unlike AddParticle, which builds
  // a fresh one.
  cell.Slots[cell.Count++] = particle;
  m.ParticleInfos.AddReference(particle.SettingsIndex);
  Widen(m.CellSpans.GetWritableItems()[row], column, column);
  ++m.ParticleCount;
  return true;
}

int32_t Core::RegisterSettings(const SPRAYSTYLE &engineStyle) {
  return Member->ParticleInfos.Register(engineStyle);
}

void Core::ReleaseSettings(int32_t index) { Member->ParticleInfos.Release(index); }

bool Core::HasParticles() const { return !Member->ParticleInfos.IsEmpty(); }

void Core::EraseAllParticles() {
  CoreMember &m = *Member;
  // Rows is 0 before the first sizing, when no grid buffers exist to walk.
  if (m.Rows == 0)
    return;
  ROWSPAN *spans = m.CellSpans.GetWritableItems();
  CELL *cells = m.Cells.GetWritableItems();
  for (int32_t r = 0; r < m.Rows; ++r) {
    // Only cells within the row's span are visited, so the span must cover every non-empty cell.
    // An empty span skips the row.
    for (int32_t c = spans[r].First; c <= spans[r].Last; ++c) {
      CELL &cell = cells[static_cast<ptrdiff_t>(r) * m.Columns + c];
      for (int32_t k = 0; k < cell.Count; ++k)
        m.ParticleInfos.Release(cell.Slots[k].SettingsIndex);
      cell.Count = 0;
    }
    spans[r] = EmptySpan;
  }
  m.ParticleCount = 0;
}

const ParticleInfoList &Core::GetParticleInfos() const { return Member->ParticleInfos; }

int32_t Core::GetParticleCount() const { return Member->ParticleCount; }

int32_t Core::GetColumns() const { return Member->Columns; }

int32_t Core::GetRows() const { return Member->Rows; }

int32_t Core::GetOffsetX() const { return Member->OffsetX; }

int32_t Core::GetOffsetY() const { return Member->OffsetY; }

int32_t Core::GetPictureWidth() const { return Member->PictureWidth; }

int32_t Core::GetPictureHeight() const { return Member->PictureHeight; }

// The caller keeps column and row within the grid; the index is computed as given.
const CELL &Core::GetCell(int32_t column, int32_t row) const {
  return Member->Cells.GetItems()[static_cast<ptrdiff_t>(row) * Member->Columns + column];
}

const unsigned char *Core::GetBrush(int32_t fx, int32_t fy) const {
  // Brush 4 * fy + fx of the brush table, for phases of 0 to 3 on each axis. For fx = 1 and fy =
  // 2, the brush index is 9.
  return Member->Brushes.GetItems() + (4 * fy + fx) * BrushSide * BrushSide;
}

} // namespace app
