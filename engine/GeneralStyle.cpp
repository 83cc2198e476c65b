#include "engine/GeneralStyle.h"

#include "services/Registry.h"

#include <cstring>

namespace app {

void DeriveGeneralStyle(GENERALSTYLE &style) {
  const FieldUnit unit = GeneralFields[GeneralGravity].Unit;
  style.EngineGravityX = EngineValue(unit, style.GravityX);
  style.EngineGravityY = EngineValue(unit, style.GravityY);
}

GENERALSTYLE DefaultGeneralStyle() {
  GENERALSTYLE style;
  std::memset(&style, 0, sizeof style);
  SetFieldDefaults(style, GeneralFields);
  DeriveGeneralStyle(style);
  return style;
}

void ExchangeGeneralSettings(Registry &store, GENERALSTYLE &style) {
  store.SelectSection(nullptr);
  ExchangeFields(store, style, GeneralFields);
  if (!store.IsLoading())
    return;
  // A gravity that is not a finite number would turn every particle's position into one.
  RepairFields(style, GeneralFields);
  DeriveGeneralStyle(style);
}

} // namespace app
