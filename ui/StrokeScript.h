// Stroke scripts: a recorded sequence of tool settings and pointer actions, replayed on a
// painting session's picture through the real tools and engine, turn by turn as the picture
// view drives them. The reader and the writer share one command table, and the names of tools,
// colourings and settings come from the product's own tables, so that whatever the writer
// writes the reader reads back to the same commands. The stroke renderer is a thin program over
// it.
//
// One command a line; blanks separate the words. A line whose first word starts with '#' is a
// comment, and so is the rest of a line from a word that is just '#'. Commands:
//
//   canvas W H [#RRGGBB[AA]]   a blank picture of W x H (default opaque white) instead of the
//                              given one; once, and before every command of the pointer
//                              (down, move, turn, drag, up, settle), so that settings
//                              lines may stand before a stroke that brings its own canvas
//   seed N                     restarts the random sequence (a run starts with seed 1)
//   tool paint|erase|blur      switches the tool like the tool buttons: a stroke in progress is
//                              cancelled and all particles are erased (the tool table's names,
//                              in any case)
//   color fore|back #RRGGBB[AA]        the current tool's first or second colour
//   coloring single|gradation|cycle|random
//   usefore on|off
//   cyclelength N
//   spray NAME VALUE           a spray setting of the current tool by its settings name
//                              (Count, Size, Life, VelocityMode, VelocityX, UseSpin, ...: the
//                              names of the spray settings table); stored like the panels
//                              store it, so out-of-range values are clamped
//   preset FILE NAME           the current tool's whole spray style from the entry NAME (the
//                              rest of the line, words joined by one blank; the first of equal
//                              names) of the catalog file FILE
//   general NAME VALUE         GravityType (0 or 1), GravityX, GravityY, Lively (0 to 1); values
//                              outside these bounds are refused
//   symmetry off|vertical|horizontal|both
//   symmetry radial N [mirror] the painting's symmetry from the next turn on: every dab also
//                              in the mirror across the vertical axis, the horizontal one, or
//                              both; or N copies (2 to 16) turned about the centre, with their
//                              mirror images too after "mirror"
//   symmetry-centre X Y        the symmetry's centre at picture position (X, Y), rounded to
//                              half pixels; "symmetry-centre picture" goes back to the
//                              picture's centre
//   pen NAME VALUE             a pen setting of the current tool by its settings name
//                              (PressureCount, CountFloor, PressureSize, SizeFloor,
//                              PressureOpacity, OpacityFloor); floors outside 0 to 100 are
//                              refused
//   pressure P                 the pen's pressure, 0 to 1, for the events that follow (a run
//                              starts at 1, a mouse's full pressure)
//   down X Y                   the left button goes down at picture position (X, Y)
//   move X Y                   the pointer moves to (X, Y); no turn passes
//   turn [N]                   N engine turns (default 1), each followed by the tool's turn
//                              event at the pointer position
//   drag X Y N                 N turns while the pointer moves in even steps to (X, Y)
//   up                         the left button goes up
//   cancel                     the stroke is cancelled (the view lost the mouse)
//   settle                     turns until every particle has died
//
// Commands of a recorded painting session (see SessionRecorder), which replay what the view
// did to the painting document:
//
//   step X Y                   one turn with the pointer at (X, Y): the engine's turn, then the
//                              tool's turn event there
//   history N                  the history keeps at most N entries (HistoryMax; 0: none);
//                              entries beyond that are dropped at once
//   record                     the change since the last history entry becomes one entry, as
//                              when the view finds the engine fallen quiet
//   undo, redo                 one history entry back or forward; refused while particles are
//                              alive or when there is no such entry
//   clear                      the picture becomes transparent black (recorded at once when no
//                              particles are alive)
//   erase-particles            every particle is erased
//   session 1                  first line of a recorded session (the format's version); such a
//                              script must end with the line "end", so that one cut short
//   end                        anywhere is refused
//
// Settings take effect at the next stroke, as they do from the panels. At the end of a script
// the button is released and the engine settles.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>

namespace app {

class Image;
class Session;
struct SYMMETRYSTYLE;

// A script that cannot be read or run, with the line concerned (0: the script as a whole).
class StrokeScriptError : public std::runtime_error {
public:
  StrokeScriptError(int32_t line, const std::string &message);
  int32_t GetLine() const noexcept { return Line; }

private:
  int32_t Line;
};

struct STROKE_RESULT {
  int32_t Turns;     // engine turns run
  int64_t Particles; // particles the tools emitted (before the engine's own drops)
};

// Limits that keep a script's run finite.
enum : int32_t {
  StrokeScriptMaxTurns = 100000,      // turns of one turn, drag or settle command
  StrokeScriptMaxCanvasSide = 4096,   // canvas width and height
  StrokeScriptMaxCoordinate = 100000, // |X| and |Y| of pointer positions
  StrokeSessionVersion = 1            // the version a session line names
};

struct StrokeScriptMember;

class StrokeScript {
public:
  StrokeScript();
  StrokeScript(const StrokeScript &) = delete;
  StrokeScript &operator=(const StrokeScript &) = delete;
  ~StrokeScript();

