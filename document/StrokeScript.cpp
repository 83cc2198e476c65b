/*
 * Parses a line-based stroke script into a list of checked commands and replays them on a picture
 * with a fresh engine, returning the number of engine turns and emitted particles. Parse splits
 * each line with SplitWords and converts its words through a LineReader, which throws
 * StrokeScriptError carrying the line number. The whole result is built in a local
 * StrokeScriptMember and moved into Member only when every line succeeds, so a failing parse keeps
 * the previous script. Run prepares the picture, resets every tool's settings and the random seed,
 * and drives a StrokeRunner that turns commands into tool events as a view would. It ends by
 * releasing a held button and settling, with an EmissionCounter observing every particle
 * meanwhile.
 */
#include "document/StrokeScript.h"

#include "document/Tools.h"
#include "engine/ColorStyle.h"
#include "engine/Core.h"
#include "engine/GeneralStyle.h"
#include "engine/SprayStyle.h"
#include "foundation/Image.h"
#include "foundation/Random.h"

#include <cerrno>
#include <cmath>
#include <cstddef>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <utility>
#include <vector>

namespace app {

namespace {

// Execute dispatches on these kinds; canvas has none because Parse stores it apart from the
// command list.
enum CommandKind : int32_t {
  CommandSeed,
  CommandTool,
  CommandColor,
  CommandColoring,
  CommandUseFore,
  CommandCycleLength,
  CommandSpray,
  CommandGeneral,
  CommandDown,
  CommandMove,
  CommandTurn,
  CommandDrag,
  CommandUp,
  CommandSettle,
};

// One parsed line; Line is kept so that a settle failing at replay time can still name its line.
// Values are doubles so that they hold both coordinates and whole numbers up to 4294967295
// exactly.
struct STROKE_COMMAND {
  int32_t Kind;
  int32_t Line;
  int32_t Field;    // spray or general value, colour slot
  double Values[3]; // numbers of the command (positions, counts, setting values)
  uint32_t Color;
};

// Tells both Parse, which checks the word, and SetSprayValue, which writes the bytes, what kind of
// value a spray field holds.
enum ValueType : int32_t { TypeDouble, TypeInt, TypeBool };

// A byte offset into SPRAYSTYLE lets one table drive both the name lookup in Parse and the raw
// write in SetSprayValue.
struct SPRAY_FIELD {
  const char *Name;
  size_t Offset;
  int32_t Type;
};

// The spray settings a script may set, by their settings names.
const SPRAY_FIELD SprayFields[] = {
    {"Repulsion", offsetof(SPRAYSTYLE, Repulsion), TypeDouble},
    {"RepulsionArea", offsetof(SPRAYSTYLE, RepulsionArea), TypeDouble},
    {"Gravity", offsetof(SPRAYSTYLE, Gravity), TypeDouble},
    {"gravityArea", offsetof(SPRAYSTYLE, gravityArea), TypeDouble},
    {"Brake", offsetof(SPRAYSTYLE, Brake), TypeDouble},
    {"Viscosity", offsetof(SPRAYSTYLE, Viscosity), TypeDouble},
    {"ViscosityArea", offsetof(SPRAYSTYLE, ViscosityArea), TypeDouble},
    {"Life", offsetof(SPRAYSTYLE, Life), TypeInt},
    {"LimitedSpeed", offsetof(SPRAYSTYLE, LimitedSpeed), TypeDouble},
    {"UseLimitedSpeed", offsetof(SPRAYSTYLE, UseLimitedSpeed), TypeBool},
    {"VelocityX", offsetof(SPRAYSTYLE, Velocity) + offsetof(VELOCITY, x), TypeDouble},
    {"VelocityY", offsetof(SPRAYSTYLE, Velocity) + offsetof(VELOCITY, y), TypeDouble},
    {"VelocityWiggle", offsetof(SPRAYSTYLE, VelocityWiggle), TypeDouble},
    {"VelocityWidth", offsetof(SPRAYSTYLE, VelocityWidth), TypeDouble},
    {"VelocityRotationSpeed", offsetof(SPRAYSTYLE, VelocityRotationSpeed), TypeDouble},
    {"VelocityMode", offsetof(SPRAYSTYLE, VelocityMode), TypeInt},
    {"Count", offsetof(SPRAYSTYLE, Count), TypeInt},
    {"Size", offsetof(SPRAYSTYLE, Size), TypeInt},
    {"Throwing", offsetof(SPRAYSTYLE, Throwing), TypeDouble},
    {"UseSpin", offsetof(SPRAYSTYLE, UseSpin), TypeBool},
    {"SpinStep", offsetof(SPRAYSTYLE, SpinStep), TypeInt},
    {"SpinAngle", offsetof(SPRAYSTYLE, SpinAngle), TypeDouble},
    {"SpinAngleWiggle", offsetof(SPRAYSTYLE, SpinAngleWiggle), TypeDouble},
    {"UseSplit", offsetof(SPRAYSTYLE, UseSplit), TypeBool},
    {"SplitMode", offsetof(SPRAYSTYLE, SplitMode), TypeInt},
    {"SplitStep1", offsetof(SPRAYSTYLE, SplitStep1), TypeInt},
    {"SplitStep2", offsetof(SPRAYSTYLE, SplitStep2), TypeInt},
    {"SplitAngle1", offsetof(SPRAYSTYLE, SplitAngle1), TypeDouble},
    {"SplitAngle2", offsetof(SPRAYSTYLE, SplitAngle2), TypeDouble},
    {"SplitAngleWiggle", offsetof(SPRAYSTYLE, SplitAngleWiggle), TypeDouble},
    {"SplitLag", offsetof(SPRAYSTYLE, SplitLag), TypeInt},
    {"SplitGenerations", offsetof(SPRAYSTYLE, SplitGenerations), TypeInt},
    {"SplitRate", offsetof(SPRAYSTYLE, SplitRate), TypeDouble},
};
// Taken from the array's size, so a new row is found by the name search in Parse with no other
// change.
const int32_t SprayFieldCount = static_cast<int32_t>(sizeof SprayFields / sizeof SprayFields[0]);

// The enumerators are indices into GeneralNames, because FindName's result is stored directly as
// the field, so both lists must keep the same order.
enum GeneralField : int32_t { GeneralGravityType, GeneralGravityX, GeneralGravityY, GeneralLively };
const char *const GeneralNames[] = {"GravityType", "GravityX", "GravityY", "Lively"};

// The position of a name becomes COLORSTYLE::Coloring in Execute, and a tool's position is passed
// to SwitchTool.
const char *const ColoringNames[] = {"single", "gradation", "cycle", "random"};
const char *const ToolNames[] = {"paint", "erase", "blur"};

// Exact, case-sensitive linear search; on duplicate names the first wins, and -1 means not found.
int32_t FindName(const char *const *names, int32_t count, const std::string &word) {
  for (int32_t i = 0; i < count; ++i) {
    if (word == names[i])
      return i;
  }
  return -1;
}

// The words of one line without its comment: a line whose first word starts with '#' is a
// comment, and a word that is just '#' starts a trailing comment (colours are written #RRGGBB).
std::vector<std::string> SplitWords(const std::string &line) {
  std::vector<std::string> words;
  std::string::size_type i = 0;
  while (i < line.size()) {
    const char c = line[i];
    // The '\r' is skipped because getline leaves it at the end of a CRLF line, so such files parse
    // like LF ones.
    if (c == ' ' || c == '\t' || c == '\r') {
      ++i;
      continue;
    }
    std::string::size_type end = i;
    while (end < line.size() && line[end] != ' ' && line[end] != '\t' && line[end] != '\r')
      ++end;
    std::string word = line.substr(i, end - i);
    // For example "# note" yields no words, while "color fore #FF0000 # red" keeps "#FF0000",
    // which is neither first nor a lone '#', and stops at the lone '#'.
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
  // Parse builds a reader only for lines with at least one word, so Command and ArgumentCount
  // never see an empty list.
  LineReader(int32_t line, std::vector<std::string> words) : Line(line), Words(std::move(words)) {}

  // Failures at parse time always carry a positive line number, so the message gets the "line N: "
  // prefix.
  [[noreturn]] void Fail(const std::string &message) const {
    throw StrokeScriptError(Line, message);
  }

  const std::string &Command() const { return Words[0]; }

  // Demands between `least` and `most` arguments after the command word.
  void Arguments(size_t least, size_t most, const char *usage) const {
    // The command word itself is not counted.
    const size_t n = Words.size() - 1;
    if (n < least || n > most)
      Fail("usage: " + std::string(usage));
  }

  const std::string &Word(size_t i) const { return Words[i]; }
  size_t ArgumentCount() const { return Words.size() - 1; }

  double Number(size_t i) const {
    const std::string &w = Words[i];
    // errno is cleared because strtod only sets it on a range error. Requiring the whole word to
    // be consumed rejects "12px", ERANGE rejects "1e999", and the finiteness check rejects "nan"
    // and "inf".
    errno = 0;
    char *end = nullptr;
    const double value = std::strtod(w.c_str(), &end);
    if (w.empty() || end != w.c_str() + w.size() || errno == ERANGE || !std::isfinite(value))
      Fail("\"" + w + "\" is not a number");
    return value;
  }

  // Returns a double so that ranges up to 4294967295 fit, and callers cast. For example "3.0"
  // passes as 3, while "2.5" fails the whole-number test.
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

  // Points may lie outside the picture, but no farther than StrokeScriptMaxCoordinate in absolute
  // value.
  double Coordinate(size_t i) const {
    const double value = Number(i);
    if (std::fabs(value) > StrokeScriptMaxCoordinate)
      Fail("\"" + Words[i] + "\" is too far outside the picture");
    return value;
  }

  // The accepted words are case-sensitive; "On" fails.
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
    // k walks the hex pairs: 7 characters give k = 0..2, leaving alpha at 255, and 9 characters
    // give k = 0..3. For example "#FF8000" gives bytes {255, 128, 0, 255}, which pack to
    // 0xFF0080FF.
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

// With Present false, Run keeps the caller's picture and its contents.
struct CANVAS {
  bool Present;
  int32_t Width;
  int32_t Height;
  uint32_t Color;
};

} // namespace

// LineCount is the number of the last line read, and it becomes the line reported for failures in
// the final Finish.
struct StrokeScriptMember {
  CANVAS Canvas{false, 0, 0, 0};
  std::vector<STROKE_COMMAND> Commands;
  int32_t LineCount = 0;
};

// A line of 0 marks file-level errors and gets no "line N: " prefix.
StrokeScriptError::StrokeScriptError(int32_t line, const std::string &message)
    : std::runtime_error(line > 0 ? "line " + std::to_string(line) + ": " + message : message),
      Line(line) {}

StrokeScript::StrokeScript() : Member(std::make_unique<StrokeScriptMember>()) {}

StrokeScript::~StrokeScript() = default;

bool StrokeScript::HasCanvas() const { return Member->Canvas.Present; }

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

void StrokeScript::Parse(const std::string &text) {
  // Parsed into a local so that a throw on any line leaves Member untouched.
  StrokeScriptMember parsed;
  std::istringstream lines(text);
  std::string line;
  int32_t number = 0;
  // number counts every line, including blank and comment lines, so error numbers match the file.
  while (std::getline(lines, line)) {
    ++number;
    std::vector<std::string> words = SplitWords(line);
    if (words.empty())
      continue;
    LineReader r(number, std::move(words));
    // Zero-initialised so that slots a command does not use hold defined values.
    STROKE_COMMAND c{};
    c.Line = number;
    const std::string &name = r.Command();
    if (name == "canvas") {
      r.Arguments(2, 3, "canvas WIDTH HEIGHT [#RRGGBBAA]");
      // Blank and comment lines may precede canvas because they add no command; any earlier
      // command or a second canvas fails.
      if (!parsed.Commands.empty() || parsed.Canvas.Present)
        r.Fail("canvas must come first, and only once");
      parsed.Canvas.Present = true;
      parsed.Canvas.Width = static_cast<int32_t>(r.Integer(1, 1, StrokeScriptMaxCanvasSide));
      parsed.Canvas.Height = static_cast<int32_t>(r.Integer(2, 1, StrokeScriptMaxCanvasSide));
      // Without a colour argument the canvas is opaque white.
      parsed.Canvas.Color = r.ArgumentCount() == 3 ? r.Color(3) : 0xFFFFFFFFu;
      // continue keeps canvas out of the command list.
      continue;
    }
    if (name == "seed") {
      r.Arguments(1, 1, "seed NUMBER");
      c.Kind = CommandSeed;
      // The full uint32 range; Execute casts it back to uint32_t for SeedRandom.
      c.Values[0] = r.Integer(1, 0, 4294967295.0);
    } else if (name == "tool") {
      r.Arguments(1, 1, "tool paint|erase|blur");
      c.Kind = CommandTool;
      c.Field = FindName(ToolNames, ToolCount, r.Word(1));
      if (c.Field < 0)
        r.Fail("unknown tool \"" + r.Word(1) + "\" (paint, erase or blur)");
    } else if (name == "color") {
      r.Arguments(2, 2, "color fore|back #RRGGBBAA");
      c.Kind = CommandColor;
      if (r.Word(1) == "fore")
        c.Field = 0;
      else if (r.Word(1) == "back")
        c.Field = 1;
      else
        r.Fail("\"" + r.Word(1) + "\" is neither fore nor back");
      c.Color = r.Color(2);
    } else if (name == "coloring") {
      r.Arguments(1, 1, "coloring single|gradation|cycle|random");
      c.Kind = CommandColoring;
      c.Field = FindName(ColoringNames, 4, r.Word(1));
      if (c.Field < 0)
        r.Fail("unknown coloring \"" + r.Word(1) + "\" (single, gradation, cycle or random)");
    } else if (name == "usefore") {
      r.Arguments(1, 1, "usefore on|off");
      c.Kind = CommandUseFore;
      c.Values[0] = r.Switch(1);
    } else if (name == "cyclelength") {
      r.Arguments(1, 1, "cyclelength TURNS");
      c.Kind = CommandCycleLength;
      c.Values[0] = r.Integer(1, 1, 2147483647.0);
    } else if (name == "spray") {
      r.Arguments(2, 2, "spray NAME VALUE");
      c.Kind = CommandSpray;
      c.Field = -1;
      // There is no break, so on duplicate names the last row would win. Names match exactly, so
      // "gravityArea" must be written as spelled.
      for (int32_t i = 0; i < SprayFieldCount; ++i) {
        if (r.Word(1) == SprayFields[i].Name)
          c.Field = i;
      }
      if (c.Field < 0)
        r.Fail("unknown spray setting \"" + r.Word(1) + "\"");
      // Integer fields must be whole and within int32, so the later cast in SetSprayValue stays in
      // range; boolean fields store 1 or 0.
      switch (SprayFields[c.Field].Type) {
      case TypeInt:
        c.Values[0] = r.Integer(2, -2147483648.0, 2147483647.0);
        break;
      case TypeBool:
        c.Values[0] = r.Switch(2);
        break;
      default:
        c.Values[0] = r.Number(2);
        break;
      }
    } else if (name == "general") {
      r.Arguments(2, 2, "general NAME VALUE");
      c.Kind = CommandGeneral;
      c.Field = FindName(GeneralNames, 4, r.Word(1));
      if (c.Field < 0)
        r.Fail("unknown general setting \"" + r.Word(1) + "\"");
      // GravityType must be 0 or 1 and Lively must be between 0 and 1, while GravityX and GravityY
      // take any finite number.
      if (c.Field == GeneralGravityType) {
        c.Values[0] = r.Integer(2, 0, 1);
      } else {
        c.Values[0] = r.Number(2);
        if (c.Field == GeneralLively && (c.Values[0] < 0 || c.Values[0] > 1))
          r.Fail("Lively must lie between 0 and 1");
      }
    } else if (name == "down" || name == "move") {
      r.Arguments(2, 2, name == "down" ? "down X Y" : "move X Y");
      c.Kind = name == "down" ? CommandDown : CommandMove;
      c.Values[0] = r.Coordinate(1);
      c.Values[1] = r.Coordinate(2);
    } else if (name == "turn") {
      r.Arguments(0, 1, "turn [COUNT]");
      c.Kind = CommandTurn;
      // A bare "turn" means one turn; "turn 0" is allowed and does nothing.
      c.Values[0] = r.ArgumentCount() == 1 ? r.Integer(1, 0, StrokeScriptMaxTurns) : 1;
    } else if (name == "drag") {
      r.Arguments(3, 3, "drag X Y TURNS");
      c.Kind = CommandDrag;
      c.Values[0] = r.Coordinate(1);
      c.Values[1] = r.Coordinate(2);
      // At least one step, so the division by n in Execute's drag never divides by zero.
      c.Values[2] = r.Integer(3, 1, StrokeScriptMaxTurns);
    } else if (name == "up") {
      r.Arguments(0, 0, "up");
      c.Kind = CommandUp;
    } else if (name == "settle") {
      r.Arguments(0, 0, "settle");
      c.Kind = CommandSettle;
    } else {
      r.Fail("unknown command \"" + name + "\"");
    }
    parsed.Commands.push_back(c);
  }
  // This includes trailing blank lines, so end-of-script errors point at the last line of the
  // text.
  parsed.LineCount = number;
  *Member = std::move(parsed);
}

namespace {

// Replays commands on one picture and one engine, as the picture view would drive them.
class StrokeRunner {
public:
  // Holds references only; Run declares the engine before the runner, so the runner is destroyed
  // first and its cancel still reaches a live engine.
  StrokeRunner(Image &picture, Core &engine) : Picture(picture), Engine(engine) {}

  // Ends a stroke left open (by a failure) while the engine still exists.
  ~StrokeRunner() {
    // The destructor can run while a StrokeScriptError unwinds, so any exception from the cancel
    // is swallowed.
    try {
      Send(ToolEventCancel);
    } catch (...) {
    }
  }

  void Execute(const STROKE_COMMAND &c) {
    switch (c.Kind) {
    case CommandSeed:
      SeedRandom(static_cast<uint32_t>(c.Values[0]));
      break;
    case CommandTool:
      SwitchTool(c.Field, &Engine);
      break;
    case CommandColor: {
      // Each colour command copies the current tool's style, changes one field and writes it back,
      // so settings accumulate and affect only the tool selected at that moment.
      COLORSTYLE color = CopyColorStyle(ToolIndexCurrent);
      color.Colors[c.Field] = c.Color;
      SetColorStyle(color, ToolIndexCurrent);
      break;
    }
    case CommandColoring: {
      COLORSTYLE color = CopyColorStyle(ToolIndexCurrent);
      color.Coloring = c.Field;
      SetColorStyle(color, ToolIndexCurrent);
      break;
    }
    case CommandUseFore: {
      COLORSTYLE color = CopyColorStyle(ToolIndexCurrent);
      color.useFore = c.Values[0] != 0;
      SetColorStyle(color, ToolIndexCurrent);
      break;
    }
    case CommandCycleLength: {
      COLORSTYLE color = CopyColorStyle(ToolIndexCurrent);
      color.CycleLength = static_cast<int32_t>(c.Values[0]);
      SetColorStyle(color, ToolIndexCurrent);
      break;
    }
    case CommandSpray:
      SetSprayValue(c.Field, c.Values[0]);
      break;
    case CommandGeneral:
      SetGeneralValue(c.Field, c.Values[0]);
      break;
    case CommandDown:
      // Pointer is set before Send because the event carries Pointer as its position.
      Pointer = {c.Values[0], c.Values[1]};
      Send(ToolEventButtonDown);
      break;
    case CommandMove:
      Pointer = {c.Values[0], c.Values[1]};
      Send(ToolEventMouseMove);
      break;
    case CommandTurn:
      // Turns without moving the pointer, so a held stroke keeps emitting at the same spot.
      for (int32_t i = 0; i < static_cast<int32_t>(c.Values[0]); ++i)
        Turn();
      break;
    case CommandDrag: {
      // Linear interpolation from the pointer's place before the drag; each step sends a move and
      // then a turn. For example from (0,0) to (10,20) in 4 turns the points are (2.5,5), (5,10),
      // (7.5,15) and (10,20); t reaches exactly 1, so the last step lands on the target.
      const PICTURE_POINT from = Pointer;
      const int32_t n = static_cast<int32_t>(c.Values[2]);
      for (int32_t i = 1; i <= n; ++i) {
        const double t = static_cast<double>(i) / n;
        Pointer = {from.x + (c.Values[0] - from.x) * t, from.y + (c.Values[1] - from.y) * t};
        Send(ToolEventMouseMove);
        Turn();
      }
      break;
    }
    case CommandUp:
      Send(ToolEventButtonUp);
      break;
    case CommandSettle:
      Settle(c.Line);
      break;
    default:
      break;
    }
  }

  // Turns until the settings list is empty: every particle dead and no stroke in progress.
  void Settle(int32_t line) {
    // Busy and the turn limit are checked only while particles remain, so a settle with nothing
    // alive returns at once even with the button down. With limit N, the throw comes after exactly
    // N turns.
    for (int32_t i = 0; Engine.HasParticles(); ++i) {
      if (i == StrokeScriptMaxTurns || IsToolBusy())
        throw StrokeScriptError(line, IsToolBusy()
                                          ? "cannot settle while the button is down"
                                          : "particles still alive after " +
                                                std::to_string(StrokeScriptMaxTurns) + " turns");
      Turn();
    }
  }

  // A button still down at the end of the script is released before settling.
  void Finish(int32_t line) {
    if (IsToolBusy())
      Send(ToolEventButtonUp);
    Settle(line);
  }

  int32_t GetTurns() const { return Turns; }

private:
  // One view turn: the engine's turn on the picture, then the tool's turn event.
  void Turn() {
    // The engine turns first and the tool's turn event follows; Turns counts engine turns and is
    // what Run returns.
    Engine.Turn(Picture, GetGeneralStyle());
    ++Turns;
    Send(ToolEventTurn);
  }

  void Send(int32_t code) {
    TOOL_EVENT event = {Pointer, &Picture, &Engine, code, 0};
    DispatchToolEvent(event);
  }

  static void SetSprayValue(int32_t field, double value) {
    SPRAYSTYLE style = CopySprayStyle(ToolIndexCurrent);
    // memcpy writes exactly the field's own size at its offset: 4 bytes for an int field, one for
    // a bool, 8 for a double. The whole style is then stored back for the current tool.
    unsigned char *at = reinterpret_cast<unsigned char *>(&style) + SprayFields[field].Offset;
    switch (SprayFields[field].Type) {
    case TypeInt: {
      const int32_t v = static_cast<int32_t>(value);
      std::memcpy(at, &v, sizeof v);
      break;
    }
    case TypeBool: {
      const bool v = value != 0;
      std::memcpy(at, &v, sizeof v);
      break;
    }
    default:
      std::memcpy(at, &value, sizeof value);
      break;
    }
    SetSprayStyle(style, ToolIndexCurrent);
  }

  static void SetGeneralValue(int32_t field, double value) {
    GENERALSTYLE general;
    GetGeneralStyle(&general);
    switch (field) {
    case GeneralGravityType:
      general.GravityType = static_cast<int32_t>(value);
      break;
    case GeneralGravityX:
      general.GravityX = value;
      break;
    case GeneralGravityY:
      general.GravityY = value;
      break;
    // Parse only produces the four general fields, so the remaining case is Lively.
    default:
      general.Lively = value;
      break;
    }
    SetGeneralStyle(general);
  }

  Image &Picture;
  Core &Engine;
  PICTURE_POINT Pointer{0, 0};
  int32_t Turns = 0;
};

void CountEmission(const EMIT_REQUEST &, Core &, void *context) {
  // context is the EmissionCounter's int64 Count.
  ++*static_cast<int64_t *>(context);
}

// Installs the emission counter for one run.
class EmissionCounter {
public:
  // The destructor clears the observer, so later emissions never write to a dead Count. Copying is
  // deleted because two copies would each clear the single observer.
  EmissionCounter() { SetEmissionObserver(CountEmission, &Count); }
  ~EmissionCounter() { SetEmissionObserver(nullptr, nullptr); }
  EmissionCounter(const EmissionCounter &) = delete;
  EmissionCounter &operator=(const EmissionCounter &) = delete;
  int64_t Count = 0;
};

// Every tool's spray and colour styles and the general style return to defaults, so one run does
// not inherit settings from earlier ones.
void ResetSettings() {
  for (int32_t tool = 0; tool < ToolCount; ++tool) {
    SetSprayStyle(DefaultSprayStyle(), tool);
    SetColorStyle(DefaultColorStyle(), tool);
  }
  SetGeneralStyle(DefaultGeneralStyle());
  DestroyTools(); // a tool left over from elsewhere may hold a stroke of another engine
  SelectTool(ToolIndexPaint);
}

} // namespace

STROKE_RESULT StrokeScript::Run(Image &picture) const {
  const StrokeScriptMember &m = *Member;
  // With a canvas the picture is recreated and filled; otherwise the caller's picture is used as
  // it is but must have 4 bytes per pixel.
  if (m.Canvas.Present) {
    picture.Reset(m.Canvas.Width, m.Canvas.Height, 4);
    for (int32_t y = 0; y < m.Canvas.Height; ++y) {
      unsigned char *row = picture.GetWritableRow(y);
      for (int32_t x = 0; x < m.Canvas.Width; ++x) {
        // Channel k gets byte k of the colour, so the bytes in memory run red, green, blue, alpha.
        for (int32_t k = 0; k < 4; ++k)
          row[4 * x + k] = static_cast<unsigned char>(m.Canvas.Color >> (8 * k));
      }
    }
  } else if (picture.GetBytesPerPixel() != 4) {
    throw StrokeScriptError(0, "the picture must have 4 bytes a pixel");
  }
  ResetSettings();
  // Seeded after the reset so identical scripts replay identically; a seed command may change the
  // seed later.
  SeedRandom(1);
  Core engine;
  engine.SetPictureSize(picture.GetWidth(), picture.GetHeight());
  engine.SetMode(ToolIndexPaint);
  // Declared after the engine and before the runner, so the counter also sees the runner's final
  // cancel.
  EmissionCounter counter;
  StrokeRunner runner(picture, engine);
  for (const STROKE_COMMAND &c : m.Commands)
    runner.Execute(c);
  // Errors from this final settle carry the script's last line number.
  runner.Finish(m.LineCount);
  return {runner.GetTurns(), counter.Count};
}

} // namespace app
