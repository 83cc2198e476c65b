// The settings that act on all particles alike: global gravity and the motion scale.
#pragma once

#include "services/FieldTable.h"

#include <cmath>
#include <cstddef>
#include <cstdint>

namespace app {

class Registry;

enum {
  GravityParallel = 0,
  GravityRadial = 1,
};

struct GENERALSTYLE {
  double GravityX;       // pixels a turn squared; radial: the tangential component
  double GravityY;       // pixels a turn squared, downward; radial: toward the centre
  double EngineGravityX; // GravityX / 16, cells a turn squared (derived)
  double EngineGravityY; // GravityY / 16 (derived)
  double Lively;         // share of the velocity by which a particle advances each turn
  int32_t GravityType;   // GravityParallel or GravityRadial
};

static_assert(offsetof(GENERALSTYLE, GravityY) == offsetof(GENERALSTYLE, GravityX) + sizeof(double),
              "the gravity is one point");

// The settings, one row each in exchange order: GeneralFields[GeneralLively] is the row of
// Lively. The derived fields have no row.
enum GeneralValue : int32_t {
#define GENERAL_FIELD(row, table_row) General##row,
#include "engine/GeneralFields.inc"
#undef GENERAL_FIELD
  GeneralValueCount
};

#define GENERAL(field) offsetof(GENERALSTYLE, field)
inline constexpr FIELD GeneralFields[GeneralValueCount] = {
#define GENERAL_FIELD(row, table_row) table_row,
#include "engine/GeneralFields.inc"
#undef GENERAL_FIELD
};
#undef GENERAL

// The defaults with the derived fields computed: parallel, 0.5 downward, Lively 0.5.
GENERALSTYLE DefaultGeneralStyle();

// Recomputes the derived fields from the stored ones.
void DeriveGeneralStyle(GENERALSTYLE &style);
// Loads or saves the general style in the root section. Loading brings the values into their
// bounds (a gravity that is not a finite number takes its default) and derives the engine
// values.
void ExchangeGeneralSettings(Registry &store, GENERALSTYLE &style);

// The gravity acceleration in cells a turn squared at grid position (x, y) in cells, for a grid
// of columns x rows cells.
inline void GravityAt(const GENERALSTYLE &style, double x, double y, int32_t columns, int32_t rows,
                      double &ax, double &ay) {
  if (style.GravityType != GravityRadial) {
    ax = style.EngineGravityX;
    ay = style.EngineGravityY;
    return;
  }
  double dx = x - static_cast<double>(columns / 2);
  double dy = y - static_cast<double>(rows / 2);
  double d = std::sqrt(dx * dx + dy * dy);
  if (d == 0) {
    ax = 0;
    ay = 0;
    return;
  }
  ax = (-dy * style.EngineGravityX - dx * style.EngineGravityY) / d;
  ay = (dx * style.EngineGravityX - dy * style.EngineGravityY) / d;
}

} // namespace app
