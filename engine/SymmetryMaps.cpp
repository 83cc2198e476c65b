#include "engine/SymmetryMaps.h"

#include <cmath>

namespace app {

void TurnCosSin(int32_t k, int32_t n, double &cosine, double &sine) {
  k %= n;
  if (k < 0)
    k += n;
  if (4 * static_cast<int64_t>(k) % n == 0) {
    const int32_t quarter = static_cast<int32_t>(4 * static_cast<int64_t>(k) / n);
    static const double cosines[4] = {1, 0, -1, 0};
    static const double sines[4] = {0, 1, 0, -1};
    cosine = cosines[quarter];
    sine = sines[quarter];
    return;
  }
  // The angle in (-180°, 180°], then the Taylor series: its terms fall below the last bit well
  // before the 40th.
  if (2 * k > n)
    k -= n;
  const double t = 6.283185307179586 * k / n;
  double c = 0;
  double s = 0;
  double term = 1;
  for (int32_t i = 0; i < 40; ++i) {
    switch (i % 4) {
    case 0:
      c += term;
      break;
    case 1:
      s += term;
      break;
    case 2:
      c -= term;
      break;
    default:
      s -= term;
      break;
    }
    term = term * t / (i + 1);
  }
  cosine = c;
  sine = s;
}

namespace {

// The turn by k / n, followed by the mirror across the vertical axis when `mirror`.
SYMMETRY_MAP Turn(int32_t k, int32_t n, bool mirror) {
  double c, s;
  TurnCosSin(k, n, c, s);
  SYMMETRY_MAP map = {c, -s, s, c, false};
  if (mirror) {
    map.Xx = -map.Xx;
    map.Xy = -map.Xy;
  }
  return map;
}

bool IsWhole(double v) { return v == 0 || v == 1 || v == -1; }

} // namespace

SYMMETRY MakeSymmetry(const SYMMETRYSTYLE &style, int32_t width, int32_t height) {
  SYMMETRY sym = {};
  // (A record that was never validated may hold any centre: one that cannot be used is the
  // picture's, and the others are taken to the nearest half pixel.)
  const auto usable = [](double v) { return v >= -SymmetryMaxCentre && v <= SymmetryMaxCentre; };
  if (style.CentreSet && usable(style.CentreX) && usable(style.CentreY)) {
    sym.CentreX2 = static_cast<int32_t>(std::floor(style.CentreX * 2 + 0.5));
    sym.CentreY2 = static_cast<int32_t>(std::floor(style.CentreY * 2 + 0.5));
  } else {
    sym.CentreX2 = width;
    sym.CentreY2 = height;
  }
  SYMMETRY_MAP *maps = sym.Maps;
  int32_t count = 0;
  maps[count++] = Turn(0, 1, false);
  switch (style.Mode) {
  case SymmetryVertical:
    maps[count++] = Turn(0, 1, true);
    break;
  case SymmetryHorizontal:
    maps[count++] = Turn(1, 2, true); // a half turn after the vertical mirror
    break;
  case SymmetryBoth:
    maps[count++] = Turn(0, 1, true);
    maps[count++] = Turn(1, 2, true);
    maps[count++] = Turn(1, 2, false);
    break;
  case SymmetryRadial: {
    const int32_t n =
        style.Copies < SymmetryMinCopies || style.Copies > SymmetryMaxCopies ? 6 : style.Copies;
    for (int32_t k = 1; k < n; ++k)
      maps[count++] = Turn(k, n, false);
    if (style.Mirror)
      for (int32_t k = 0; k < n; ++k)
        maps[count++] = Turn(k, n, true);
    break;
  }
  default:
    break;
  }
  // A map that swaps the axes carries pixel centres onto pixel centres only when the centre's
  // two coordinates are both whole or both half numbers; one that keeps them always does.
  const bool swapsWhole = (sym.CentreX2 - sym.CentreY2) % 2 == 0;
  for (int32_t i = 0; i < count; ++i) {
    SYMMETRY_MAP &m = maps[i];
    const bool whole = IsWhole(m.Xx) && IsWhole(m.Xy) && IsWhole(m.Yx) && IsWhole(m.Yy);
    m.Exact = whole && (m.Xy == 0 || swapsWhole);
  }
  sym.Count = count;
  return sym;
}

PICTURE_POINT SymmetryCentrePoint(const SYMMETRY &symmetry) {
  return {symmetry.CentreX2 * 0.5, symmetry.CentreY2 * 0.5};
}

int32_t SymmetryImagesOf(const SYMMETRY &symmetry, PICTURE_POINT point,
                         PICTURE_POINT images[SymmetryMaxImages]) {
  const PICTURE_POINT c = SymmetryCentrePoint(symmetry);
  const double dx = point.x - c.x;
  const double dy = point.y - c.y;
  for (int32_t i = 0; i < symmetry.Count; ++i) {
    const SYMMETRY_MAP &m = symmetry.Maps[i];
    images[i] = {c.x + m.Xx * dx + m.Xy * dy, c.y + m.Yx * dx + m.Yy * dy};
  }
  return symmetry.Count;
}

} // namespace app
