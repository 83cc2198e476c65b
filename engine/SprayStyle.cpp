/*
 * Builds the byte key of a spray record's per-particle part, and defaults, repairs, converts and
 * exchanges spray records by handing the SprayFields table to the shared field routines.
 */
#include "engine/SprayStyle.h"

#include <cstring>

namespace app {

namespace {

template <typename T> void Put(unsigned char *key, std::size_t offset, const T &value) {
  std::memcpy(key + offset, &value, sizeof value);
}

} // namespace

void MakeSprayStyleKey(const SPRAYSTYLE &s, unsigned char (&key)[SprayStyleKeySize]) {
  // The key starts all zero, so the bytes no field covers, padding included, match between any two
  // records with equal values.
  std::memset(key, 0, sizeof key);
  Put(key, offsetof(SPRAYSTYLE, Color) + offsetof(COLORSTYLE, Colors), s.Color.Colors);
  Put(key, offsetof(SPRAYSTYLE, Color) + offsetof(COLORSTYLE, useFore), s.Color.useFore);
  Put(key, offsetof(SPRAYSTYLE, Color) + offsetof(COLORSTYLE, Coloring), s.Color.Coloring);
  Put(key, offsetof(SPRAYSTYLE, Color) + offsetof(COLORSTYLE, CycleLength), s.Color.CycleLength);
  // The settings of the per-particle part, each copied by itself so that no padding comes in.
  for (const FIELD &row : SprayFields) {
    // Rows at or beyond the key size belong to the emission part and stay out of the key.
    if (row.Offset >= SprayStyleKeySize)
      continue;
    std::memcpy(key + row.Offset, reinterpret_cast<const unsigned char *>(&s) + row.Offset,
                FieldSize(row.Type));
  }
}

void SetDefaults(SPRAYSTYLE &s) { SetFieldDefaults(s, SprayFields); }

SPRAYSTYLE DefaultSprayStyle() {
  SPRAYSTYLE s;
  std::memset(&s, 0, sizeof s);
  SetDefaults(s);
  return s;
}

void Validate(SPRAYSTYLE &s) { RepairFields(s, SprayFields); }

void ToEngineUnits(SPRAYSTYLE &s) { FieldsToEngineUnits(s, SprayFields); }

void ExchangeSprayStyle(Registry &store, SPRAYSTYLE &s) { ExchangeFields(store, s, SprayFields); }

} // namespace app
