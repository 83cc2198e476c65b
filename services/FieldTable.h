// Settings records described as data: one row per stored field of a record.
//
// A row names the value in the settings store (and in stroke scripts), says where the field
// lies in its record and of which type it is, and gives its default, the bounds a loaded or set
// value is brought into, the range of the slider or input box that edits it, and how a stored
// value converts into engine units. Every routine that handles "all fields" of a record (the
// defaults, the repair, the settings exchange, the engine key, the stroke script's names, the
// catalog's tags, the panels' bindings) walks the record's table instead of naming each field
// again. A control, its field and its range are read together in one row.
//
// Rows are written with the builders below, for example
//   IntField("Count", offsetof(SPRAYSTYLE, Count), 20).Tagged(7)
//       .Within(0, SprayCountMax).Limit(DisplayByOwner, 1, 50)
#pragma once

#include <cstddef>
#include <cstdint>

namespace app {

class Registry;

enum FieldType : int32_t {
  FieldInt,    // int32, exchanged with ExchangeInt
  FieldBool,   // bool, ExchangeBool
  FieldByte,   // uint8, ExchangeByte
  FieldDouble, // double, ExchangeDouble
  FieldPoint,  // two doubles x, y, ExchangePoint (stored as name + "X" and name + "Y")
};

// How a value is brought into its bounds by the record's repair.
enum FieldCheck : int32_t {
  CheckNone,  // kept as it is; a double that is not a finite number takes the default
  CheckLower, // below Lower, or not a finite number: Lower
  CheckRange, // below Lower, or not a number: Lower; above Upper: Upper
  CheckReset, // outside Lower..Upper: the default
};

// The conversion of a stored value into engine units, where lengths are measured in cells of
// 16 pixels and angle spreads in radians.
enum FieldUnit : int32_t {
  UnitNone,
  UnitCells,         // pixels (a turn) into cells: value / 16
  UnitInverseSquare, // a range in pixels into the squared reciprocal in cells: 256 / value²
  UnitInverse,       // a range in pixels into the reciprocal in cells: 16 / value
  UnitRemainder,     // the share lost each turn into the factor kept: 1 - value
  UnitRadians,       // degrees into radians
};

// How a slider shows its value (the slider control's display modes).
enum SliderDisplay : int32_t {
  DisplayNone = -1,          // no slider shows the field
  DisplayPlain = 0,          // "%.4f"
  DisplayPercent = 1,        // "%.0f%%" of value * 100
  DisplayWhole = 2,          // "%.0f"
  DisplayPixels = 3,         // "%.0f pixels"
  DisplayFractionPixels = 4, // "%.4f pixels"
  DisplayDegrees = 5,        // "%.0f degrees"
  DisplayByOwner = 6,        // the dialog draws the value text
};

// Rows exchanged only for tools that use them (see ExchangeFields).
enum : uint32_t {
  FieldColorComponent = 1, // red, green or blue of a colour
  FieldOpacity = 2,        // alpha of a colour
};

struct FIELD {
  const char *Name; // the stored value name; a point stores Name + "X" and Name + "Y"
  uint32_t Offset;  // of the field in its record
  FieldType Type;
  double Default;  // a point's x
  double DefaultY; // a point's y
  // Bounds on load and wherever the record is repaired (see FieldCheck).
  FieldCheck Check;
  double Lower;
  double Upper;
  // The range of the control that edits the field: a slider's ends, or the bounds a dialog's
  // input check uses; an upper end of 0 gives only the lower end.
  int32_t RangeLower;
  int32_t RangeUpper;
  SliderDisplay Display;
  // A panel slider whose upper end the user sets: the lowest upper end the panel accepts
  // (truncated, also the slider's lower end) and the upper end it starts with; 0 when the
  // slider has fixed ends. The user's upper end is stored under the row's Name.
  double LimitMinimum;
  double LimitDefault;
  FieldUnit Unit;
  uint32_t Flags; // FieldColorComponent, FieldOpacity
  int32_t Tag;    // the value's tag in a spray catalog entry (bools as int32 1 or 0); 0: none

