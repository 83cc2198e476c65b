#include "ui/StrokeScript.h"

#include "document/AppDoc.h"
#include "document/Session.h"
#include "document/Tools.h"
#include "engine/ColorStyle.h"
#include "engine/Core.h"
#include "engine/GeneralStyle.h"
#include "engine/PenStyle.h"
#include "engine/SprayStyle.h"
#include "engine/SymmetryStyle.h"
#include "foundation/Image.h"
#include "services/ErrorMessage.h"
#include "services/String.h"
#include "ui/SprayCatalog.h"

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <memory>
#include <sstream>
#include <utility>
#include <vector>

namespace app {

namespace {

struct COMMAND_ROW;

struct STROKE_COMMAND {
  const COMMAND_ROW *Command;
  int32_t Line;
  int32_t Field;    // settings row, colour slot, tool or coloring
  bool Y;           // the y of a point setting
  double Values[3]; // numbers of the command (positions, counts, setting values)
  uint32_t Color;
  std::shared_ptr<const SPRAYSTYLE> Preset; // the catalog entry a preset command loads
  std::string PresetFile, PresetName;       // where it came from, for writing it again
};

int32_t FindName(const char *const *names, int32_t count, const std::string &word) {
  for (int32_t i = 0; i < count; ++i) {
    if (word == names[i])
      return i;
  }
  return -1;
}

std::string LowerCase(std::string text) {
  for (char &c : text) {
    if (c >= 'A' && c <= 'Z')
      c = static_cast<char>(c - 'A' + 'a');
  }
  return text;
}

// The tool whose name in the tool table is the word, in any case; -1 if none.
int32_t FindToolName(const std::string &word) {
  for (int32_t i = 0; i < ToolCount; ++i) {
    if (LowerCase(word) == LowerCase(GetToolInfo(i).Name))
      return i;
  }
  return -1;
}

// A number as text that reads back to the same double: whole numbers as such, others with
// every digit a double needs.
std::string NumberText(double value) {
  char text[40];
  if (value == std::floor(value) && std::fabs(value) < 1e15)
    std::snprintf(text, sizeof text, "%.0f", value);
  else
    std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

std::string ColorText(uint32_t color) {
  char text[10];
  std::snprintf(text, sizeof text, "#%02X%02X%02X%02X", color & 0xFFu, (color >> 8) & 0xFFu,
                (color >> 16) & 0xFFu, color >> 24);
  return text;
}

// The words of one line without its comment: a line whose first word starts with '#' is a
// comment, and a word that is just '#' starts a trailing comment (colours are written #RRGGBB).
std::vector<std::string> SplitWords(const std::string &line) {
  std::vector<std::string> words;
  std::string::size_type i = 0;
  while (i < line.size()) {
    const char c = line[i];
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    std::string::size_type end = i;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r')
      ++end;
    std::string word = line.substr(i, end - i);
    if (word == "#" || (words.empty() && word[0] == '#'))
      break;
    words.push_back(std::move(word));
    i = end;
  }
  return words;
}

// Reads the words of one line into a command, throwing with the line number.
class LineReader {
public:
  LineReader(int32_t line, std::vector<std::string> words) : Line(line), Words(std::move(words)) {}

  [[noreturn]] void Fail(const std::string &message) const {
    throw StrokeScriptError(Line, message);
  }

  const std::string &Command() const { return Words[0]; }

  // Demands between `least` and `most` arguments after the command word.
  void Arguments(size_t least, size_t most, const char *usage) const {
    const size_t n = Words.size() - 1;
    if (n < least || n > most)
      Fail("usage: " + std::string(usage));
  }

  const std::string &Word(size_t i) const { return Words[i]; }
  size_t ArgumentCount() const { return Words.size() - 1; }

  double Number(size_t i) const {
    const std::string &w = Words[i];
    errno = 0;
    char *end = nullptr;
    const double value = std::strtod(w.c_str(), &end);
    if (w.empty() || end != w.c_str() + w.size() || errno == ERANGE || !std::isfinite(value))
      Fail("\"" + w + "\" is not a number");
    return value;
  }

  double Integer(size_t i, double least, double most) const {
    const double value = Number(i);
    if (value != std::floor(value))
      Fail("\"" + Words[i] + "\" is not a whole number");
    if (value < least || value > most) {
      std::ostringstream text;
      text << "\"" << Words[i] << "\" is outside " << least << " to " << most;
      Fail(text.str());
    }
    return value;
  }

  double Coordinate(size_t i) const {
    const double value = Number(i);
    if (std::fabs(value) > StrokeScriptMaxCoordinate)
      Fail("\"" + Words[i] + "\" is too far outside the picture");
    return value;
  }

  double Switch(size_t i) const {
    const std::string &w = Words[i];
    if (w == "on" || w == "1" || w == "true")
      return 1;
    if (w == "off" || w == "0" || w == "false")
      return 0;
    Fail("\"" + w + "\" is not on or off");
  }

  // #RRGGBB or #RRGGBBAA as the RGBA uint32 (red in the low byte); alpha 255 when left out.
  uint32_t Color(size_t i) const {
    const std::string &w = Words[i];
    if ((w.size() != 7 && w.size() != 9) || w[0] != '#')
      Fail("\"" + w + "\" is not a colour #RRGGBB or #RRGGBBAA");
    uint32_t bytes[4] = {0, 0, 0, 255};
    for (size_t k = 0; k * 2 + 1 < w.size(); ++k) {
      uint32_t byte = 0;
      for (size_t d = 1 + 2 * k; d < 3 + 2 * k; ++d) {
        const char c = w[d];
        uint32_t digit;
        if (c >= '0' && c <= '9')
          digit = static_cast<uint32_t>(c - '0');
        else if (c >= 'a' && c <= 'f')
          digit = static_cast<uint32_t>(c - 'a' + 10);
        else if (c >= 'A' && c <= 'F')
          digit = static_cast<uint32_t>(c - 'A' + 10);
        else
          Fail("\"" + w + "\" is not a colour #RRGGBB or #RRGGBBAA");
        byte = byte * 16 + digit;
      }
      bytes[k] = byte;
    }
    return bytes[0] | bytes[1] << 8 | bytes[2] << 16 | bytes[3] << 24;
  }

private:
  int32_t Line;
  std::vector<std::string> Words;
};

struct CANVAS {
  bool Present;
  int32_t Width;
  int32_t Height;
  uint32_t Color;
};

// Finds a setting by its stored name; a point's two values go by the name + "X" and + "Y".
bool FindSetting(const FIELD *rows, int32_t count, const std::string &word, STROKE_COMMAND &c) {
  for (int32_t i = 0; i < count; ++i) {
    const std::string name = rows[i].Name;
    if (rows[i].Type != FieldPoint ? word == name : word == name + "X" || word == name + "Y") {
      c.Field = i;
      c.Y = rows[i].Type == FieldPoint && word == name + "Y";
      return true;
    }
  }
  return false;
}

// The value of a setting, by its row's type. With `bounded`, a value outside the row's bounds
// is refused (for records that are stored without correction); otherwise the record's own
// repair clamps it.
double SettingValue(const LineReader &r, const FIELD &row, bool bounded) {
  const bool checked = bounded && row.Check != CheckNone;
  switch (row.Type) {
  case FieldBool:
    return r.Switch(2);
  case FieldInt:
    if (checked && row.Check != CheckLower)
      return r.Integer(2, row.Lower, row.Upper);
    return r.Integer(2, checked ? row.Lower : -2147483648.0, 2147483647.0);
  case FieldByte:
    return r.Integer(2, 0, 255);
  default: {
    const double value = r.Number(2);
    if (checked && (value < row.Lower || (row.Check != CheckLower && value > row.Upper))) {
      std::ostringstream text;
      text << r.Word(1);
      if (row.Check == CheckLower)
        text << " must be at least " << row.Lower;
      else
        text << " must lie between " << row.Lower << " and " << row.Upper;
      r.Fail(text.str());
    }
    return value;
  }
  }
}

// Parsers: the arguments of a line into a command (their count is already checked).

void ParseNothing(const LineReader &, STROKE_COMMAND &) {}

void ParseCanvas(const LineReader &r, STROKE_COMMAND &c) {
  c.Values[0] = r.Integer(1, 1, StrokeScriptMaxCanvasSide);
  c.Values[1] = r.Integer(2, 1, StrokeScriptMaxCanvasSide);
  c.Color = r.ArgumentCount() == 3 ? r.Color(3) : 0xFFFFFFFFu;
}

void ParseSeed(const LineReader &r, STROKE_COMMAND &c) {
  c.Values[0] = r.Integer(1, 0, 4294967295.0);
}

void ParseTool(const LineReader &r, STROKE_COMMAND &c) {
  c.Field = FindToolName(r.Word(1));
  if (c.Field < 0)
    r.Fail("unknown tool \"" + r.Word(1) + "\" (paint, erase or blur)");
}

void ParseColor(const LineReader &r, STROKE_COMMAND &c) {
  if (r.Word(1) == "fore")
    c.Field = 0;
  else if (r.Word(1) == "back")
    c.Field = 1;
  else
    r.Fail("\"" + r.Word(1) + "\" is neither fore nor back");
  c.Color = r.Color(2);
}

void ParseColoring(const LineReader &r, STROKE_COMMAND &c) {
  c.Field = FindName(ColoringNames, ColoringCount, r.Word(1));
  if (c.Field < 0)
    r.Fail("unknown coloring \"" + r.Word(1) + "\" (single, gradation, cycle or random)");
}

void ParseSwitch(const LineReader &r, STROKE_COMMAND &c) { c.Values[0] = r.Switch(1); }

void ParseCycleLength(const LineReader &r, STROKE_COMMAND &c) {
  c.Values[0] = r.Integer(1, 1, 2147483647.0);
}

void ParseSpray(const LineReader &r, STROKE_COMMAND &c) {
  if (!FindSetting(SprayFields, SprayValueCount, r.Word(1), c))
    r.Fail("unknown spray setting \"" + r.Word(1) + "\"");
  c.Values[0] = SettingValue(r, SprayFields[c.Field], false);
}

void ParsePen(const LineReader &r, STROKE_COMMAND &c) {
  if (!FindSetting(PenFields, PenValueCount, r.Word(1), c))
    r.Fail("unknown pen setting \"" + r.Word(1) + "\"");
  c.Values[0] = SettingValue(r, PenFields[c.Field], true);
}

void ParsePressure(const LineReader &r, STROKE_COMMAND &c) {
  const double value = r.Number(1);
  if (value < 0 || value > 1)
    r.Fail("pressure must lie between 0 and 1");
  c.Values[0] = value;
}

void ParseGeneral(const LineReader &r, STROKE_COMMAND &c) {
  if (!FindSetting(GeneralFields, GeneralValueCount, r.Word(1), c))
    r.Fail("unknown general setting \"" + r.Word(1) + "\"");
  c.Values[0] = SettingValue(r, GeneralFields[c.Field], true);
}

// The entry is read while parsing, so that a missing file or name is an error of its line and
// a run never depends on the file changing in between.
void ParsePreset(const LineReader &r, STROKE_COMMAND &c) {
  std::string name = r.Word(2);
  for (size_t i = 3; i <= r.ArgumentCount(); ++i)
    name += " " + r.Word(i);
  auto style = std::make_shared<SPRAYSTYLE>(DefaultSprayStyle());
  bool found = false;
  try {
    found = LoadCatalogEntry(r.Word(1).c_str(), name.c_str(), *style);
  } catch (const std::exception &e) {
    // The text the painter would see for this failure, naming the file.
    String message;
    std::string text = BuildExceptionMessage(e, message) && message.GetText() != nullptr
                           ? message.GetText()
                           : e.what();
    if (text.find(r.Word(1)) == std::string::npos)
      text = r.Word(1) + ": " + text;
    r.Fail(text);
  }
  if (!found)
    r.Fail("no entry \"" + name + "\" in " + r.Word(1));
  c.Preset = std::move(style);
  c.PresetFile = r.Word(1);
  c.PresetName = name;
}

// symmetry MODE, or symmetry radial N [mirror]: the mode, the copies and the mirror.
void ParseSymmetry(const LineReader &r, STROKE_COMMAND &c) {
  c.Field = FindName(SymmetryModeNames, SymmetryModeCount, r.Word(1));
  if (c.Field < 0)
    r.Fail("unknown symmetry \"" + r.Word(1) + "\" (off, vertical, horizontal, both or radial)");
  if (c.Field != SymmetryRadial) {
    r.Arguments(1, 1, "symmetry off|vertical|horizontal|both");
    return;
  }
  r.Arguments(2, 3, "symmetry radial COPIES [mirror]");
  c.Values[0] = r.Integer(2, SymmetryMinCopies, SymmetryMaxCopies);
  if (r.ArgumentCount() == 3 && r.Word(3) != "mirror")
    r.Fail("\"" + r.Word(3) + "\" is not mirror");
  c.Values[1] = r.ArgumentCount() == 3 ? 1 : 0;
}

// symmetry-centre X Y, or symmetry-centre picture (the picture's centre again).
void ParseSymmetryCentre(const LineReader &r, STROKE_COMMAND &c) {
  c.Field = r.ArgumentCount() == 2;
  if (c.Field == 0) {
    if (r.Word(1) != "picture")
      r.Fail("usage: symmetry-centre X Y, or symmetry-centre picture");
    return;
  }
  c.Values[0] = r.Coordinate(1);
  c.Values[1] = r.Coordinate(2);
}

void ParsePosition(const LineReader &r, STROKE_COMMAND &c) {
  c.Values[0] = r.Coordinate(1);
  c.Values[1] = r.Coordinate(2);
}

void ParseTurn(const LineReader &r, STROKE_COMMAND &c) {
  c.Values[0] = r.ArgumentCount() == 1 ? r.Integer(1, 0, StrokeScriptMaxTurns) : 1;
}

void ParseDrag(const LineReader &r, STROKE_COMMAND &c) {
  ParsePosition(r, c);
  c.Values[2] = r.Integer(3, 1, StrokeScriptMaxTurns);
}

void ParseSession(const LineReader &r, STROKE_COMMAND &c) {
  c.Values[0] = r.Integer(1, StrokeSessionVersion, StrokeSessionVersion);
}

void ParseHistory(const LineReader &r, STROKE_COMMAND &c) {
  c.Values[0] = r.Integer(1, 0, 2147483647.0);
}

// Replays commands on one painting document (its picture, engine and history), as the picture
// view would drive them.
class StrokeRunner {
public:
  StrokeRunner(AppDoc &document, app::Session &session)
      : Document(document), Engine(document.GetEngine()), Session(session) {}

  // Ends a stroke left open (by a failure) while the engine still exists.
  ~StrokeRunner() {
    try {
      Send(ToolEventCancel);
    } catch (...) {
    }
  }

  // Turns until the settings list is empty: every particle dead and no stroke in progress.
  void Settle(int32_t line) {
    for (; Engine.HasParticles(); ++Progress) {
      if (Progress == StrokeScriptMaxTurns || Session.IsToolBusy())
        throw StrokeScriptError(line, Session.IsToolBusy()
                                          ? "cannot settle while the button is down"
                                          : "particles still alive after " +
                                                std::to_string(StrokeScriptMaxTurns) + " turns");
      if (!MayTurn())
        return;
      Turn();
    }
  }

  void Finish(int32_t line) {
    if (Session.IsToolBusy())
      Send(ToolEventButtonUp);
    Settle(line);
  }

  // Slices: a command of several turns stops when the slice's turns are used up and carries
  // on from there in the next slice (Progress counts its turns so far).
  void StartSlice(int32_t turns) {
    Budget = turns;
    Suspended = false;
  }
  bool MayTurn() {
    if (Budget == 0) {
      Suspended = true;
      return false;
    }
    --Budget;
    return true;
  }
  bool IsSuspended() const { return Suspended; }
  void NextCommand() { Progress = 0; }
  int32_t Progress = 0;

  // The pointer moves to (x, y), and the tool hears of it with the event `code` (none: -1).
  void Point(double x, double y, int32_t code) {
    Pointer = {x, y};
    if (code >= 0)
      Send(code);
  }

  // N turns while the pointer moves in even steps to (x, y).
  void Drag(double x, double y, int32_t n) {
    if (Progress == 0)
      DragFrom = Pointer;
    for (; Progress < n; ++Progress) {
      if (!MayTurn())
        return;
      const double t = static_cast<double>(Progress + 1) / n;
      Point(DragFrom.x + (x - DragFrom.x) * t, DragFrom.y + (y - DragFrom.y) * t,
            ToolEventMouseMove);
      Turn();
    }
  }

  // One view turn: the engine's turn on the picture, then the tool's turn event.
  void Turn() {
    Document.Turn();
    ++Turns;
    Send(ToolEventTurn);
    if (FrameEvery > 0 && Turns % FrameEvery == 0)
      (*Frame)(Document.GetPicture(), Turns);
  }

  void SetFrames(int32_t every, const StrokeScript::FrameFunction *frame) {
    FrameEvery = every;
    Frame = frame;
  }

  void Send(int32_t code) {
    TOOL_EVENT event = {Pointer, &Document.GetPicture(), &Engine, code, 0, nullptr, nullptr};
    event.Pressure = Pressure;
    Session.DispatchToolEvent(event);
  }

  void SetPressure(double pressure) { Pressure = pressure; }

  // Undo and redo as the view allows them: only with no particles left, and only when there is
  // a step to take (a recording that names one the history lacks went wrong somewhere).
  void Replay(bool undo, int32_t line) {
    if (Engine.HasParticles())
      throw StrokeScriptError(line,
                              std::string(undo ? "undo" : "redo") + " while particles are alive");
    if (!(undo ? Document.CanUndo() : Document.CanRedo()))
      throw StrokeScriptError(line, undo ? "nothing to undo" : "nothing to redo");
    if (undo)
      Document.Undo();
    else
      Document.Redo();
  }

  AppDoc &GetDocument() { return Document; }
  Core &GetEngine() { return Engine; }
  app::Session &GetSession() { return Session; }
  int32_t GetTurns() const { return Turns; }

private:
  AppDoc &Document;
  Core &Engine;
  app::Session &Session;
  PICTURE_POINT Pointer{0, 0};
  double Pressure = 1.0; // the pen's, from the last pressure command; a mouse presses fully
  PICTURE_POINT DragFrom{0, 0};
  int32_t Turns = 0;
  int32_t Budget = 0;
  bool Suspended = false;
  int32_t FrameEvery = 0;
  const StrokeScript::FrameFunction *Frame = nullptr;
};

// Runners: a command's effect.

void RunSeed(StrokeRunner &runner, const STROKE_COMMAND &c) {
  runner.GetEngine().SeedRandom(static_cast<uint32_t>(c.Values[0]));
}

void RunTool(StrokeRunner &runner, const STROKE_COMMAND &c) {
  runner.GetSession().SwitchTool(c.Field, &runner.GetEngine());
}

// Changes the current tool's colour style as the colour panel does.
template <typename Change> void ChangeColorStyle(Session &session, Change change) {
  COLORSTYLE color = session.Color();
  change(color);
  session.SetColor(color);
}

void RunColor(StrokeRunner &runner, const STROKE_COMMAND &c) {
  ChangeColorStyle(runner.GetSession(),
                   [&](COLORSTYLE &color) { color.Colors[c.Field] = c.Color; });
}

void RunColoring(StrokeRunner &runner, const STROKE_COMMAND &c) {
  ChangeColorStyle(runner.GetSession(), [&](COLORSTYLE &color) { color.Coloring = c.Field; });
}

void RunUseFore(StrokeRunner &runner, const STROKE_COMMAND &c) {
  ChangeColorStyle(runner.GetSession(),
                   [&](COLORSTYLE &color) { color.useFore = c.Values[0] != 0; });
}

void RunCycleLength(StrokeRunner &runner, const STROKE_COMMAND &c) {
  ChangeColorStyle(runner.GetSession(), [&](COLORSTYLE &color) {
    color.CycleLength = static_cast<int32_t>(c.Values[0]);
  });
}

void RunSpray(StrokeRunner &runner, const STROKE_COMMAND &c) {
  SPRAYSTYLE style = runner.GetSession().Spray();
  SetFieldValue(&style, SprayFields[c.Field], c.Values[0], c.Y);
  runner.GetSession().SetSpray(style);
}

// The whole spray style of the current tool, as choosing the entry in the catalog panel sets
// it; the colours stay the tool's own.
void RunPreset(StrokeRunner &runner, const STROKE_COMMAND &c) {
  runner.GetSession().SetSpray(*c.Preset);
}

void RunPen(StrokeRunner &runner, const STROKE_COMMAND &c) {
  PENSTYLE pen = runner.GetSession().Pen();
  SetFieldValue(&pen, PenFields[c.Field], c.Values[0], c.Y);
  runner.GetSession().SetPen(pen);
}

void RunPressure(StrokeRunner &runner, const STROKE_COMMAND &c) { runner.SetPressure(c.Values[0]); }

void RunGeneral(StrokeRunner &runner, const STROKE_COMMAND &c) {
  GENERALSTYLE general = runner.GetSession().General();
  SetFieldValue(&general, GeneralFields[c.Field], c.Values[0], c.Y);
  runner.GetSession().SetGeneral(general);
}

// The symmetry takes effect at the next turn; the copies and the mirror of a radial
// symmetry are kept for the others, as the control keeps them.
void RunSymmetry(StrokeRunner &runner, const STROKE_COMMAND &c) {
  SYMMETRYSTYLE symmetry = runner.GetSession().Symmetry();
  symmetry.Mode = c.Field;
  if (c.Field == SymmetryRadial) {
    symmetry.Copies = static_cast<int32_t>(c.Values[0]);
    symmetry.Mirror = c.Values[1] != 0;
  }
  runner.GetSession().SetSymmetry(symmetry);
}

void RunSymmetryCentre(StrokeRunner &runner, const STROKE_COMMAND &c) {
  SYMMETRYSTYLE symmetry = runner.GetSession().Symmetry();
  symmetry.CentreSet = c.Field != 0;
  symmetry.CentreX = c.Field != 0 ? c.Values[0] : 0;
  symmetry.CentreY = c.Field != 0 ? c.Values[1] : 0;
  runner.GetSession().SetSymmetry(symmetry);
}

void RunDown(StrokeRunner &runner, const STROKE_COMMAND &c) {
  runner.Point(c.Values[0], c.Values[1], ToolEventButtonDown);
}

void RunMove(StrokeRunner &runner, const STROKE_COMMAND &c) {
  runner.Point(c.Values[0], c.Values[1], ToolEventMouseMove);
}

void RunTurn(StrokeRunner &runner, const STROKE_COMMAND &c) {
  for (; runner.Progress < static_cast<int32_t>(c.Values[0]); ++runner.Progress) {
    if (!runner.MayTurn())
      return;
    runner.Turn();
  }
}

void RunDrag(StrokeRunner &runner, const STROKE_COMMAND &c) {
  runner.Drag(c.Values[0], c.Values[1], static_cast<int32_t>(c.Values[2]));
}

void RunUp(StrokeRunner &runner, const STROKE_COMMAND &) { runner.Send(ToolEventButtonUp); }

void RunCancel(StrokeRunner &runner, const STROKE_COMMAND &) { runner.Send(ToolEventCancel); }

// One view turn with the pointer at (x, y): the engine's turn, then the tool's turn event there.
void RunStep(StrokeRunner &runner, const STROKE_COMMAND &c) {
  if (!runner.MayTurn())
    return;
  runner.Point(c.Values[0], c.Values[1], -1);
  runner.Turn();
}

void RunHistory(StrokeRunner &runner, const STROKE_COMMAND &c) {
  OPTIONS options = runner.GetSession().Options();
  options.HistoryMax = static_cast<int32_t>(c.Values[0]);
  runner.GetSession().SetOptions(options);
  runner.GetDocument().TrimHistory();
}

void RunRecord(StrokeRunner &runner, const STROKE_COMMAND &) {
  runner.GetDocument().RecordChange();
}

void RunUndo(StrokeRunner &runner, const STROKE_COMMAND &c) { runner.Replay(true, c.Line); }

void RunRedo(StrokeRunner &runner, const STROKE_COMMAND &c) { runner.Replay(false, c.Line); }

// As the Clear command: a quiet engine records the cleared picture at once, a busy one when it
// falls quiet.
void RunClear(StrokeRunner &runner, const STROKE_COMMAND &) {
  runner.GetDocument().ClearPicture();
  if (!runner.GetEngine().HasParticles())
    runner.GetDocument().RecordChange();
}

void RunNothing(StrokeRunner &, const STROKE_COMMAND &) {}

void RunEraseParticles(StrokeRunner &runner, const STROKE_COMMAND &) {
  runner.GetDocument().EraseParticles();
}

void RunSettle(StrokeRunner &runner, const STROKE_COMMAND &c) { runner.Settle(c.Line); }

// Writers: a command's arguments as the parser reads them, each after a blank.

void WriteNothing(std::string &, const STROKE_COMMAND &) {}

void WriteCanvas(std::string &line, const STROKE_COMMAND &c) {
  line += " " + NumberText(c.Values[0]) + " " + NumberText(c.Values[1]) + " " + ColorText(c.Color);
}

void WriteFirstValue(std::string &line, const STROKE_COMMAND &c) {
  line += " " + NumberText(c.Values[0]);
}

void WriteTool(std::string &line, const STROKE_COMMAND &c) {
  line += " " + LowerCase(GetToolInfo(c.Field).Name);
}

void WriteColor(std::string &line, const STROKE_COMMAND &c) {
  line += (c.Field == 0 ? " fore " : " back ") + ColorText(c.Color);
}

void WriteColoring(std::string &line, const STROKE_COMMAND &c) {
  line += " " + std::string(ColoringNames[c.Field]);
}

void WriteSwitch(std::string &line, const STROKE_COMMAND &c) {
  line += c.Values[0] != 0 ? " on" : " off";
}

// A setting's name (with X or Y for a point's halves) and its value by the row's type.
void WriteSetting(std::string &line, const FIELD &row, const STROKE_COMMAND &c) {
  line += " " + std::string(row.Name);
  if (row.Type == FieldPoint)
    line += c.Y ? "Y" : "X";
  if (row.Type == FieldBool)
    WriteSwitch(line, c);
  else
    WriteFirstValue(line, c);
}

void WriteSpray(std::string &line, const STROKE_COMMAND &c) {
  WriteSetting(line, SprayFields[c.Field], c);
}

void WriteGeneral(std::string &line, const STROKE_COMMAND &c) {
  WriteSetting(line, GeneralFields[c.Field], c);
}

void WritePen(std::string &line, const STROKE_COMMAND &c) {
  WriteSetting(line, PenFields[c.Field], c);
}

void WritePreset(std::string &line, const STROKE_COMMAND &c) {
  line += " " + c.PresetFile + " " + c.PresetName;
}

void WriteSymmetry(std::string &line, const STROKE_COMMAND &c) {
  line += " " + std::string(SymmetryModeNames[c.Field]);
  if (c.Field == SymmetryRadial)
    line += " " + NumberText(c.Values[0]) + (c.Values[1] != 0 ? " mirror" : "");
}

void WriteSymmetryCentre(std::string &line, const STROKE_COMMAND &c) {
  line += c.Field != 0 ? " " + NumberText(c.Values[0]) + " " + NumberText(c.Values[1])
                       : std::string(" picture");
}

void WritePosition(std::string &line, const STROKE_COMMAND &c) {
  line += " " + NumberText(c.Values[0]) + " " + NumberText(c.Values[1]);
}

void WriteDrag(std::string &line, const STROKE_COMMAND &c) {
  WritePosition(line, c);
  line += " " + NumberText(c.Values[2]);
}

// The commands: the word, the least and most arguments after it, the usage shown for a wrong
// count, the parser of the arguments, the runner, the writer and whether it moves or presses
// the pointer. The canvas has no runner: it is the picture the script starts from, so it must
// come before every command of the pointer.
struct COMMAND_ROW {
  const char *Name;
  size_t Least;
  size_t Most;
  const char *Usage;
  void (*Parse)(const LineReader &, STROKE_COMMAND &);
  void (*Run)(StrokeRunner &, const STROKE_COMMAND &);
  void (*Write)(std::string &, const STROKE_COMMAND &);
  bool Pointer;
};

const COMMAND_ROW Commands[] = {
    {"canvas", 2, 3, "canvas WIDTH HEIGHT [#RRGGBBAA]", ParseCanvas, nullptr, WriteCanvas, false},
    {"seed", 1, 1, "seed NUMBER", ParseSeed, RunSeed, WriteFirstValue, false},
    {"tool", 1, 1, "tool paint|erase|blur", ParseTool, RunTool, WriteTool, false},
    {"color", 2, 2, "color fore|back #RRGGBBAA", ParseColor, RunColor, WriteColor, false},
    {"coloring", 1, 1, "coloring single|gradation|cycle|random", ParseColoring, RunColoring,
     WriteColoring, false},
    {"usefore", 1, 1, "usefore on|off", ParseSwitch, RunUseFore, WriteSwitch, false},
    {"cyclelength", 1, 1, "cyclelength TURNS", ParseCycleLength, RunCycleLength, WriteFirstValue,
     false},
    {"spray", 2, 2, "spray NAME VALUE", ParseSpray, RunSpray, WriteSpray, false},
    {"preset", 2, 1000, "preset FILE NAME", ParsePreset, RunPreset, WritePreset, false},
    {"general", 2, 2, "general NAME VALUE", ParseGeneral, RunGeneral, WriteGeneral, false},
    {"down", 2, 2, "down X Y", ParsePosition, RunDown, WritePosition, true},
    {"move", 2, 2, "move X Y", ParsePosition, RunMove, WritePosition, true},
    {"turn", 0, 1, "turn [COUNT]", ParseTurn, RunTurn, WriteFirstValue, true},
    {"drag", 3, 3, "drag X Y TURNS", ParseDrag, RunDrag, WriteDrag, true},
    {"up", 0, 0, "up", ParseNothing, RunUp, WriteNothing, true},
    {"settle", 0, 0, "settle", ParseNothing, RunSettle, WriteNothing, true},
    {"pen", 2, 2, "pen NAME VALUE", ParsePen, RunPen, WritePen, false},
    {"pressure", 1, 1, "pressure P", ParsePressure, RunPressure, WriteFirstValue, false},
    {"cancel", 0, 0, "cancel", ParseNothing, RunCancel, WriteNothing, true},
    {"step", 2, 2, "step X Y", ParsePosition, RunStep, WritePosition, true},
    {"history", 1, 1, "history ENTRIES", ParseHistory, RunHistory, WriteFirstValue, false},
    {"record", 0, 0, "record", ParseNothing, RunRecord, WriteNothing, false},
    {"undo", 0, 0, "undo", ParseNothing, RunUndo, WriteNothing, false},
    {"redo", 0, 0, "redo", ParseNothing, RunRedo, WriteNothing, false},
    {"clear", 0, 0, "clear", ParseNothing, RunClear, WriteNothing, false},
    {"erase-particles", 0, 0, "erase-particles", ParseNothing, RunEraseParticles, WriteNothing,
     false},
    {"symmetry", 1, 3, "symmetry off|vertical|horizontal|both|radial COPIES [mirror]",
     ParseSymmetry, RunSymmetry, WriteSymmetry, false},
    {"symmetry-centre", 1, 2, "symmetry-centre X Y|picture", ParseSymmetryCentre, RunSymmetryCentre,
     WriteSymmetryCentre, false},
    {"session", 1, 1, "session VERSION", ParseSession, RunNothing, WriteFirstValue, false},
    {"end", 0, 0, "end", ParseNothing, RunNothing, WriteNothing, false},
};

const COMMAND_ROW *FindCommand(const std::string &word) {
  for (const COMMAND_ROW &row : Commands) {
    if (word == row.Name)
      return &row;
  }
  return nullptr;
}

void CountEmission(const EMIT_REQUEST &, Core &, void *context) {
  ++*static_cast<int64_t *>(context);
}

// Installs the emission counter for one run.
class EmissionCounter {
public:
  EmissionCounter() { SetEmissionObserver(CountEmission, &Count); }
  ~EmissionCounter() { SetEmissionObserver(nullptr, nullptr); }
  EmissionCounter(const EmissionCounter &) = delete;
  EmissionCounter &operator=(const EmissionCounter &) = delete;
  int64_t Count = 0;
};

} // namespace

struct StrokeScriptMember {
  CANVAS Canvas{false, 0, 0, 0};
  int32_t FrameEvery = 0;
  StrokeScript::FrameFunction Frame;
  bool Session = false; // a recorded session: its last line must be "end"
  bool Ended = false;
  bool PointerUsed = false; // a command of the pointer has been read
  std::vector<STROKE_COMMAND> Commands;
  int32_t LineCount = 0;
};

StrokeScriptError::StrokeScriptError(int32_t line, const std::string &message)
    : std::runtime_error(line > 0 ? "line " + std::to_string(line) + ": " + message : message),
      Line(line) {}

StrokeScript::StrokeScript() : Member(std::make_unique<StrokeScriptMember>()) {}

StrokeScript::~StrokeScript() = default;

bool StrokeScript::HasCanvas() const { return Member->Canvas.Present; }

int32_t StrokeScript::GetCanvasWidth() const { return Member->Canvas.Width; }

int32_t StrokeScript::GetCanvasHeight() const { return Member->Canvas.Height; }

void StrokeScript::ParseFile(const std::string &path) {
  std::ifstream file(path, std::ios::binary);
  if (!file)
    throw StrokeScriptError(0, "cannot open \"" + path + "\"");
  std::ostringstream text;
  text << file.rdbuf();
  if (file.bad())
    throw StrokeScriptError(0, "cannot read \"" + path + "\"");
  Parse(text.str());
}

namespace {

// Reads line `number` of a script into the script read so far.
void ReadLine(StrokeScriptMember &parsed, int32_t number, const std::string &line) {
  std::vector<std::string> words = SplitWords(line);
  if (words.empty())
    return;
  LineReader r(number, std::move(words));
  const COMMAND_ROW *row = FindCommand(r.Command());
  if (row == nullptr)
    r.Fail("unknown command \"" + r.Command() + "\"");
  r.Arguments(row->Least, row->Most, row->Usage);
  STROKE_COMMAND c{};
  c.Command = row;
  c.Line = number;
  row->Parse(r, c);
  // A recorded session is framed by "session" and "end", so that a script cut anywhere is
  // known as such.
  if (parsed.Ended)
    r.Fail("nothing may follow the session's end");
  if (std::strcmp(row->Name, "session") == 0) {
    if (!parsed.Commands.empty() || parsed.Canvas.Present)
      r.Fail("session must come first");
    parsed.Session = true;
  } else if (std::strcmp(row->Name, "end") == 0) {
    if (!parsed.Session)
      r.Fail("end without a session line");
    parsed.Ended = true;
  }
  if (row->Run != nullptr) {
    parsed.Commands.push_back(c);
    parsed.PointerUsed = parsed.PointerUsed || row->Pointer;
    return;
  }
  // Settings may stand before the canvas (the preview stroke is written after them); the
  // pointer may not, since its positions are on the canvas.
  if (parsed.Canvas.Present || parsed.PointerUsed)
    r.Fail("canvas must come before the pointer's commands, and only once");
  parsed.Canvas = {true, static_cast<int32_t>(c.Values[0]), static_cast<int32_t>(c.Values[1]),
                   c.Color};
}

} // namespace

void StrokeScript::Parse(const std::string &text) {
  StrokeScriptMember parsed;
  std::istringstream lines(text);
  std::string line;
  int32_t number = 0;
  while (std::getline(lines, line))
    ReadLine(parsed, ++number, line);
  if (parsed.Session && !parsed.Ended)
    throw StrokeScriptError(number, "the session has no end line: the script was cut short");
  parsed.LineCount = number;
  parsed.FrameEvery = Member->FrameEvery; // the frames belong to the runs, not to the text
  parsed.Frame = std::move(Member->Frame);
  *Member = std::move(parsed);
}

std::string StrokeScript::Write() const {
  const StrokeScriptMember &m = *Member;
  std::string text;
  if (m.Canvas.Present) {
    STROKE_COMMAND canvas{};
    canvas.Values[0] = m.Canvas.Width;
    canvas.Values[1] = m.Canvas.Height;
    canvas.Color = m.Canvas.Color;
    text += "canvas";
    WriteCanvas(text, canvas);
    text += "\n";
  }
  for (const STROKE_COMMAND &c : m.Commands) {
    text += c.Command->Name;
    c.Command->Write(text, c);
    text += "\n";
  }
  return text;
}

void StrokeScript::AppendLine(const std::string &line) {
  if (line.find('\n') != std::string::npos)
    throw StrokeScriptError(0, "one line at a time");
  // A copy, so that a refused line leaves the script as it was.
  StrokeScriptMember appended = *Member;
  ReadLine(appended, appended.LineCount + 1, line);
  ++appended.LineCount;
  *Member = std::move(appended);
}

void StrokeScript::SetCanvas(int32_t width, int32_t height, uint32_t color) {
  AppendLine("canvas " + std::to_string(width) + " " + std::to_string(height) + " " +
             ColorText(color));
}

std::string StrokeScript::ToolLine(int32_t tool) {
  if (tool < 0 || tool >= ToolCount)
    throw StrokeScriptError(0, "unknown tool " + std::to_string(tool));
  return "tool " + LowerCase(GetToolInfo(tool).Name);
}

std::string StrokeScript::ColorLine(int32_t slot, uint32_t color) {
  return std::string(slot == 0 ? "color fore " : "color back ") + ColorText(color);
}

std::string StrokeScript::ColoringLine(int32_t coloring) {
  if (coloring < 0 || coloring >= ColoringCount)
    throw StrokeScriptError(0, "unknown coloring " + std::to_string(coloring));
  return "coloring " + std::string(ColoringNames[coloring]);
}

std::string StrokeScript::UseForeLine(bool on) { return on ? "usefore on" : "usefore off"; }

std::string StrokeScript::CycleLengthLine(int32_t turns) {
  return "cyclelength " + std::to_string(turns);
}

std::string StrokeScript::SprayLine(int32_t row, bool y, double value) {
  if (row < 0 || row >= SprayValueCount)
    throw StrokeScriptError(0, "no spray setting " + std::to_string(row));
  STROKE_COMMAND c{};
  c.Y = y;
  c.Values[0] = value;
  std::string line = "spray";
  WriteSetting(line, SprayFields[row], c);
  return line;
}

std::string StrokeScript::PenLine(int32_t row, double value) {
  if (row < 0 || row >= PenValueCount)
    throw StrokeScriptError(0, "no pen setting " + std::to_string(row));
  STROKE_COMMAND c{};
  c.Values[0] = value;
  std::string line = "pen";
  WriteSetting(line, PenFields[row], c);
  return line;
}

void StrokeScript::AppendPen(int32_t row, double value) { AppendLine(PenLine(row, value)); }

std::string StrokeScript::PressureLine(double pressure) {
  return "pressure " + NumberText(pressure);
}

void StrokeScript::AppendPressure(double pressure) { AppendLine(PressureLine(pressure)); }

std::string StrokeScript::GeneralLine(int32_t row, bool y, double value) {
  if (row < 0 || row >= GeneralValueCount)
    throw StrokeScriptError(0, "no general setting " + std::to_string(row));
  STROKE_COMMAND c{};
  c.Y = y;
  c.Values[0] = value;
  std::string line = "general";
  WriteSetting(line, GeneralFields[row], c);
  return line;
}

std::string StrokeScript::SymmetryLine(const SYMMETRYSTYLE &symmetry) {
  if (symmetry.Mode < 0 || symmetry.Mode >= SymmetryModeCount)
    throw StrokeScriptError(0, "unknown symmetry " + std::to_string(symmetry.Mode));
  STROKE_COMMAND c{};
  c.Field = symmetry.Mode;
  c.Values[0] = symmetry.Copies;
  c.Values[1] = symmetry.Mirror ? 1 : 0;
  std::string line = "symmetry";
  WriteSymmetry(line, c);
  return line;
}

std::string StrokeScript::SymmetryCentreLine(const SYMMETRYSTYLE &symmetry) {
  STROKE_COMMAND c{};
  c.Field = symmetry.CentreSet ? 1 : 0;
  c.Values[0] = symmetry.CentreX;
  c.Values[1] = symmetry.CentreY;
  std::string line = "symmetry-centre";
  WriteSymmetryCentre(line, c);
  return line;
}

void StrokeScript::AppendSymmetry(const SYMMETRYSTYLE &symmetry) {
  AppendLine(SymmetryLine(symmetry));
  AppendLine(SymmetryCentreLine(symmetry));
}

std::string StrokeScript::PointLine(const char *command, double x, double y) {
  return std::string(command) + " " + NumberText(x) + " " + NumberText(y);
}

void StrokeScript::AppendSeed(uint32_t seed) { AppendLine("seed " + std::to_string(seed)); }

void StrokeScript::AppendTool(int32_t tool) { AppendLine(ToolLine(tool)); }

void StrokeScript::AppendColor(int32_t slot, uint32_t color) { AppendLine(ColorLine(slot, color)); }

void StrokeScript::AppendColoring(int32_t coloring) { AppendLine(ColoringLine(coloring)); }

void StrokeScript::AppendUseFore(bool on) { AppendLine(UseForeLine(on)); }

void StrokeScript::AppendCycleLength(int32_t turns) { AppendLine(CycleLengthLine(turns)); }

void StrokeScript::AppendSpray(int32_t row, bool y, double value) {
  AppendLine(SprayLine(row, y, value));
}

void StrokeScript::AppendGeneral(int32_t row, bool y, double value) {
  AppendLine(GeneralLine(row, y, value));
}

void StrokeScript::AppendPreset(const std::string &file, const std::string &name) {
  AppendLine("preset " + file + " " + name);
}

void StrokeScript::AppendDown(double x, double y) { AppendLine(PointLine("down", x, y)); }

void StrokeScript::AppendMove(double x, double y) { AppendLine(PointLine("move", x, y)); }

void StrokeScript::AppendTurn(int32_t turns) { AppendLine("turn " + std::to_string(turns)); }

void StrokeScript::AppendDrag(double x, double y, int32_t turns) {
  AppendLine(PointLine("drag", x, y) + " " + std::to_string(turns));
}

void StrokeScript::AppendUp() { AppendLine("up"); }

void StrokeScript::AppendSettle() { AppendLine("settle"); }

void StrokeScript::SetFrames(int32_t every, FrameFunction frame) {
  Member->FrameEvery = every;
  Member->Frame = std::move(frame);
}

STROKE_RESULT StrokeScript::Run(Image &picture) const {
  Session session;
  return Run(picture, session);
}

STROKE_RESULT StrokeScript::Run(Image &picture, Session &session) const {
  StrokePlayer player(*this, picture, session);
  while (!player.Play(StrokeScriptMaxTurns)) {
  }
  return player.GetResult();
}

struct StrokePlayerMember {
  StrokePlayerMember(const StrokeScriptMember &script, Image &picture, Session &session)
      : Script(script), Picture(picture), Document(session), Runner(Document, session) {}

