#include "ui/SessionRecorder.h"

#include "document/Tools.h"
#include "services/FieldTable.h"
#include "ui/StrokeScript.h"

#include <cstdio>
#include <vector>

namespace app {

struct SessionRecorderMember {
  explicit SessionRecorderMember(app::Session &session) : Session(session) {}

  app::Session &Session;
  // The script's text in pieces of at most TextPiece bytes, each given its room once, so that
  // the recording holds about the script's size, however long the session, and never copies
  // what it holds to grow (a single string would hold up to twice the text, and its growing
  // would leave ever larger freed blocks behind in the heap).
  static constexpr size_t TextPiece = 16384;
  std::vector<std::string> Text;
  size_t Size = 0;
  // What the script has set so far, to write only what a change changed.
  SPRAYSTYLE Spray[ToolCount];
  COLORSTYLE Color[ToolCount];
  PENSTYLE Pen[ToolCount];
  GENERALSTYLE General;
  SYMMETRYSTYLE Symmetry = DefaultSymmetryStyle();
  int32_t HistoryMax = 0;
  PICTURE_POINT Pointer{0, 0}; // where the replay's pointer is
  int64_t Turns = 0;           // turns counted and not yet written
  double Pressure = 1.0;       // the replay's pen pressure: a mouse presses fully

  void Append(const std::string &text) {
    if (Text.empty() || Text.back().size() + text.size() > TextPiece) {
      Text.emplace_back();
      Text.back().reserve(TextPiece > text.size() ? TextPiece : text.size());
    }
    Text.back() += text;
    Size += text.size();
  }

  void Line(const std::string &line) {
    Flush();
    Append(line + '\n');
  }

  void Flush() {
    if (Turns == 0)
      return;
    // "turn" takes at most StrokeScriptMaxTurns at a time.
    while (Turns > 0) {
      const int64_t n =
          Turns < int64_t{StrokeScriptMaxTurns} ? Turns : int64_t{StrokeScriptMaxTurns};
      Append("turn " + std::to_string(n) + "\n");
      Turns -= n;
    }
  }

  // The fields of a record that differ from the script's copy, one line each.
  template <typename Record, typename MakeLine>
  void Differences(Record &known, const Record &now, const FIELD *rows, int32_t count,
                   MakeLine line) {
    for (int32_t i = 0; i < count; ++i) {
      for (int32_t half = 0; half < (rows[i].Type == FieldPoint ? 2 : 1); ++half) {
        const double value = GetFieldValue(&now, rows[i], half == 1);
        if (value != GetFieldValue(&known, rows[i], half == 1))
          Line(line(i, half == 1, value));
      }
    }
    known = now;
  }

  void WriteSpray(int32_t tool) {
    Differences(Spray[tool], Session.Spray(tool), SprayFields, SprayValueCount,
                StrokeScript::SprayLine);
  }

  void WriteColor(int32_t tool) {
    const COLORSTYLE now = Session.Color(tool);
    COLORSTYLE &known = Color[tool];
    for (int32_t slot = 0; slot < 2; ++slot) {
      if (now.Colors[slot] != known.Colors[slot])
        Line(StrokeScript::ColorLine(slot, now.Colors[slot]));
    }
    if (now.Coloring != known.Coloring)
      Line(StrokeScript::ColoringLine(now.Coloring));
    if (now.useFore != known.useFore)
      Line(StrokeScript::UseForeLine(now.useFore));
    if (now.CycleLength != known.CycleLength)
      Line(StrokeScript::CycleLengthLine(now.CycleLength));
    known = now;
  }

  void WritePen(int32_t tool) {
    Differences(Pen[tool], Session.Pen(tool), PenFields, PenValueCount,
                [](int32_t row, bool, double value) { return StrokeScript::PenLine(row, value); });
  }

  // The pressure of an event that paints, written when it changed.
  void WritePressure(double pressure) {
    if (pressure == Pressure)
      return;
    Pressure = pressure;
    Line(StrokeScript::PressureLine(pressure));
  }

  void WriteStyles(int32_t tool) {
    WriteSpray(tool);
    WriteColor(tool);
    WritePen(tool);
  }

  void WriteGeneral() {
    Differences(General, Session.General(), GeneralFields, GeneralValueCount,
                StrokeScript::GeneralLine);
  }