  // Reads a whole script; on an error throws StrokeScriptError naming the line, and the
  // script stays as it was.
  void Parse(const std::string &text);
  // Parse of a file's contents; a file that cannot be read throws StrokeScriptError line 0.
  void ParseFile(const std::string &path);

  // True when the script brings its own blank picture; its width and height (0 without).
  bool HasCanvas() const;
  int32_t GetCanvasWidth() const;
  int32_t GetCanvasHeight() const;

  // The script in the language Parse reads: the canvas first, then one command a line. Numbers
  // are written so that they read back to the same values, so Parse(Write()) gives the same
  // commands and the same picture.
  std::string Write() const;

  // Writing a script command by command (for recording a session): each line is read as Parse
  // reads a line, then appended, so that a value the reader would refuse throws
  // StrokeScriptError (naming the line it would have been) and leaves the script as it was.
  // AppendLine takes any one command line; the others build theirs from the product's own
  // values.
  void AppendLine(const std::string &line);
  void SetCanvas(int32_t width, int32_t height, uint32_t color);
  void AppendSeed(uint32_t seed);
  void AppendTool(int32_t tool);                  // 0..2
  void AppendColor(int32_t slot, uint32_t color); // 0 fore, 1 back; RGBA, red in the low byte
  void AppendColoring(int32_t coloring);          // ColoringSingle..ColoringRandom
  void AppendUseFore(bool on);
  void AppendCycleLength(int32_t turns);
  // A spray or general setting by its field-table row (y: the second value of a point).
  void AppendSpray(int32_t row, bool y, double value);
  void AppendGeneral(int32_t row, bool y, double value);
  void AppendPen(int32_t row, double value);
  // The symmetry's two lines: its mode (with the copies and the mirror of a radial one) and its
  // centre.
  void AppendSymmetry(const SYMMETRYSTYLE &symmetry);
  void AppendPressure(double pressure);
  void AppendPreset(const std::string &file, const std::string &name);
  void AppendDown(double x, double y);
  void AppendMove(double x, double y);
  void AppendTurn(int32_t turns);
  void AppendDrag(double x, double y, int32_t turns);
  void AppendUp();
  void AppendSettle();

  // Command lines as the writer writes them (without a line end), for writing a script line by
  // line without holding its commands, as a session's recording does. `command` of PointLine is
  // down, move or step.
  static std::string ToolLine(int32_t tool);
  static std::string ColorLine(int32_t slot, uint32_t color);
  static std::string ColoringLine(int32_t coloring);
  static std::string UseForeLine(bool on);
  static std::string CycleLengthLine(int32_t turns);
  static std::string SprayLine(int32_t row, bool y, double value);
  static std::string GeneralLine(int32_t row, bool y, double value);
  static std::string PenLine(int32_t row, double value);
  static std::string PressureLine(double pressure);
  static std::string SymmetryLine(const SYMMETRYSTYLE &symmetry);
  static std::string SymmetryCentreLine(const SYMMETRYSTYLE &symmetry);
  static std::string PointLine(const char *command, double x, double y);

  // Replays the script on the picture (replaced by the canvas, if the script has one; else
  // it must be 4 bytes a pixel) with a new engine started from the session's seed and set to
  // its current tool, until every particle has died. The script's settings commands change the
  // session's records through its setters (its listeners hear each). Throws StrokeScriptError
  // when particles outlive a settle, app::Exception from the engine.
  STROKE_RESULT Run(Image &picture, Session &session) const;
  // Run on a new session: the default settings, the Paint tool and seed 1, so that the result
  // depends only on the script.
  STROKE_RESULT Run(Image &picture) const;

  // Runs from now on show the picture to `frame` after every `every` turns (with the number of
  // turns run) and once more when the run has ended; every < 1 or no function shows nothing.
  using FrameFunction = std::function<void(const Image &picture, int32_t turns)>;
  void SetFrames(int32_t every, FrameFunction frame);

private:
  friend class StrokePlayer;
  std::unique_ptr<StrokeScriptMember> Member;
};

struct StrokePlayerMember;

// Plays a script a slice of turns at a time, so that a window can paint it in idle time
// between its messages; the pixels are those of StrokeScript::Run, however the turns are
// sliced (Run plays through one). The player keeps its own copy of the commands and its own
// engine and generator, started from the session's seed and set to its current tool; the
// picture and the session must outlive it. Dropping a player before it is done cancels its
// stroke.
class StrokePlayer {
public:
  // Prepares the picture (the script's canvas, if it has one; else it must be 4 bytes a pixel,
  // or StrokeScriptError is thrown). Nothing is played yet.
  StrokePlayer(const StrokeScript &script, Image &picture, Session &session);
  StrokePlayer(const StrokePlayer &) = delete;
  StrokePlayer &operator=(const StrokePlayer &) = delete;
  ~StrokePlayer();

  // Plays on for at most `turns` engine turns (the commands without turns in between play
  // at once). True once the script has ended and every particle has died. Throws as Run does.
  bool Play(int32_t turns);
  bool IsDone() const;
  STROKE_RESULT GetResult() const;

private:
  std::unique_ptr<StrokePlayerMember> Member;
};

} // namespace app
