// The colour rules of a spray: which colour a particle paints with and how it changes with age.
//
// Each of the three tools (0 Paint, 1 Erase, 2 Blur) keeps its own colour style. Colours are
// uint32 values whose little-endian bytes are red, green, blue, alpha.
#pragma once

#include "foundation/Random.h"
#include "services/FieldTable.h"

#include <cstddef>
#include <cstdint>

namespace app {

class Registry;

// Coloring modes.
enum {
  ColoringSingle = 0,
  ColoringGradation = 1,
  ColoringCycle = 2,
  ColoringRandom = 3,
  ColoringCount = 4,
};

// The colouring modes' names by mode, as stroke scripts write them.
inline constexpr const char *ColoringNames[ColoringCount] = {"single", "gradation", "cycle",
                                                             "random"};

// 20 bytes, 4-byte aligned; the three bytes after useFore are zero wherever a record is built.
struct COLORSTYLE {
  uint32_t Colors[2];  // [0] the fore colour, [1] the back colour
  bool useFore;        // single colouring with the Paint tool uses Colors[0] (else Colors[1])
  int32_t Coloring;    // ColoringSingle .. ColoringRandom
  int32_t CycleLength; // turns of one colour cycle
};
static_assert(sizeof(COLORSTYLE) == 20, "colour block layout");

#if defined(__BYTE_ORDER__)
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__,
              "colour bytes are red, green, blue, alpha");
#endif

// The settings, one row each in exchange order: ColorFields[ColorCycleLength] is the row of
// CycleLength.
enum ColorValue : int32_t {
#define COLOR_FIELD(row, table_row) Color##row,
#include "engine/ColorFields.inc"
#undef COLOR_FIELD
  ColorValueCount
};

#define COLOR(field) offsetof(COLORSTYLE, field)
inline constexpr FIELD ColorFields[ColorValueCount] = {
#define COLOR_FIELD(row, table_row) table_row,
#include "engine/ColorFields.inc"
#undef COLOR_FIELD
};
#undef COLOR

// The default of colour j (0 fore, 1 back) as the table gives it byte by byte.
constexpr uint32_t DefaultColor(int32_t j) {
  uint32_t color = 0;
  for (int32_t k = 0; k < 4; ++k)
    color |= static_cast<uint32_t>(ColorFields[ColorColor0_0 + 4 * j + k].Default) << (8 * k);
  return color;
}
// Opaque red and opaque black.
inline constexpr uint32_t DefaultForeColor = DefaultColor(0);
inline constexpr uint32_t DefaultBackColor = DefaultColor(1);

// A record with the defaults (opaque red and black, useFore, single colouring, cycle of 6),
// every byte between fields zero.
COLORSTYLE DefaultColorStyle();

// Repairs a record: a Coloring outside 0..3 becomes single, a CycleLength below 1 becomes 1.
void ValidateColorStyle(COLORSTYLE &style);

// Loads or saves one record's values in the store's current section, without repairing: red,
// green and blue only with `components`, alpha only with `opacity`. The per-tool records and
// their settings groups are kept beside the tool table.
void ExchangeColorStyle(Registry &store, COLORSTYLE &style, bool components, bool opacity);

// The colour a particle paints with in this turn.
//   color: the colour block of the particle's settings item; life: that item's Life;
//   age: the particle's age in turns (0 when emitted); mode: the engine mode (0 Paint,
//   1 Erase, 2 Blur); sample: the colour the particle picked up from the picture (Blur only).
// Colorings outside 0..3, and cycle colouring with a CycleLength below 2, give Colors[0].
uint32_t ParticleColor(const COLORSTYLE &color, int32_t life, int32_t age, int32_t mode,
                       uint32_t sample);

// Blends the two colours channel by channel: ((32767 - t) * c0 + t * c1) / 32767, t 0..32767.
uint32_t MixColors(uint32_t c0, uint32_t c1, int32_t t);
// The per-particle colour of random colouring: MixColors of the two colours with one fresh draw
// of the generator, so the result lies on the line between them.
uint32_t MixRandomColor(const COLORSTYLE &style, RandomGenerator &random);

} // namespace app
