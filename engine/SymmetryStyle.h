// The symmetry of the painting: whether each dab the particles paint is repeated in mirror
// images or around a centre. It is a setting of the painting, not of a tool, stored with the
// other settings in the root section and written into stroke scripts. The painting's engine
// draws every dab at each of its images (SymmetryMaps.h gives them); the particles move once.
#pragma once

#include "services/FieldTable.h"

#include <cstddef>
#include <cstdint>

namespace app {

class Registry;

// Modes.
enum {
  SymmetryOff = 0,
  SymmetryVertical = 1,   // mirrored across the vertical axis through the centre
  SymmetryHorizontal = 2, // mirrored across the horizontal axis
  SymmetryBoth = 3,       // both mirrors: four images
  SymmetryRadial = 4,     // Copies turns about the centre, and with Mirror their mirror images
  SymmetryModeCount = 5,
};

enum : int32_t {
  SymmetryMinCopies = 2,
  SymmetryMaxCopies = 16,
  // |CentreX| and |CentreY| in pixels at most (the stroke scripts' bound on positions).
  SymmetryMaxCentre = 100000,
};

// The modes' names by mode, as stroke scripts write them.
inline constexpr const char *SymmetryModeNames[SymmetryModeCount] = {
    "off", "vertical", "horizontal", "both", "radial"};

struct SYMMETRYSTYLE {
  // The centre in picture pixels (x to the right, y downward; pixel (i, j) covers [i, i + 1) x
  // [j, j + 1)), in steps of half a pixel, so that every mirror maps whole pixels onto whole
  // pixels. Used only with CentreSet; otherwise the centre is the picture's.
  double CentreX;
  double CentreY;
  int32_t Mode;   // SymmetryOff .. SymmetryRadial
  int32_t Copies; // radial: SymmetryMinCopies .. SymmetryMaxCopies
  bool Mirror;    // radial: each turned copy also mirrored (2 * Copies images)
  bool CentreSet; // the painter has set the centre
};

static_assert(offsetof(SYMMETRYSTYLE, CentreY) == offsetof(SYMMETRYSTYLE, CentreX) + sizeof(double),
              "the centre is one point");

// The settings, one row each in exchange order: SymmetryFields[SymmetryCopies] is the row of
// Copies.
enum SymmetryValue : int32_t {
#define SYMMETRY_FIELD(row, table_row) Symmetry##row,
#include "engine/SymmetryFields.inc"
#undef SYMMETRY_FIELD
  SymmetryValueCount
};

#define SYMMETRY(field) offsetof(SYMMETRYSTYLE, field)
inline constexpr FIELD SymmetryFields[SymmetryValueCount] = {
#define SYMMETRY_FIELD(row, table_row) table_row,
#include "engine/SymmetryFields.inc"
#undef SYMMETRY_FIELD
};
#undef SYMMETRY

// Every byte zero, then the defaults: off, 6 copies without mirror, the picture's centre.
SYMMETRYSTYLE DefaultSymmetryStyle();
// Repairs a record: a mode or a number of copies outside its bounds takes the default; a centre
// that is not a number or lies beyond SymmetryMaxCentre is forgotten (the picture's centre
// again); a kept centre is rounded to the nearest half pixel.
void ValidateSymmetryStyle(SYMMETRYSTYLE &style);
// Loads or saves the symmetry in the root section; loading repairs it.
void ExchangeSymmetrySettings(Registry &store, SYMMETRYSTYLE &style);
// True when the two paint alike: every field the same (the centre only when set).
bool SameSymmetry(const SYMMETRYSTYLE &a, const SYMMETRYSTYLE &b);

} // namespace app
