#include "engine/GeneralStyle.h"

#include "services/Registry.h"

#include <cstring>

namespace app {

namespace {

GENERALSTYLE TheGeneralStyle = DefaultGeneralStyle();

void Derive(GENERALSTYLE &style) {
  const FieldUnit unit = GeneralFields[GeneralGravity].Unit;
  style.EngineGravityX = EngineValue(unit, style.GravityX);
  style.EngineGravityY = EngineValue(unit, style.GravityY);
}

} // namespace

GENERALSTYLE DefaultGeneralStyle() {
  GENERALSTYLE style;
  std::memset(&style, 0, sizeof style);
  SetFieldDefaults(style, GeneralFields);
  Derive(style);
  return style;
}

const GENERALSTYLE &GetGeneralStyle(GENERALSTYLE *copy) {
  if (copy)
    *copy = TheGeneralStyle;
  return TheGeneralStyle;
}

void SetGeneralStyle(const GENERALSTYLE &style) {
  TheGeneralStyle = style;
  Derive(TheGeneralStyle);
}

void ExchangeGeneralSettings(Registry &store) {
  store.SelectSection(nullptr);
  ExchangeFields(store, TheGeneralStyle, GeneralFields);
  if (!store.IsLoading())
    return;
  // A gravity that is not a finite number would turn every particle's position into one.
  RepairFields(TheGeneralStyle, GeneralFields);
  Derive(TheGeneralStyle);
}

} // namespace app