  StrokeScriptMember Script; // a copy, so the script may change or go while this plays
  Image &Picture;            // takes the painted picture when the script is done
  AppDoc Document;           // paints a copy of it, with a history as the view's
  StrokeRunner Runner;
  size_t Next = 0; // the command playing; the end of the script for the final settle
  bool Done = false;
  int64_t Particles = 0;
};

StrokePlayer::StrokePlayer(const StrokeScript &script, Image &picture, Session &session) {
  const StrokeScriptMember &m = *script.Member;
  if (m.Canvas.Present) {
    picture.Reset(m.Canvas.Width, m.Canvas.Height, 4);
    for (int32_t y = 0; y < m.Canvas.Height; ++y) {
      unsigned char *row = picture.GetWritableRow(y);
      for (int32_t x = 0; x < m.Canvas.Width; ++x) {
        for (int32_t k = 0; k < 4; ++k)
          row[4 * x + k] = static_cast<unsigned char>(m.Canvas.Color >> (8 * k));
      }
    }
  } else if (picture.GetBytesPerPixel() != 4) {
    throw StrokeScriptError(0, "the picture must have 4 bytes a pixel");
  }
  Member = std::make_unique<StrokePlayerMember>(m, picture, session);
  StrokePlayerMember &p = *Member;
  p.Document.OpenPicture(picture);
  p.Document.GetEngine().SetMode(session.Tool());
  if (p.Script.FrameEvery > 0 && p.Script.Frame)
    p.Runner.SetFrames(p.Script.FrameEvery, &p.Script.Frame);
}

StrokePlayer::~StrokePlayer() = default;

bool StrokePlayer::Play(int32_t turns) {
  StrokePlayerMember &m = *Member;
  if (m.Done)
    return true;
  EmissionCounter counter;
  StrokeRunner &runner = m.Runner;
  runner.StartSlice(turns < 0 ? 0 : turns);
  struct AddCount {
    int64_t &Total;
    const int64_t &Count;
    ~AddCount() { Total += Count; }
  } add{m.Particles, counter.Count};
  for (; m.Next < m.Script.Commands.size(); ++m.Next) {
    const STROKE_COMMAND &c = m.Script.Commands[m.Next];
    c.Command->Run(runner, c);
    if (runner.IsSuspended())
      return false;
    runner.NextCommand();
  }
  runner.Finish(m.Script.LineCount);
  if (runner.IsSuspended())
    return false;
  m.Done = true;
  if (m.Script.FrameEvery > 0 && m.Script.Frame)
    m.Script.Frame(m.Document.GetPicture(), runner.GetTurns());
  m.Picture.CopyFrom(m.Document.GetPicture());
  return true;
}

bool StrokePlayer::IsDone() const { return Member->Done; }

STROKE_RESULT StrokePlayer::GetResult() const {
  return {Member->Runner.GetTurns(), Member->Particles};
}

} // namespace app
