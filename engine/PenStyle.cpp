/*
 * Turns a pen's pressure into one of PressureFull + 1 levels and scales a spray record's Count,
 * Size and fore-colour alpha by a factor that runs linearly from the floor percent at level 0 to
 * exactly 1 at full pressure. The pen record itself is defaulted, repaired and exchanged through
 * the PenFields table.
 */
#include "engine/PenStyle.h"

#include "services/Registry.h"

#include <cmath>
#include <cstring>

namespace app {

PENSTYLE DefaultPenStyle() {
  PENSTYLE style;
  std::memset(&style, 0, sizeof style);
  SetFieldDefaults(style, PenFields);
  return style;
}

void ValidatePenStyle(PENSTYLE &style) { RepairFields(style, PenFields); }

void ExchangePenStyle(Registry &store, PENSTYLE &style) {
  ExchangeFields(store, style, PenFields);
  if (store.IsLoading())
    ValidatePenStyle(style);
}

int32_t QuantisePressure(double pressure) {
  if (!(pressure < 1)) // also a pressure that is not a number
    return PressureFull;
  if (pressure <= 0)
    return 0;
  // Between 0 and 1 the pressure is rounded to the nearest level: 0.5 gives lround(31.5) = 32.
  return static_cast<int32_t>(std::lround(pressure * PressureFull));
}

double PressureFactor(int32_t floor, int32_t level) {
  if (level >= PressureFull)
    return 1;
  const double f = floor / 100.0;
  // With floor 10 at level 32 the factor is 0.1 + 0.9 * 32 / 63, about 0.557; at level 0 it is the
  // floor itself.
  return f + (1 - f) * level / PressureFull;
}

bool PressureIsNeutral(const PENSTYLE &style, int32_t level) {
  return level >= PressureFull || (!style.UseCount && !style.UseSize && !style.UseOpacity);
}

namespace {

int32_t Scaled(int32_t value, int32_t floor, int32_t level) {
  return static_cast<int32_t>(std::lround(value * PressureFactor(floor, level)));
}

} // namespace

uint32_t ScaleOpacity(uint32_t color, const PENSTYLE &style, int32_t level) {
  if (!style.UseOpacity || level >= PressureFull)
    return color;
  // The alpha is the top byte; with a floor within 0..100 and a level below full, the factor is at
  // most 1, so the scaled alpha fits the byte again.
  const int32_t alpha = Scaled(static_cast<int32_t>(color >> 24), style.OpacityFloor, level);
  return (color & 0x00FFFFFFu) | static_cast<uint32_t>(alpha) << 24;
}

SPRAYSTYLE ApplyPressure(const SPRAYSTYLE &settings, const PENSTYLE &style, int32_t level) {
  SPRAYSTYLE s = settings;
  if (PressureIsNeutral(style, level))
    return s;
  if (style.UseCount)
    s.Count = Scaled(s.Count, style.CountFloor, level);
  if (style.UseSize)
    s.Size = Scaled(s.Size, style.SizeFloor, level);
  s.Color.Colors[0] = ScaleOpacity(s.Color.Colors[0], style, level);
  return s;
}

} // namespace app