  // Builders: each returns the row with one more column set.
  constexpr FIELD AtLeast(double lower) const {
    FIELD f = *this;
    f.Check = CheckLower;
    f.Lower = lower;
    return f;
  }
  constexpr FIELD Within(double lower, double upper) const {
    FIELD f = *this;
    f.Check = CheckRange;
    f.Lower = lower;
    f.Upper = upper;
    return f;
  }
  constexpr FIELD OneOf(double lower, double upper) const {
    FIELD f = Within(lower, upper);
    f.Check = CheckReset;
    return f;
  }
  constexpr FIELD Range(int32_t lower, int32_t upper, SliderDisplay display = DisplayNone) const {
    FIELD f = *this;
    f.RangeLower = lower;
    f.RangeUpper = upper;
    f.Display = display;
    return f;
  }
  constexpr FIELD Limit(SliderDisplay display, double minimum, double start) const {
    FIELD f = *this;
    f.Display = display;
    f.LimitMinimum = minimum;
    f.LimitDefault = start;
    return f;
  }
  constexpr FIELD Engine(FieldUnit unit) const {
    FIELD f = *this;
    f.Unit = unit;
    return f;
  }
  constexpr FIELD Only(uint32_t flags) const {
    FIELD f = *this;
    f.Flags = flags;
    return f;
  }
  constexpr FIELD Tagged(int32_t tag) const {
    FIELD f = *this;
    f.Tag = tag;
    return f;
  }
};

constexpr FIELD MakeField(const char *name, size_t offset, FieldType type, double value,
                          double valueY = 0) {
  FIELD f{};
  f.Name = name;
  f.Offset = static_cast<uint32_t>(offset);
  f.Type = type;
  f.Default = value;
  f.DefaultY = valueY;
  f.Check = CheckNone;
  f.Display = DisplayNone;
  f.Unit = UnitNone;
  return f;
}
constexpr FIELD IntField(const char *name, size_t offset, int32_t value) {
  return MakeField(name, offset, FieldInt, value);
}
constexpr FIELD BoolField(const char *name, size_t offset, bool value) {
  return MakeField(name, offset, FieldBool, value ? 1 : 0);
}
constexpr FIELD ByteField(const char *name, size_t offset, uint8_t value) {
  return MakeField(name, offset, FieldByte, value);
}
constexpr FIELD DoubleField(const char *name, size_t offset, double value) {
  return MakeField(name, offset, FieldDouble, value);
}
constexpr FIELD PointField(const char *name, size_t offset, double x, double y) {
  return MakeField(name, offset, FieldPoint, x, y);
}

// The bytes a field of the type takes in its record.
constexpr size_t FieldSize(FieldType type) {
  return type == FieldInt      ? sizeof(int32_t)
         : type == FieldDouble ? sizeof(double)
         : type == FieldPoint  ? 2 * sizeof(double)
                               : 1;
}

// A stored value in engine units.
inline double EngineValue(FieldUnit unit, double value) {
  switch (unit) {
  case UnitCells:
    return value * 0.0625;
  case UnitInverseSquare:
    return 256 / (value * value);
  case UnitInverse:
    return 16 / value;
  case UnitRemainder:
    return 1 - value;
  case UnitRadians:
    return value * 0.017453292519943295;
  default:
    return value;
  }
}

// The operations on a whole record, the rows given as an array. The record's bytes that no
// row covers are left alone.
void SetFieldDefaults(void *record, const FIELD *rows, size_t count);
void RepairFields(void *record, const FIELD *rows, size_t count);
// Loads or saves every row in the store's current section, in row order, each with its row's
// default; rows with a flag in `skip` are left out.
void ExchangeFields(Registry &store, void *record, const FIELD *rows, size_t count,
                    uint32_t skip = 0);
// Converts every row with a unit into engine units, in place.
void FieldsToEngineUnits(void *record, const FIELD *rows, size_t count);

template <typename R, size_t N> void SetFieldDefaults(R &record, const FIELD (&rows)[N]) {
  SetFieldDefaults(&record, rows, N);
}
template <typename R, size_t N> void RepairFields(R &record, const FIELD (&rows)[N]) {
  RepairFields(&record, rows, N);
}
template <typename R, size_t N>
void ExchangeFields(Registry &store, R &record, const FIELD (&rows)[N], uint32_t skip = 0) {
  ExchangeFields(store, &record, rows, N, skip);
}
template <typename R, size_t N> void FieldsToEngineUnits(R &record, const FIELD (&rows)[N]) {
  FieldsToEngineUnits(&record, rows, N);
}

// The value of a row's field (a point's x, or its y with `y`) as a double, and setting it from
// a double (an int32 truncated toward zero, a bool true for anything but 0, a byte to its low 8
// bits).
double GetFieldValue(const void *record, const FIELD &row, bool y = false);
void SetFieldValue(void *record, const FIELD &row, double value, bool y = false);

} // namespace app
