// The exchange of the per-tool spray and colour records.
#include "document/ToolStyles.h"

#include "document/Tools.h"
#include "services/Registry.h"

#include <cstdio>

namespace app {

namespace {

// Selects the section "<tool name>\<group>".
void SelectToolSection(Registry &store, int32_t tool, const char *group) {
  char section[64];
  std::snprintf(section, sizeof section, "%s\\%s", GetToolInfo(tool).Name, group);
  store.SelectSection(section);
}

} // namespace

void ExchangeSpraySettings(Registry &store, SPRAYSTYLE (&sprays)[ToolCount]) {
  for (int32_t tool = 0; tool < ToolCount; ++tool) {
    if (!GetToolInfo(tool).HasSprayStyle)
      continue;
    SelectToolSection(store, tool, "Spray");
    ExchangeSprayStyle(store, sprays[tool]);
    if (store.IsLoading())
      Validate(sprays[tool]);
  }
}

void ExchangePenSettings(Registry &store, PENSTYLE (&pens)[ToolCount]) {
  for (int32_t tool = 0; tool < ToolCount; ++tool) {
    SelectToolSection(store, tool, "Pen");
    ExchangePenStyle(store, pens[tool]);
  }
}

void ExchangeColorSettings(Registry &store, COLORSTYLE (&colors)[ToolCount]) {
  for (int32_t tool = 0; tool < ToolCount; ++tool) {
    SelectToolSection(store, tool, "Color");
    const TOOL_INFO &info = GetToolInfo(tool);
    ExchangeColorStyle(store, colors[tool], info.UsesColorComponents, info.UsesOpacity);
    // The colour panel and the engine know only colorings 0..3 and cycles of a turn or more.
    if (store.IsLoading())
      ValidateColorStyle(colors[tool]);
  }
}

} // namespace app
