// The spray settings: forces, life, emission, spin and split of the particles of one tool.
//
// Stored values use pixels, turns and degrees (SpinAngle, SplitAngle1 and SplitAngle2 are in
// radians). At the start of every stroke the tool converts a working copy with ToEngineUnits,
// where lengths are measured in cells of 16 pixels.
#pragma once

#include "engine/ColorStyle.h"
#include "services/FieldTable.h"

#include <cstddef>
#include <cstdint>

namespace app {

class Registry;

// Number of tools, each with its own spray and colour style: 0 Paint, 1 Erase, 2 Blur.
enum { ToolCount = 3 };

// Velocity modes (direction sweep of emission).
enum {
  VelocityLeftSpin = 0,
  VelocityRightSpin = 1,
  VelocityWiper = 2,
  VelocityRandom = 3,
  VelocityNoSweep = 4, // admitted by validation; the tools define no sweep for it
};

struct VELOCITY {
  double x; // to the right
  double y; // downward
};

// Natural alignment; the bytes not covered by a field are zero wherever a record is built.
// The part from Color up to UseSplit is what the engine reads for every particle; the first
// SprayStyleKeySize bytes (that part and its zero tail) are the key under which the particle
// settings list shares identical engine-unit records.
struct SPRAYSTYLE {
  COLORSTYLE Color; // filled from the tool's colour style when a stroke starts
  double Repulsion;
  double RepulsionArea;
  double Gravity;
  double gravityArea;
  double Brake;
  double Viscosity;
  double ViscosityArea;
  double LimitedSpeed;
  double SpinAngle;        // radians
  double SpinAngleWiggle;  // degrees
  double SplitAngle1;      // radians
  double SplitAngle2;      // radians
  double SplitAngleWiggle; // degrees
  double SplitRate;
  int32_t Life;
  int32_t SpinStep;
  int32_t SplitMode;
  int32_t SplitStep1;
  int32_t SplitStep2;
  int32_t SplitLag;
  bool UseLimitedSpeed;
  bool UseSpin;
  bool UseSplit;
  // Used only while emitting:
  VELOCITY Velocity;
  double VelocityWiggle;
  double VelocityWidth;         // degrees
  double VelocityRotationSpeed; // degrees a turn
  double Throwing;
  int32_t VelocityMode;
  int32_t Count;
  int32_t Size;
  int32_t SplitGenerations;
};

enum { SprayStyleKeySize = 168 };
static_assert(offsetof(SPRAYSTYLE, Color) == 0 && offsetof(SPRAYSTYLE, Repulsion) == 24 &&
                  offsetof(SPRAYSTYLE, SplitRate) == 128 && offsetof(SPRAYSTYLE, Life) == 136 &&
                  offsetof(SPRAYSTYLE, SplitLag) == 156 &&
                  offsetof(SPRAYSTYLE, UseLimitedSpeed) == 160 &&
                  offsetof(SPRAYSTYLE, UseSplit) == 162,
              "per-particle part of the spray record");
static_assert(offsetof(SPRAYSTYLE, Velocity) == SprayStyleKeySize,
              "the particle settings key is the leading 168 bytes");
static_assert(sizeof(SPRAYSTYLE) == 232, "spray record layout");

// Copies the per-particle part of a record into a key: all bytes zero, then the fields from
// Color up to UseSplit one by one, so that the key's bytes depend only on the field values.
// Since the key has the record's own layout, a key copied back with memcpy over the leading
// SprayStyleKeySize bytes of a SPRAYSTYLE gives those fields again.
void MakeSprayStyleKey(const SPRAYSTYLE &style, unsigned char (&key)[SprayStyleKeySize]);

// The most particles one burst emits. A burst places its particles along the pointer's path of
// one turn, in cells that hold 32 each, so a few thousand already fill every cell a fast stroke
// crosses; and a stroke of this many a turn with the default life keeps about 100,000
// particles alive, what the engine turns in one turn of the default 40 milliseconds. A larger
// stored or set Count is lowered to this, and no panel slider may reach beyond it.
enum : int32_t { SprayCountMax = 5000 };

// The settings, one row each in exchange order: SprayFields[SprayCount] is the row of Count.
enum SprayValue : int32_t {
#define SPRAY_FIELD(row, table_row) Spray##row,
#include "engine/SprayFields.inc"
#undef SPRAY_FIELD
  SprayValueCount
};

#define SPRAY(field) offsetof(SPRAYSTYLE, field)
inline constexpr FIELD SprayFields[SprayValueCount] = {
#define SPRAY_FIELD(row, table_row) table_row,
#include "engine/SprayFields.inc"
#undef SPRAY_FIELD
};
#undef SPRAY

// Fills every field but Color with the defaults (SplitRate 0, which validation raises).
void SetDefaults(SPRAYSTYLE &style);
// A record with every byte zero, then the defaults (Color zero).
SPRAYSTYLE DefaultSprayStyle();
// Brings every field into its bounds: a value below the lower bound (or not a number) becomes
// the lower bound, one above the upper bound the upper bound; the angles and the velocity are
// never clamped but take their defaults when they are not finite numbers.
void Validate(SPRAYSTYLE &style);
// Converts a working copy into engine units (the stored records are never converted).
void ToEngineUnits(SPRAYSTYLE &style);

// Loads or saves one record's values in the store's current section, without validating. The
// per-tool records and their settings groups are kept beside the tool table.
void ExchangeSprayStyle(Registry &store, SPRAYSTYLE &style);

} // namespace app
