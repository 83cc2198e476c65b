/*
 * Handles settings records generically by walking their FIELD rows. It reaches each field through
 * its byte offset with memcpy, so the record's type and alignment never matter. A point is two
 * consecutive doubles, x then y, and OffsetOf finds y. Defaults, repair, the store exchange and
 * the engine conversion all read a field, change the value by the row's columns, and write it back
 * in place.
 */
#include "services/FieldTable.h"

#include "services/Registry.h"

#include <cmath>
#include <cstring>

namespace app {

namespace {

// memcpy lets a field at any offset be read without a typed pointer into the record.
template <typename T> T Read(const void *record, size_t offset) {
  T value;
  std::memcpy(&value, static_cast<const unsigned char *>(record) + offset, sizeof value);
  return value;
}

template <typename T> void Write(void *record, size_t offset, const T &value) {
  std::memcpy(static_cast<unsigned char *>(record) + offset, &value, sizeof value);
}

// The offset of a point's y, or of any other field.
size_t OffsetOf(const FIELD &row, bool y) { return row.Offset + (y ? sizeof(double) : 0); }

// The tests are written as !(value >= Lower) because NaN fails every comparison and so takes
// Lower. With Within(0, 50): NaN becomes 0, -3 becomes 0, 70 becomes 50, and +inf becomes 50.
// Under CheckReset, NaN fails both tests and takes the fallback.
void RepairDouble(double &value, const FIELD &row, double fallback) {
  switch (row.Check) {
  case CheckLower:
    // Without an upper bound an infinity is as useless to the engine as a value that is not a
    // number.
    if (!(value >= row.Lower) || std::isinf(value))
      value = row.Lower;
    break;
  case CheckRange:
    if (!(value >= row.Lower))
      value = row.Lower;
    else if (value > row.Upper)
      value = row.Upper;
    break;
  case CheckReset:
    if (!(value >= row.Lower && value <= row.Upper))
      value = fallback;
    break;
  default:
    // Fields that are never clamped still must be numbers.
    if (!std::isfinite(value))
      value = fallback;
    break;
  }
}

// The double bounds are truncated to int32. An int has no NaN, so plain comparisons are enough,
// and CheckReset takes the row's Default truncated.
void RepairInt(int32_t &value, const FIELD &row) {
  const int32_t lower = static_cast<int32_t>(row.Lower);
  const int32_t upper = static_cast<int32_t>(row.Upper);
  switch (row.Check) {
  case CheckLower:
    if (value < lower)
      value = lower;
    break;
  case CheckRange:
    if (value < lower)
      value = lower;
    else if (value > upper)
      value = upper;
    break;
  case CheckReset:
    if (value < lower || value > upper)
      value = static_cast<int32_t>(row.Default);
    break;
  default:
    break;
  }
}

} // namespace

// FieldDouble falls to the default case. A bool reads as exactly 1 or 0.
double GetFieldValue(const void *record, const FIELD &row, bool y) {
  switch (row.Type) {
  case FieldInt:
    return Read<int32_t>(record, row.Offset);
  case FieldBool:
    return Read<bool>(record, row.Offset) ? 1 : 0;
  case FieldByte:
    return Read<uint8_t>(record, row.Offset);
  case FieldPoint:
    return Read<double>(record, OffsetOf(row, y));
  default:
    return Read<double>(record, row.Offset);
  }
}

// A byte keeps only the low 8 bits of the truncated value: 300 gives 44, and -1 gives 255.
void SetFieldValue(void *record, const FIELD &row, double value, bool y) {
  switch (row.Type) {
  case FieldInt:
    Write(record, row.Offset, static_cast<int32_t>(value));
    break;
  case FieldBool:
    Write(record, row.Offset, value != 0);
    break;
  case FieldByte:
    Write(record, row.Offset, static_cast<uint8_t>(static_cast<int32_t>(value) & 0xFF));
    break;
  case FieldPoint:
    Write(record, OffsetOf(row, y), value);
    break;
  default:
    Write(record, row.Offset, value);
    break;
  }
}

// A point needs two calls: x from Default, then y from DefaultY.
void SetFieldDefaults(void *record, const FIELD *rows, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    SetFieldValue(record, rows[i], rows[i].Default);
    if (rows[i].Type == FieldPoint)
      SetFieldValue(record, rows[i], rows[i].DefaultY, true);
  }
}

