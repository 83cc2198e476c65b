// The recording of a painting session as a stroke script that repaints it byte for byte.
//
// A recorder is made when painting can begin. It writes at once what the picture's fate
// depends on from there: the seed of the painting's engine, the history size, the general style,
// the symmetry, every tool's spray and colour style and the current tool. From then on it hears the
// session's changes (settings from panels, dialogs and the catalog, tool switches, Undo, Redo,
// Clear and Erase particles) and is told by the view of what it hands the tools and when it records
// a history entry, and appends one line for each, in engine terms: picture positions as the tool
// receives them, so zoom, scrolling, pauses, the turn interval and the machine's speed do not
// matter. Turns whose pointer position cannot change anything (no stroke, or the pointer where
// it was) are counted into one "turn N" line. Only the script's text is kept.
#pragma once

#include "document/Session.h"

#include <cstdint>
#include <memory>
#include <string>

namespace app {

struct SessionRecorderMember;

class SessionRecorder : public SessionListener {
public:
  // Writes the session's starting state and listens to it until destroyed.
  explicit SessionRecorder(Session &session);
  SessionRecorder(const SessionRecorder &) = delete;
  SessionRecorder &operator=(const SessionRecorder &) = delete;
  ~SessionRecorder() override;

  void OnSessionChange(Session &session, const SESSION_CHANGE &change) override;

  // A tool event the view is about to hand to the session, before the tool sees it. For a turn
  // event the engine's turn has just run. Button down, up, cancel and turn events are written;
  // the others change nothing a tool paints.
  void NoteToolEvent(const TOOL_EVENT &event);
  // The view has recorded the change since the last history entry (the engine fell quiet).
  void NoteRecord();

  // The script so far, counted turns included, with its end line.
  std::string GetText();
  // Bytes of script text held.
  size_t GetSize() const;

private:
  std::unique_ptr<SessionRecorderMember> Member;
};

} // namespace app
