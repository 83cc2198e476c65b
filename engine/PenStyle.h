// The pen settings of one tool: how a pen's pressure scales the particles emitted per turn,
// their spread (Size) and the fore colour's opacity.
//
// Pressure runs from 0 (the pen barely touches) to 1 (full, also a mouse's). It is quantised
// to PressureLevels levels, so that a stroke registers at most that many settings records in
// the engine. A switched-on value is, at level L of the top level T, floor% + (100% - floor%)
// * L / T of the setting; at the top level every value is the setting itself, exactly, so a
// mouse stroke paints as it always has.
#pragma once

#include "engine/SprayStyle.h"
#include "services/FieldTable.h"

#include <cstddef>
#include <cstdint>

namespace app {

class Registry;

struct PENSTYLE {
  int32_t CountFloor;   // percent, 0..100
  int32_t SizeFloor;    // percent, 0..100
  int32_t OpacityFloor; // percent, 0..100
  bool UseCount;        // pressure scales the particles emitted per turn
  bool UseSize;         // pressure scales Size
  bool UseOpacity;      // pressure scales the fore colour's opacity
};

enum PenValue : int32_t {
#define PEN_FIELD(row, table_row) Pen##row,
#include "engine/PenFields.inc"
#undef PEN_FIELD
  PenValueCount
};

#define PEN(field) offsetof(PENSTYLE, field)
inline constexpr FIELD PenFields[PenValueCount] = {
#define PEN_FIELD(row, table_row) table_row,
#include "engine/PenFields.inc"
#undef PEN_FIELD
};
#undef PEN

enum : int32_t {
  PressureLevels = 64,
  PressureFull = PressureLevels - 1, // the level of full pressure
};

// Every byte zero, then the defaults: Count and Size on with a floor of 10 %, opacity off.
PENSTYLE DefaultPenStyle();
// Brings the floors into 0..100.
void ValidatePenStyle(PENSTYLE &style);
// Loads or saves one record in the store's current section; loading repairs it.
void ExchangePenStyle(Registry &store, PENSTYLE &style);

// The level 0..PressureFull of a pressure; below 0 is 0, above 1 (or not a number) full.
int32_t QuantisePressure(double pressure);
// The share of a setting a switched-on value keeps at the level with the floor (percent).
double PressureFactor(int32_t floor, int32_t level);
// True when the level changes nothing under the style: full pressure, or every switch off.
bool PressureIsNeutral(const PENSTYLE &style, int32_t level);
// The spray record (in engine units, colour block filled) as the pressure level paints it:
// Count, Size and the fore colour's alpha scaled by the switched-on factors, rounded to the
// nearest whole value.
SPRAYSTYLE ApplyPressure(const SPRAYSTYLE &settings, const PENSTYLE &style, int32_t level);
// The colour with its alpha scaled as ApplyPressure scales the fore colour's.
uint32_t ScaleOpacity(uint32_t color, const PENSTYLE &style, int32_t level);

} // namespace app