  // The mode line when the symmetry paints otherwise (a radial one with other copies or
  // mirror), and the centre line when the centre moved or went back to the picture's.
  void WriteSymmetry() {
    const SYMMETRYSTYLE &now = Session.Symmetry();
    SYMMETRYSTYLE &known = Symmetry;
    if (now.Mode != known.Mode ||
        (now.Mode == SymmetryRadial && (now.Copies != known.Copies || now.Mirror != known.Mirror)))
      Line(StrokeScript::SymmetryLine(now));
    if (now.CentreSet != known.CentreSet ||
        (now.CentreSet && (now.CentreX != known.CentreX || now.CentreY != known.CentreY)))
      Line(StrokeScript::SymmetryCentreLine(now));
    known = now;
  }

  void WriteHistory() {
    HistoryMax = Session.Options().HistoryMax;
    Line("history " + std::to_string(HistoryMax));
  }
};

SessionRecorder::SessionRecorder(Session &session)
    : Member(std::make_unique<SessionRecorderMember>(session)) {
  SessionRecorderMember &m = *Member;
  // The script starts where a replay starts: the defaults, the Paint tool. Everything that
  // differs from there is written, each tool's styles with that tool current.
  m.Line("session " + std::to_string(StrokeSessionVersion));
  m.Line("seed " + std::to_string(session.Seed()));
  m.WriteHistory();
  m.General = DefaultGeneralStyle();
  m.WriteGeneral();
  m.WriteSymmetry();
  for (int32_t tool = 0; tool < ToolCount; ++tool) {
    m.Spray[tool] = DefaultSprayStyle();
    m.Color[tool] = DefaultColorStyle();
    m.Pen[tool] = DefaultPenStyle();
    m.Line(StrokeScript::ToolLine(tool));
    m.WriteStyles(tool);
  }
  m.Line(StrokeScript::ToolLine(session.Tool()));
  session.AddListener(this);
}

SessionRecorder::~SessionRecorder() { Member->Session.RemoveListener(this); }

void SessionRecorder::OnSessionChange(Session &session, const SESSION_CHANGE &change) {
  SessionRecorderMember &m = *Member;
  switch (change.Kind) {
  case SessionChangeOptions:
    if (session.Options().HistoryMax != m.HistoryMax)
      m.WriteHistory();
    return;
  case SessionChangeGeneral:
    return m.WriteGeneral();
  case SessionChangeSymmetry:
    return m.WriteSymmetry();
  case SessionChangeSpray:
  case SessionChangeColor:
  case SessionChangePen:
    // The script's setting commands reach the current tool only; a change of another tool's
    // styles is written when that tool becomes current.
    if (change.Tool != session.Tool())
      return;
    if (change.Kind == SessionChangeSpray)
      return m.WriteSpray(change.Tool);
    return change.Kind == SessionChangeColor ? m.WriteColor(change.Tool) : m.WritePen(change.Tool);
  case SessionChangeTool:
    m.Line(StrokeScript::ToolLine(change.Tool));
    return m.WriteStyles(change.Tool);
  case SessionChangeUndo:
    return m.Line("undo");
  case SessionChangeRedo:
    return m.Line("redo");
  case SessionChangeClear:
    return m.Line("clear");
  case SessionChangeErase:
    return m.Line("erase-particles");
  default:
    return;
  }
}

void SessionRecorder::NoteToolEvent(const TOOL_EVENT &event) {
  SessionRecorderMember &m = *Member;
  const PICTURE_POINT at = event.Position;
  switch (event.EventCode) {
  case ToolEventButtonDown:
    m.WritePressure(event.Pressure);
    m.Pointer = at;
    return m.Line(StrokeScript::PointLine("down", at.x, at.y));
  case ToolEventButtonUp:
    return m.Line("up");
  case ToolEventCancel:
    if (m.Session.IsToolBusy())
      m.Line("cancel");
    return;
  case ToolEventTurn:
    // Without a stroke the tool ignores where the pointer is; with one, a pointer that stayed
    // put is where the replay's pointer already is.
    if (m.Session.IsToolBusy())
      m.WritePressure(event.Pressure);
    if (!m.Session.IsToolBusy() || (at.x == m.Pointer.x && at.y == m.Pointer.y)) {
      ++m.Turns;
      return;
    }
    m.Pointer = at;
    return m.Line(StrokeScript::PointLine("step", at.x, at.y));
  default:
    return;
  }
}

void SessionRecorder::NoteRecord() { Member->Line("record"); }

std::string SessionRecorder::GetText() {
  SessionRecorderMember &m = *Member;
  m.Flush();
  const std::string end = "end\n";
  std::string text;
  text.reserve(m.Size + end.size());
  for (const std::string &piece : m.Text)
    text += piece;
  text += end;
  return text;
}

size_t SessionRecorder::GetSize() const { return Member->Size; }

} // namespace app
