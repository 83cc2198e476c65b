// The images of the symmetry: the maps that carry a dab, or any point of the picture, onto its
// copies. The engine draws each dab through them; the view can draw the guide lines and the
// brush outline's copies from the same maps (SymmetryCentrePoint, SymmetryImagesOf).
//
// Every map is a linear map about the centre: a turn by a multiple of 360° / Copies, a mirror,
// or both. Where a map turns by a multiple of 90° about a centre whose turn carries whole pixels
// onto whole pixels (a mirror always does: the centre lies on half pixels), the dab's pixels are
// carried over one by one, so the copy is the original seen in the mirror, pixel for pixel. For
// any other angle the dab's centre is carried exactly and rounded to the nearest quarter pixel
// (the engine's grid of dab positions), ties away from the centre, and the dab is drawn there
// upright: a copy then lies within an eighth of a pixel of its exact place along each axis, and
// its blob is the engine's own blob at that quarter-pixel position.
#pragma once

#include "engine/Core.h"
#include "engine/SymmetryStyle.h"

#include <cmath>
#include <cstdint>

namespace app {

enum : int32_t { SymmetryMaxImages = 2 * SymmetryMaxCopies };

// One map: an image's offset from the centre is (Xx * dx + Xy * dy, Yx * dx + Yy * dy) for an
// offset (dx, dy) of the original.
struct SYMMETRY_MAP {
  double Xx, Xy, Yx, Yy;
  // The matrix is a multiple of 90° (with or without mirror) and carries whole pixels onto
  // whole pixels about this centre: its entries are exactly -1, 0 or 1.
  bool Exact;
};

struct SYMMETRY {
  int32_t Count; // maps; the identity is the first, and the only one when symmetry is off
  // Twice the centre in picture pixels (whole numbers: the centre lies on half pixels).
  int32_t CentreX2;
  int32_t CentreY2;
  SYMMETRY_MAP Maps[SymmetryMaxImages];
};

// The maps of the style for a picture of width x height pixels; without a set centre the
// centre is (width / 2, height / 2), so that the vertical mirror carries pixel column x onto
// width - 1 - x.
SYMMETRY MakeSymmetry(const SYMMETRYSTYLE &style, int32_t width, int32_t height);

// The centre in picture pixels.
PICTURE_POINT SymmetryCentrePoint(const SYMMETRY &symmetry);

// The exact images of a picture point (the point itself first) into images[0 .. Count - 1];
// returns Count. The guides follow from them: the mirror axes run through the centre, and the
// spokes of a radial symmetry from the centre through the images of a point straight above it.
// The brush outline's copies are the images of the middle of the dabs it stands for
// (DabMiddle of the pointer), each outline drawn about its copy as about that middle.
int32_t SymmetryImagesOf(const SYMMETRY &symmetry, PICTURE_POINT point,
                         PICTURE_POINT images[SymmetryMaxImages]);

// Where the dab of a particle at picture position p has its middle: the brush's blob lies
// 1.25 pixels up and left of the particle (p taken to quarter pixels, as the engine places it).
inline PICTURE_POINT DabMiddle(PICTURE_POINT p) {
  return {std::floor(p.x * 4) / 4 - 1.25, std::floor(p.y * 4) / 4 - 1.25};
}

// Cosine and sine of the turn by k / n of a full turn (n > 0), from a series in plain
// arithmetic, so that every build, whatever its mathematics library, places the copies on the
// same pixels; exactly 0, 1 and -1 at the multiples of 90°.
void TurnCosSin(int32_t k, int32_t n, double &cosine, double &sine);

// Rounds to the nearest whole number, halves away from zero (offsets from the centre: the
// rounding of a copy then mirrors that of its mirror image).
inline double RoundAwayFromZero(double value) {
  const double r = std::floor(std::fabs(value) + 0.5);
  return value < 0 ? -r : r;
}

} // namespace app
