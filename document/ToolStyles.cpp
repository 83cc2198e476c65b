// The per-tool spray and colour records, one of each for Paint, Erase and Blur.
#include "document/ToolStyles.h"

#include "document/Tools.h"
#include "services/Registry.h"

#include <cstdio>
#include <stdexcept>

namespace app {

namespace {

struct TOOL_STYLES {
  SPRAYSTYLE Spray[ToolCount];
  COLORSTYLE Color[ToolCount];
};

TOOL_STYLES MakeToolStyles() {
  TOOL_STYLES styles;
  for (int32_t i = 0; i < ToolCount; ++i) {
    styles.Spray[i] = DefaultSprayStyle();
    styles.Color[i] = DefaultColorStyle();
  }
  return styles;
}

TOOL_STYLES Styles = MakeToolStyles();

// A tool index 0..2, or -1 for the current tool; anything else would reach past the records.
int32_t ResolveTool(int32_t tool) {
  if (tool == -1)
    tool = GetCurrentTool();
  if (tool < 0 || tool >= ToolCount)
    throw std::out_of_range("tool index");
  return tool;
}

// Selects the section "<tool name>\<group>".
void SelectToolSection(Registry &store, int32_t tool, const char *group) {
  char section[64];
  std::snprintf(section, sizeof section, "%s\\%s", GetToolInfo(tool).Name, group);
  store.SelectSection(section);
}

} // namespace

const SPRAYSTYLE &GetSprayStyle(int32_t tool) { return Styles.Spray[ResolveTool(tool)]; }

SPRAYSTYLE CopySprayStyle(int32_t tool) { return Styles.Spray[ResolveTool(tool)]; }

void SetSprayStyle(const SPRAYSTYLE &style, int32_t tool) {
  SPRAYSTYLE &stored = Styles.Spray[ResolveTool(tool)];
  stored = style;
  Validate(stored);
}

const COLORSTYLE &GetColorStyle(int32_t tool) { return Styles.Color[ResolveTool(tool)]; }

COLORSTYLE CopyColorStyle(int32_t tool) { return Styles.Color[ResolveTool(tool)]; }

void SetColorStyle(const COLORSTYLE &style, int32_t tool) {
  COLORSTYLE &stored = Styles.Color[ResolveTool(tool)];
  stored = style;
  ValidateColorStyle(stored);
}

void ExchangeSpraySettings(Registry &store) {
  for (int32_t tool = 0; tool < ToolCount; ++tool) {
    if (!GetToolInfo(tool).HasSprayStyle)
      continue;
    SelectToolSection(store, tool, "Spray");
    ExchangeSprayStyle(store, Styles.Spray[tool]);
    if (store.IsLoading())
      Validate(Styles.Spray[tool]);
  }
}

void ExchangeColorSettings(Registry &store) {
  for (int32_t tool = 0; tool < ToolCount; ++tool) {
    SelectToolSection(store, tool, "Color");
    const TOOL_INFO &info = GetToolInfo(tool);
    ExchangeColorStyle(store, Styles.Color[tool], info.UsesColorComponents, info.UsesOpacity);
    // The colour panel and the engine know only colorings 0..3 and cycles of a turn or more.
    if (store.IsLoading())
      ValidateColorStyle(Styles.Color[tool]);
  }
}

} // namespace app
