#include "engine/SymmetryStyle.h"

#include "services/Registry.h"

#include "services/String.h"

#include <cmath>
#include <cstdlib>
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

// Whether the store holds a usable coordinate under the name: a whole finite number in bounds.
// The store itself reads text that is not a number as 0 and a NaN or an infinity as the row's
// default (0 too), either of which would move a set centre to the picture's edge; so the centre
// is read once more as text and judged here.
bool StoredCentreCoordinate(Registry &store, const char *name) {
  String text;
  store.ExchangeString(name, text, "");
  const char *begin = text.GetText();
  if (begin == nullptr || *begin == 0)
    return false;
  char *end = nullptr;
  const double value = std::strtod(begin, &end);
  if (end == begin)
    return false;
  while (*end == ' ' || *end == '\t')
    ++end;
  return *end == 0 && std::isfinite(value) && IsCentreCoordinate(value);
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
  if (store.IsLoading()) {
    if (style.CentreSet && (!StoredCentreCoordinate(store, "SymmetryCentreX") ||
                            !StoredCentreCoordinate(store, "SymmetryCentreY"))) {
      style.CentreSet = false;
      style.CentreX = style.CentreY = 0;
    }
    ValidateSymmetryStyle(style);
  }
}

bool SameSymmetry(const SYMMETRYSTYLE &a, const SYMMETRYSTYLE &b) {
  return a.Mode == b.Mode && a.Copies == b.Copies && a.Mirror == b.Mirror &&
         a.CentreSet == b.CentreSet &&
         (!a.CentreSet || (a.CentreX == b.CentreX && a.CentreY == b.CentreY));
}

} // namespace app
