/*
 * Maps tool indices to the fixed tool table, to names and to new tool objects, and loads or saves
 * the current tool's name in the store. GetToolInfo and MakeTool check the index first, so an
 * index outside 0..2 throws std::out_of_range before the table is read. ToolBase's virtuals
 * default to an idle tool that ignores events. ToolCanceler compares the count of uncaught
 * exceptions at construction and destruction to tell unwinding from a normal return.
 */
#include "document/Tools.h"

#include "foundation/Exception.h"
#include "services/Registry.h"
#include "services/String.h"

#include <cstring>
#include <exception>
#include <stdexcept>

namespace app {

namespace {

// Rows in tool index order, so a row's position is the index FindToolByName returns.
const TOOL_INFO ToolTable[ToolCount] = {
    {"Paint", true, true, true},
    {"Erase", false, true, true},
    {"Blur", false, true, true},
};

void CheckToolIndex(int32_t tool) {
  if (tool < 0 || tool >= ToolCount)
    throw std::out_of_range("tool index");
}

} // namespace

const TOOL_INFO &GetToolInfo(int32_t tool) {
  CheckToolIndex(tool);
  return ToolTable[tool];
}

int32_t FindToolByName(const char *name) {
  if (name == nullptr)
    return -1;
  for (int32_t i = 0; i < ToolCount; ++i) {
    if (std::strcmp(ToolTable[i].Name, name) == 0)
      return i;
  }
  return -1;
}

std::unique_ptr<ToolBase> MakeTool(int32_t tool) {
  CheckToolIndex(tool);
  switch (tool) {
  case ToolIndexErase:
    return std::make_unique<ToolErase>();
  case ToolIndexBlur:
    return std::make_unique<ToolBlur>();
  default:
    return std::make_unique<ToolPaint>();
  }
}

void ExchangeToolSetting(Registry &store, int32_t &tool) {
  store.SelectSection(nullptr);
  // An out-of-range tool throws here, before the store is read or written.
  const char *current = GetToolInfo(tool).Name;
  String name(current);
  store.ExchangeString("Tool", name, current);
  if (store.IsLoading()) {
    const int32_t loaded = FindToolByName(name.GetText());
    // A name matching no row (-1) selects Paint.
    tool = loaded >= 0 ? loaded : ToolIndexPaint;
  }
}

ToolBase::~ToolBase() = default;

bool ToolBase::IsCapturing() const { return false; }

bool ToolBase::IsBusy() const { return false; }

void ToolBase::OnEvent(TOOL_EVENT &) {}

ToolCanceler::ToolCanceler(ToolBase &tool, TOOL_EVENT &event)
    : Tool(tool), Event(event), Uncaught(std::uncaught_exceptions()) {}

ToolCanceler::~ToolCanceler() {
  // A larger count means an exception started after construction and is unwinding past the guard:
  // 0 then, 1 now, so the cancel is sent.
  if (std::uncaught_exceptions() <= Uncaught)
    return; // the event was handled normally
  Event.EventCode = ToolEventCancel;
  try {
    // Swallowed because throwing from a destructor during unwinding would terminate the program.
    Tool.OnEvent(Event);
  } catch (...) {
    // The first failure is the one the caller hears about.
  }
}

} // namespace app