// A point's x and y are checked against the same bounds, but each falls back to its own default.
void RepairFields(void *record, const FIELD *rows, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const FIELD &row = rows[i];
    switch (row.Type) {
    case FieldInt: {
      int32_t value = Read<int32_t>(record, row.Offset);
      RepairInt(value, row);
      Write(record, row.Offset, value);
      break;
    }
    case FieldDouble: {
      double value = Read<double>(record, row.Offset);
      RepairDouble(value, row, row.Default);
      Write(record, row.Offset, value);
      break;
    }
    case FieldPoint: {
      double x = Read<double>(record, OffsetOf(row, false));
      double y = Read<double>(record, OffsetOf(row, true));
      RepairDouble(x, row, row.Default);
      RepairDouble(y, row, row.DefaultY);
      Write(record, OffsetOf(row, false), x);
      Write(record, OffsetOf(row, true), y);
      break;
    }
    default: // flags and bytes hold any value
      break;
    }
  }
}

// A row is left out when any of its flags is in skip. For example, skip = FieldOpacity passes over
// the alpha rows. The value the store leaves in the variable is written back, so this one walk
// serves both loading and saving.
void ExchangeFields(Registry &store, void *record, const FIELD *rows, size_t count, uint32_t skip) {
  for (size_t i = 0; i < count; ++i) {
    const FIELD &row = rows[i];
    if ((row.Flags & skip) != 0)
      continue;
    switch (row.Type) {
    case FieldInt: {
      int32_t value = Read<int32_t>(record, row.Offset);
      store.ExchangeInt(row.Name, value, static_cast<int32_t>(row.Default));
      Write(record, row.Offset, value);
      break;
    }
    case FieldBool: {
      bool value = Read<bool>(record, row.Offset);
      store.ExchangeBool(row.Name, value, row.Default != 0);
      Write(record, row.Offset, value);
      break;
    }
    case FieldByte: {
      uint8_t value = Read<uint8_t>(record, row.Offset);
      store.ExchangeByte(row.Name, value, static_cast<uint8_t>(row.Default));
      Write(record, row.Offset, value);
      break;
    }
    case FieldPoint: {
      DPOINT value{Read<double>(record, OffsetOf(row, false)),
                   Read<double>(record, OffsetOf(row, true))};
      store.ExchangePoint(row.Name, value, DPOINT{row.Default, row.DefaultY});
      Write(record, OffsetOf(row, false), value.x);
      Write(record, OffsetOf(row, true), value.y);
      break;
    }
    default: {
      double value = Read<double>(record, row.Offset);
      store.ExchangeDouble(row.Name, value, row.Default);
      Write(record, row.Offset, value);
      break;
    }
    }
  }
}

// The conversion is done in place, so a record must go through it only once. UnitCells turns 32
// into 2, and UnitInverse turns 8 into 2. On an int field the result is truncated: UnitCells turns
// 20 into 1.25, which is stored as 1.
void FieldsToEngineUnits(void *record, const FIELD *rows, size_t count) {
  for (size_t i = 0; i < count; ++i) {
    const FIELD &row = rows[i];
    if (row.Unit == UnitNone)
      continue;
    SetFieldValue(record, row, EngineValue(row.Unit, GetFieldValue(record, row)));
    if (row.Type == FieldPoint)
      SetFieldValue(record, row, EngineValue(row.Unit, GetFieldValue(record, row, true)), true);
  }
}

} // namespace app
