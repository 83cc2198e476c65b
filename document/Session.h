// One painting session: the settings records, the current tool and the seed of the painting's
// engine, and the listeners that hear every change.
//
// The run makes one session at start-up and loads it from the settings store; the document,
// the view, the panels, the dialogs and the stroke runner are handed the session and read and
// write the records only through it. Every change goes through one of its setters (or, for the
// picture actions Undo, Redo, Clear and Erase particles, through NotePictureAction), which
// tells each listener once, in the order they were added. Nothing else keeps these records, so
// two sessions (a painting and a preview, say) never see each other's settings.
#pragma once

#include "document/Tools.h"
#include "engine/ColorStyle.h"
#include "engine/GeneralStyle.h"
#include "engine/PenStyle.h"
#include "engine/SprayStyle.h"
#include "engine/SymmetryStyle.h"
#include "services/Options.h"

#include <cstdint>
#include <memory>

namespace app {

class Core;
class Registry;
class Session;

// What a change touched.
enum SessionChangeKind : int32_t {
  SessionChangeOptions = 1,
  SessionChangeGeneral = 2,
  SessionChangeSpray = 3,     // one tool's spray style
  SessionChangeColor = 4,     // one tool's colour style
  SessionChangeTool = 5,      // the current tool (its object was replaced)
  SessionChangeUndo = 6,      // the picture went one history entry back
  SessionChangeRedo = 7,      // the picture went one history entry forward
  SessionChangeClear = 8,     // the picture was cleared
  SessionChangeErase = 9,     // every particle was erased
  SessionChangePen = 10,      // one tool's pen settings
  SessionChangeSymmetry = 11, // the painting's symmetry
};

// One change as the listeners hear it.
struct SESSION_CHANGE {
  int32_t Kind; // SessionChange...
  int32_t Tool; // the tool index 0..2 of a spray, colour, pen or tool change; -1 otherwise
};

// A listener is told of every change after it was made. It must not add or remove listeners
// while it is being told.
class SessionListener {
public:
  virtual ~SessionListener();
  virtual void OnSessionChange(Session &session, const SESSION_CHANGE &change) = 0;
};

struct SessionMember;

class Session {
public:
  // The defaults of every record, the Paint tool (with its tool object) and seed 1.
  Session();
  Session(const Session &) = delete;
  Session &operator=(const Session &) = delete;
  ~Session();

  const OPTIONS &Options() const;
  // Stores the options as given.
  void SetOptions(const OPTIONS &options);

  const GENERALSTYLE &General() const;
  // Stores every field as given (no clamping), then recomputes the derived fields.
  void SetGeneral(const GENERALSTYLE &style);

  // The symmetry of the painting (of every tool); SetSymmetry stores the record, then repairs
  // the stored copy (ValidateSymmetryStyle). The painting's document hands it to its engine
  // at every turn.
  const SYMMETRYSTYLE &Symmetry() const;
  void SetSymmetry(const SYMMETRYSTYLE &style);

  // The spray and colour styles of a tool (0..2; -1 the current tool). Other indices throw
  // std::out_of_range.
  const SPRAYSTYLE &Spray(int32_t tool = ToolIndexCurrent) const;
  // Stores the whole record for the tool, then validates the stored copy.
  void SetSpray(const SPRAYSTYLE &style, int32_t tool = ToolIndexCurrent);
  const COLORSTYLE &Color(int32_t tool = ToolIndexCurrent) const;
  // Stores the record for the tool, then repairs the stored copy (ValidateColorStyle).
  void SetColor(const COLORSTYLE &style, int32_t tool = ToolIndexCurrent);

  // The pen settings of a tool (0..2; -1 the current tool); SetPen stores the record, then
  // brings its floors into 0..100.
  const PENSTYLE &Pen(int32_t tool = ToolIndexCurrent) const;
  void SetPen(const PENSTYLE &style, int32_t tool = ToolIndexCurrent);

  // The index of the current tool, 0..2, and a tool's table row (-1: the current tool).
  int32_t Tool() const;
  const TOOL_INFO &ToolInfo(int32_t tool = ToolIndexCurrent) const;
  // Replaces the current tool object by a new one for the tool index, even when it is the
  // current tool already, and tells the listeners. Throws app::Exception code 6, changing
  // nothing, while the current tool is busy (stroking), and std::out_of_range for an index
  // outside 0..2. SwitchTool is the view's whole switch: it cancels a stroke in progress (with
  // the engine, when not null), selects the tool, then sets the engine's mode to it, which
  // erases all particles.
  void SelectTool(int32_t tool);
  void SwitchTool(int32_t tool, Core *engine);

  // Hands the event to the current tool inside a ToolCanceler, with the current tool's spray
  // and colour styles and pen settings filled in.
  void DispatchToolEvent(TOOL_EVENT &event);
  bool IsToolCapturing() const;
  bool IsToolBusy() const;

  // The seed the painting's engine starts from.
  uint32_t Seed() const;
  void SetSeed(uint32_t seed);

  // Loads or saves every group in the run's order: the options, the spray styles, the pen
  // settings, "Tool", the colour styles, the general style and the symmetry. Loading repairs each
  // group as it is read, makes the loaded tool's object and tells no one (the windows are made
  // afterwards).
  void Exchange(Registry &store);

  // Tells the listeners of a picture action the document made (SessionChangeUndo, Redo, Clear
  // or Erase).
  void NotePictureAction(int32_t kind);

  // Listeners are not owned; one added twice is told twice. Removing one not added does
  // nothing.
  void AddListener(SessionListener *listener);
  void RemoveListener(SessionListener *listener);

private:
  void Tell(int32_t kind, int32_t tool);

  std::unique_ptr<SessionMember> Member;
};

} // namespace app
