#include "engine/SymmetryStyle.h"

#include "services/Registry.h"

#include <cmath>
#include <cstring>

namespace app {

SYMMETRYSTYLE DefaultSymmetryStyle() {
  SYMMETRYSTYLE style;
  std::memset(&style, 0, sizeof style);
  SetFieldDefaults(style, SymmetryFields);
  return style;
}

namespace {

bool IsCentreCoordinate(double value) {
  return value >= -SymmetryMaxCentre && value <= SymmetryMaxCentre; // false for NaN
}

} // namespace

void ValidateSymmetryStyle(SYMMETRYSTYLE &style) {
  // A centre that cannot be used is no centre at all: the picture's centre takes its place,
  // rather than some corner the table's default would name.
  if (!IsCentreCoordinate(style.CentreX) || !IsCentreCoordinate(style.CentreY)) {
    style.CentreSet = false;
    style.CentreX = style.CentreY = 0;
  }
  RepairFields(style, SymmetryFields);
  // Half pixels: a mirror axis then runs along pixel edges or through pixel centres.
  style.CentreX = std::floor(style.CentreX * 2 + 0.5) / 2;
  style.CentreY = std::floor(style.CentreY * 2 + 0.5) / 2;
}

void ExchangeSymmetrySettings(Registry &store, SYMMETRYSTYLE &style) {
  store.SelectSection(nullptr);
  ExchangeFields(store, style, SymmetryFields);
  if (store.IsLoading())
    ValidateSymmetryStyle(style);
}

bool SameSymmetry(const SYMMETRYSTYLE &a, const SYMMETRYSTYLE &b) {
  return a.Mode == b.Mode && a.Copies == b.Copies && a.Mirror == b.Mirror &&
         a.CentreSet == b.CentreSet &&
         (!a.CentreSet || (a.CentreX == b.CentreX && a.CentreY == b.CentreY));
}

} // namespace app
