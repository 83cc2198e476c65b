// The particle engine: a grid of cells laid over the picture, holding every live particle.
//
// One turn runs three passes in this order: draw (every particle stamps a soft brush and the
// accumulated colour is blended into the picture), forces (velocities change under the pull and
// push of neighbours, viscosity, global gravity, spin, brake and the speed limit) and move
// (particles age, die, split and move into the other grid, which then becomes the current one).
// New particles enter between turns through AddParticle. Everything random draws from the
// engine's own generator (the tools that emit into it draw from it too), so a turn replays
// identically from the same seed, and a second engine never shifts this one's sequence. No memory
// is allocated during a turn: all buffers are sized by SetPictureSize.
#pragma once

#include "engine/Particle.h"
#include "engine/ParticleInfoList.h"
#include "foundation/Random.h"

#include <cstdint>
#include <memory>

namespace app {

class Image;
struct GENERALSTYLE;
struct SYMMETRYSTYLE;

// A position in picture pixels.
struct PICTURE_POINT {
  double x; // to the right
  double y; // downward
};

// An area of the picture in pixels; Right and Bottom are exclusive. Empty when Left >= Right or
// Top >= Bottom.
struct PICTURE_RECT {
  int32_t Left, Top, Right, Bottom;
};

inline bool IsRectEmpty(const PICTURE_RECT &r) { return r.Left >= r.Right || r.Top >= r.Bottom; }

// The smallest area holding both (an empty one adds nothing).
inline PICTURE_RECT UniteRects(const PICTURE_RECT &a, const PICTURE_RECT &b) {
  if (IsRectEmpty(a))
    return b;
  if (IsRectEmpty(b))
    return a;
  return {a.Left < b.Left ? a.Left : b.Left, a.Top < b.Top ? a.Top : b.Top,
          a.Right > b.Right ? a.Right : b.Right, a.Bottom > b.Bottom ? a.Bottom : b.Bottom};
}

// The area both hold; empty when they do not meet.
inline PICTURE_RECT IntersectRects(const PICTURE_RECT &a, const PICTURE_RECT &b) {
  return {a.Left > b.Left ? a.Left : b.Left, a.Top > b.Top ? a.Top : b.Top,
          a.Right < b.Right ? a.Right : b.Right, a.Bottom < b.Bottom ? a.Bottom : b.Bottom};
}

// One particle to emit.
struct EMIT_REQUEST {
  VELOCITY StartVelocity;      // cells a turn (engine units)
  PICTURE_POINT StartPosition; // picture pixels
  Image *Picture;              // the picture; Blur samples the colour under the particle from it
  int32_t SettingsIndex;       // settings item the particle will reference
  int32_t Generations;         // SplitGenerations of the stroke's settings
};

// Engine modes, the same numbers as the tool indices.
enum { ModePaint = 0, ModeErase = 1, ModeBlur = 2 };

struct CoreMember;

class Core {
public:
  // An engine whose generator starts from the seed.
  explicit Core(uint32_t seed = 1);
  Core(const Core &) = delete;
  Core &operator=(const Core &) = delete;
  ~Core();

  // Sizes the grid and every buffer for a picture and erases all particles. A negative size
  // throws code 11, a size whose buffers overflow the range-tested arithmetic code 12, and a
  // lack of memory code 3; the engine is then unchanged.
  void SetPictureSize(int32_t width, int32_t height);
  // Erases all particles, then sets the mode (ModePaint, ModeErase or ModeBlur; any other
  // value throws std::out_of_range and changes nothing).
  void SetMode(int32_t mode);
  int32_t GetMode() const;

  // The symmetry the draw pass paints with from now on: each dab also at every image of it
  // (SymmetryMaps.h); the particles themselves are not touched and no random number is drawn
  // for the copies. A symmetric pass paints into planes the size of the picture (8 bytes a
  // pixel), made here when symmetry comes on and released when it goes off; without memory
  // code 3 is thrown and the symmetry stays as it was. The default is off.
  void SetSymmetry(const SYMMETRYSTYLE &style);
  const SYMMETRYSTYLE &GetSymmetry() const;

  // The engine's generator: its passes, and the tools emitting into it, draw from it.
  RandomGenerator &GetRandom();
  // Restarts the generator's sequence from the seed.
  void SeedRandom(uint32_t seed);

  // One turn on the picture: Draw, ComputeForces, Move, under the given gravity and
  // liveliness. The picture must have the size given to SetPictureSize and 4 bytes a pixel;
  // otherwise code 11 is thrown before anything changes.
  void Turn(Image &picture, const GENERALSTYLE &general);
  // The three passes of a turn one by one (Turn runs them in this order).
  void Draw(Image &picture);
  void ComputeForces(const GENERALSTYLE &general);
  void Move(const GENERALSTYLE &general);
  // The pixels the last Draw (or Turn) may have changed: never smaller than what it wrote, and
  // empty when it wrote nothing (also before the first Draw and after SetPictureSize).
  PICTURE_RECT GetWrittenRect() const;

  // Inserts one particle into its cell, or drops it silently when the position lies outside
  // the grid's interior or the cell is full. An index that names no settings item in use
  // throws std::out_of_range.
  void AddParticle(const EMIT_REQUEST &request);
  // Register and Release of the settings list.
  int32_t RegisterSettings(const SPRAYSTYLE &engineStyle);
  void ReleaseSettings(int32_t index);
  // True unless the settings list is empty (also while a stroke holds a reference without
  // particles).
  bool HasParticles() const;
  // Releases every particle's settings reference and empties every cell.
  void EraseAllParticles();

  // Reading the state, for the document, the tools, tests and diagnostics.
  const ParticleInfoList &GetParticleInfos() const;
  int32_t GetParticleCount() const; // particles in the grid
  int32_t GetColumns() const;
  int32_t GetRows() const;
  int32_t GetOffsetX() const; // picture's top-left corner inside the grid, pixels
  int32_t GetOffsetY() const;
  int32_t GetPictureWidth() const;
  int32_t GetPictureHeight() const;
  // The current grid's cell (column, row); no range test.
  const CELL &GetCell(int32_t column, int32_t row) const;
  // Brush table for quarter-pixel offsets (fx, fy), 8 x 8 weights row by row.
  const unsigned char *GetBrush(int32_t fx, int32_t fy) const;

  // Puts a particle record into cell (column, row) as it is, adding a reference to its
  // settings item; false when the cell is not interior or full. For restoring a known state
  // (tests, benchmarks); emission goes through AddParticle.
  bool InsertParticle(int32_t column, int32_t row, const PARTICLE &particle);

private:
  std::unique_ptr<CoreMember> Member;
};

} // namespace app
