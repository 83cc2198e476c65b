/*
 * Chooses the colour a particle paints with from its settings item's colour style. Depending on
 * the colouring, it takes the fore or back colour or interpolates between them by age. In Blur
 * mode it then swaps in the sampled picture colour under a scaled alpha. Defaults, repair and
 * store exchange go through the ColorFields table, and random colouring mixes the two colours with
 * one generator draw.
 */
#include "engine/ColorStyle.h"

#include "foundation/Random.h"

#include <cstring>

namespace app {

namespace {

uint32_t Channel(uint32_t color, int k) { return (color >> (8 * k)) & 0xFFu; }

// ((w - a) * c0 + a * c1) / w per channel, 0 <= a <= w, w > 0. 64-bit, since the weights come
// from settings without an upper bound (Life, CycleLength).
uint32_t Interpolate(uint32_t c0, uint32_t c1, int64_t a, int64_t w) {
  uint32_t result = 0;
  for (int k = 0; k < 4; ++k) {
    // Example: channels 0 and 255, a = 1, w = 4 give (3 * 0 + 1 * 255) / 4 = 63; with a <= w the
    // result stays in 0..255.
    int64_t v = ((w - a) * Channel(c0, k) + a * Channel(c1, k)) / w;
    result |= static_cast<uint32_t>(v) << (8 * k);
  }
  return result;
}

} // namespace

COLORSTYLE DefaultColorStyle() {
  COLORSTYLE style;
  std::memset(&style, 0, sizeof style);
  SetFieldDefaults(style, ColorFields);
  return style;
}

void ValidateColorStyle(COLORSTYLE &style) { RepairFields(style, ColorFields); }

void ExchangeColorStyle(Registry &store, COLORSTYLE &style, bool components, bool opacity) {
  // Each disabled group adds its flag to the skip mask handed to ExchangeFields.
  const uint32_t skip =
      (components ? 0u : uint32_t{FieldColorComponent}) | (opacity ? 0u : uint32_t{FieldOpacity});
  ExchangeFields(store, style, ColorFields, skip);
}

uint32_t ParticleColor(const COLORSTYLE &color, int32_t life, int32_t age, int32_t mode,
                       uint32_t sample) {
  uint32_t c0 = color.Colors[0];
  uint32_t c1 = color.Colors[1];
  uint32_t result = c0;
  switch (color.Coloring) {
  case ColoringSingle:
    // Only Paint with useFore false takes the back colour.
    result = (mode != 0 || color.useFore) ? c0 : c1;
    break;
  case ColoringGradation:
    if (life <= 0)
      result = c0;
    else if (age >= life)
      result = c1;
    else
      result = Interpolate(c0, c1, age, life);
    break;
  case ColoringCycle: {
    int64_t n = color.CycleLength;
    // With n = 6, h = 3, ages 0..5 give a = 0, 1, 2, 3, 2, 1: towards the back colour at half a
    // cycle and back.
    int64_t h = n / 2;
    if (h <= 0)
      break; // no half period: the fore colour
    int64_t a = static_cast<int64_t>(age) % n;
    // The remainder keeps the sign of a negative age; this brings it into 0..n-1.
    if (a < 0)
      a += n;
    if (a > h)
      a = n - a;
    result = Interpolate(c0, c1, a, h);
    break;
  }
  default: // random colouring carries each particle's own colour in Colors[0]
    break;
  }
  if (mode == 2) {
    uint32_t alpha = result >> 24;
    uint32_t picked = sample >> 24;
    // With alpha 255 and picked 200: 200 * 256 >> 8 = 200; alpha 0 stays 0.
    uint32_t newAlpha = alpha > 0 ? (picked * (alpha + 1)) >> 8 : 0;
    result = (sample & 0x00FFFFFFu) | (newAlpha << 24);
  }
  return result;
}

uint32_t MixColors(uint32_t c0, uint32_t c1, int32_t t) {
  if (t < 0)
    t = 0;
  if (t > RandomMax)
    t = RandomMax;
  uint32_t result = 0;
  uint32_t u = static_cast<uint32_t>(t);
  for (int k = 0; k < 4; ++k) {
    // t = 0 gives c0 exactly and t = 32767 gives c1 exactly.
    uint32_t v = ((32767u - u) * Channel(c0, k) + u * Channel(c1, k)) / 32767u;
    result |= v << (8 * k);
  }
  return result;
}

uint32_t MixRandomColor(const COLORSTYLE &style, RandomGenerator &random) {
  return MixColors(style.Colors[0], style.Colors[1], random.Next());
}

} // namespace app
