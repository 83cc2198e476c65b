/*
 * Holds one session's settings records, with spray, colour and pen records kept per tool index and
 * one options, general and symmetry record shared by all tools. Each setter stores the caller's
 * record, repairs or derives fields in the stored copy, and only then tells the listeners, so they
 * always read the final values. The current tool index and its tool object are kept in step: every
 * path that changes the index also makes a new object. Tool events reach the current object with
 * pointers to the current tool's stored records.
 */
#include "document/Session.h"

#include "document/ToolStyles.h"
#include "engine/Core.h"
#include "foundation/Exception.h"
#include "services/Registry.h"

#include <algorithm>
#include <stdexcept>
#include <vector>

namespace app {

struct SessionMember {
  OPTIONS Options = DefaultOptions();
  GENERALSTYLE General = DefaultGeneralStyle();
  SYMMETRYSTYLE Symmetry = DefaultSymmetryStyle();
  // Default-constructed here; the constructor fills every tool's entry with the defaults.
  SPRAYSTYLE Spray[ToolCount];
  COLORSTYLE Color[ToolCount];
  PENSTYLE Pen[ToolCount];
  int32_t Tool = ToolIndexPaint;
  // Made for the same tool as Tool above, so the index and the object agree from the start.
  std::unique_ptr<ToolBase> ToolObject = MakeTool(ToolIndexPaint);
  uint32_t Seed = 1;
  std::vector<SessionListener *> Listeners;
};

SessionListener::~SessionListener() = default;

Session::Session() : Member(std::make_unique<SessionMember>()) {
  for (int32_t i = 0; i < ToolCount; ++i) {
    Member->Spray[i] = DefaultSprayStyle();
    Member->Color[i] = DefaultColorStyle();
    Member->Pen[i] = DefaultPenStyle();
  }
}

Session::~Session() = default;

namespace {

// A tool index 0..2, or -1 for the current tool; anything else would reach past the records.
int32_t Resolve(const SessionMember &m, int32_t tool) {
  // Example: with Tool 2, an index of -1 resolves to 2, while 3 or -2 throws.
  if (tool == ToolIndexCurrent)
    tool = m.Tool;
  if (tool < 0 || tool >= ToolCount)
    throw std::out_of_range("tool index");
  return tool;
}

} // namespace

const OPTIONS &Session::Options() const { return Member->Options; }

void Session::SetOptions(const OPTIONS &options) {
  Member->Options = options;
  Tell(SessionChangeOptions, -1);
}

const GENERALSTYLE &Session::General() const { return Member->General; }

void Session::SetGeneral(const GENERALSTYLE &style) {
  Member->General = style;
  DeriveGeneralStyle(Member->General);
  Tell(SessionChangeGeneral, -1);
}

const SYMMETRYSTYLE &Session::Symmetry() const { return Member->Symmetry; }

void Session::SetSymmetry(const SYMMETRYSTYLE &style) {
  Member->Symmetry = style;
  ValidateSymmetryStyle(Member->Symmetry);
  Tell(SessionChangeSymmetry, -1);
}

const SPRAYSTYLE &Session::Spray(int32_t tool) const {
  return Member->Spray[Resolve(*Member, tool)];
}

void Session::SetSpray(const SPRAYSTYLE &style, int32_t tool) {
  tool = Resolve(*Member, tool);
  SPRAYSTYLE &stored = Member->Spray[tool];
  stored = style;
  Validate(stored);
  Tell(SessionChangeSpray, tool);
}

const COLORSTYLE &Session::Color(int32_t tool) const {
  return Member->Color[Resolve(*Member, tool)];
}

void Session::SetColor(const COLORSTYLE &style, int32_t tool) {
  tool = Resolve(*Member, tool);
  COLORSTYLE &stored = Member->Color[tool];
  stored = style;
  ValidateColorStyle(stored);
  Tell(SessionChangeColor, tool);
}

const PENSTYLE &Session::Pen(int32_t tool) const { return Member->Pen[Resolve(*Member, tool)]; }

void Session::SetPen(const PENSTYLE &style, int32_t tool) {
  tool = Resolve(*Member, tool);
  PENSTYLE &stored = Member->Pen[tool];
  stored = style;
  ValidatePenStyle(stored);
  Tell(SessionChangePen, tool);
}

int32_t Session::Tool() const { return Member->Tool; }

const TOOL_INFO &Session::ToolInfo(int32_t tool) const {
  return GetToolInfo(Resolve(*Member, tool));
}

void Session::SelectTool(int32_t tool) {
  SessionMember &m = *Member;
  if (tool < 0 || tool >= ToolCount)
    throw std::out_of_range("tool index");
  // Checked before a new object is made, so a busy tool is never replaced and nothing changes.
  if (m.ToolObject->IsBusy())
    throw Exception(ErrorToolBusy);
  // The new object is made before the old one goes, so that a failure keeps a current tool.
  std::unique_ptr<ToolBase> next = MakeTool(tool);
  m.ToolObject = std::move(next);
  m.Tool = tool;
  Tell(SessionChangeTool, tool);
}

void Session::SwitchTool(int32_t tool, Core *engine) {
  // The index is checked first, so a bad index cancels no stroke.
  if (tool < 0 || tool >= ToolCount)
    throw std::out_of_range("tool index");
  if (engine != nullptr) {
    TOOL_EVENT cancel = {{0, 0}, nullptr, engine, ToolEventCancel, 0, nullptr, nullptr};
    DispatchToolEvent(cancel);
  }
  // If the cancelled tool still reports busy, this throws and the engine's mode is left unchanged.
  SelectTool(tool);
  if (engine != nullptr)
    engine->SetMode(tool);
}

void Session::DispatchToolEvent(TOOL_EVENT &event) {
  SessionMember &m = *Member;
  // The pointers refer to the stored records, so the tool sees the settings as validated, not a
  // copy.
  event.Spray = &m.Spray[m.Tool];
  event.Color = &m.Color[m.Tool];
  event.Pen = &m.Pen[m.Tool];
  ToolBase &tool = *m.ToolObject;
  ToolCanceler canceler(tool, event);
  tool.OnEvent(event);
}

bool Session::IsToolCapturing() const { return Member->ToolObject->IsCapturing(); }

bool Session::IsToolBusy() const { return Member->ToolObject->IsBusy(); }

uint32_t Session::Seed() const { return Member->Seed; }

void Session::SetSeed(uint32_t seed) { Member->Seed = seed; }

void Session::Exchange(Registry &store) {
  SessionMember &m = *Member;
  ExchangeOptionSettings(store, m.Options);
  ExchangeSpraySettings(store, m.Spray);
  ExchangePenSettings(store, m.Pen);
  const int32_t before = m.Tool;
  ExchangeToolSetting(store, m.Tool);
  // The object is remade only when loading changed the index, so the current object survives a
  // load or a save that keeps the same tool.
  if (m.Tool != before)
    m.ToolObject = MakeTool(m.Tool);
  ExchangeColorSettings(store, m.Color);
  ExchangeGeneralSettings(store, m.General);
  ExchangeSymmetrySettings(store, m.Symmetry);
}

void Session::NotePictureAction(int32_t kind) {
  // Relies on Undo through Erase being the consecutive values 6..9; Pen (10) and the other kinds
  // are rejected.
  if (kind < SessionChangeUndo || kind > SessionChangeErase)
    throw std::out_of_range("picture action");
  Tell(kind, -1);
}

void Session::AddListener(SessionListener *listener) { Member->Listeners.push_back(listener); }

// Removes only the first match, so a listener added twice must be removed twice.
void Session::RemoveListener(SessionListener *listener) {
  std::vector<SessionListener *> &listeners = Member->Listeners;
  const auto found = std::find(listeners.begin(), listeners.end(), listener);
  if (found != listeners.end())
    listeners.erase(found);
}

void Session::Tell(int32_t kind, int32_t tool) {
  const SESSION_CHANGE change = {kind, tool};
  // A copy, so that a listener removed while others are told cannot upset the walk.
  const std::vector<SessionListener *> listeners = Member->Listeners;
  for (SessionListener *listener : listeners)
    listener->OnSessionChange(*this, change);
}

} // namespace app
