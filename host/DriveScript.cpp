/*
 * Turns a line-based text script into a list of DRIVE_STEP records. Each line loses everything
 * from '#' on and is split at whitespace; the first word, lower-cased, is the command, optionally
 * preceded by ctrl+, shift+ or alt+ prefixes. Commands with only integer arguments are described
 * by the Forms table, and ParseStep handles the others one branch each. Parsing stops at the first
 * bad line with "line N: reason". Command and key names resolve through name tables in which 0
 * means not found.
 */
#include "host/DriveScript.h"

#include "resources/ids.h"

#include <cctype>
#include <climits>
#include <cstdlib>
#include <sstream>

namespace app {

namespace {

// Lookups through FindNamed return 0 for an unknown name, so a 0 result is always read as missing.
struct NAMED_VALUE {
  const char *Name;
  int32_t Value;
};

// Stringizing makes each name the identifier's own spelling, so "IDM_UNDO" maps to IDM_UNDO;
// FindDriveCommand matches these upper-case spellings exactly, and script arguments are not
// lower-cased.
#define DRIVE_COMMAND(id)                                                                          \
  { #id, id }
const NAMED_VALUE CommandNames[] = {
    DRIVE_COMMAND(IDM_OPTION),        DRIVE_COMMAND(IDM_EXIT),
    DRIVE_COMMAND(IDM_TOOL_PAINT),    DRIVE_COMMAND(IDM_TOOL_ERASE),
    DRIVE_COMMAND(IDM_TOOL_BLUR),     DRIVE_COMMAND(IDM_UNDO),
    DRIVE_COMMAND(IDM_REDO),          DRIVE_COMMAND(IDM_CLEAR),
    DRIVE_COMMAND(IDM_PAUSE),         DRIVE_COMMAND(IDM_ERASE_PARTICLES),
    DRIVE_COMMAND(IDM_ZOOM_25),       DRIVE_COMMAND(IDM_ZOOM_50),
    DRIVE_COMMAND(IDM_ZOOM_75),       DRIVE_COMMAND(IDM_ZOOM_100),
    DRIVE_COMMAND(IDM_ZOOM_150),      DRIVE_COMMAND(IDM_ZOOM_200),
    DRIVE_COMMAND(IDM_ZOOM_300),      DRIVE_COMMAND(IDM_ZOOM_400),
    DRIVE_COMMAND(IDM_ZOOM_OUT),      DRIVE_COMMAND(IDM_ZOOM_IN),
    DRIVE_COMMAND(IDM_MAT_CHECK),     DRIVE_COMMAND(IDM_MAT_WHITE),
    DRIVE_COMMAND(IDM_MAT_BLACK),     DRIVE_COMMAND(IDM_TOOLBAR),
    DRIVE_COMMAND(IDM_STATUSBAR),     DRIVE_COMMAND(IDM_PANEL_GENERAL),
    DRIVE_COMMAND(IDM_PANEL_SPRAY),   DRIVE_COMMAND(IDM_PANEL_COLOR),
    DRIVE_COMMAND(IDM_PANEL_CATALOG), DRIVE_COMMAND(IDM_HELP),
    DRIVE_COMMAND(IDM_ABOUT),         DRIVE_COMMAND(IDM_SWAP_COLORS),
    DRIVE_COMMAND(IDM_SIZE_LARGER),   DRIVE_COMMAND(IDM_SIZE_SMALLER),
    DRIVE_COMMAND(IDM_PANELS_AWAY),   DRIVE_COMMAND(IDM_ZOOM_FIT),
    DRIVE_COMMAND(IDM_SYMMETRY),
};
#undef DRIVE_COMMAND

// Virtual-key codes by name; letters and digits are their own upper-case character codes and
// f1 to f24 are counted from 0x70.
const NAMED_VALUE KeyNames[] = {
    {"backspace", 0x08}, {"tab", 0x09},      {"enter", 0x0D},   {"return", 0x0D},
    {"shift", 0x10},     {"ctrl", 0x11},     {"control", 0x11}, {"alt", 0x12},
    {"pause", 0x13},     {"escape", 0x1B},   {"esc", 0x1B},     {"space", 0x20},
    {"pageup", 0x21},    {"pagedown", 0x22}, {"end", 0x23},     {"home", 0x24},
    {"left", 0x25},      {"up", 0x26},       {"right", 0x27},   {"down", 0x28},
    {"insert", 0x2D},    {"delete", 0x2E},   {"del", 0x2E},     {"add", 0x6B},
    {"subtract", 0x6D},  {"plus", 0xBB},     {"minus", 0xBD},   {"[", 0xDB},
    {"]", 0xDD},         {"=", 0xBB},        {"-", 0xBD},
};

const NAMED_VALUE Modifiers[] = {{"ctrl", DriveKeyControl},
                                 {"control", DriveKeyControl},
                                 {"shift", DriveKeyShift},
                                 {"alt", DriveKeyAlt}};

// How each command reads its arguments: the number of integers it needs and may have, and
// whether they are times (not negative).
struct COMMAND_FORM {
  const char *Name;
  DRIVE_OP Op;
  int MinValues;
  int MaxValues;
  bool Times;
};

// Forms are checked before the other commands. A form with MinValues 0 gets a default when the
// argument is left out, for example "wait-window" alone waits DriveWindowWaitMs. The fifth value
// of the two drags is their time and is checked separately.
const COMMAND_FORM Forms[] = {
    {"wait-window", DRIVE_OP::WaitWindow, 0, 1, true},
    {"sleep", DRIVE_OP::Sleep, 1, 1, true},
    {"down", DRIVE_OP::Down, 2, 2, false},
    {"move", DRIVE_OP::Move, 2, 2, false},
    {"up", DRIVE_OP::Up, 2, 2, false},
    {"drag", DRIVE_OP::Drag, 5, 5, false},
    {"wait-quiet", DRIVE_OP::WaitQuiet, 0, 1, true},
    {"wheel", DRIVE_OP::Wheel, 3, 3, false},
    {"click-view", DRIVE_OP::ClickView, 2, 2, false},
    {"middle-drag", DRIVE_OP::MiddleDrag, 5, 5, false},
    {"close", DRIVE_OP::Close, 0, 0, false},
    {"memory", DRIVE_OP::Memory, 0, 0, false},
};

std::string Lower(std::string text) {
  for (char &c : text)
    c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

bool ParseInt(const std::string &word, int32_t &value) {
  if (word.empty())
    return false;
  char *end = nullptr;
  // Only whole decimal words are accepted: "12" and "-7" pass, "12px" and "1e3" fail. A word
  // beyond long long clamps to LLONG_MAX, which the int32_t range check then rejects.
  const long long parsed = std::strtoll(word.c_str(), &end, 10);
  if (*end != '\0' || !(std::isdigit(static_cast<unsigned char>(word.back()))) ||
      parsed < INT32_MIN || parsed > INT32_MAX)
    return false;
  value = static_cast<int32_t>(parsed);
  return true;
}

int32_t FindNamed(const NAMED_VALUE *table, size_t count, const std::string &name) {
  // Linear and case-sensitive; the first entry with the name wins.
  for (size_t i = 0; i < count; ++i)
    if (name == table[i].Name)
      return table[i].Value;
  return 0;
}

// The words from `first` on, one space between two.
std::string JoinWords(const std::vector<std::string> &words, size_t first) {
  std::string joined;
  // For the words {"a", "b", "c"} and first 1 the result is "b c".
  for (size_t i = first; i < words.size(); ++i)
    joined += (i > first ? " " : "") + words[i];
  return joined;
}

// One line's words after the command; false with the reason in `error`.
bool ParseStep(const std::string &command, const std::vector<std::string> &words, DRIVE_STEP &step,
               std::string &error) {
  for (const COMMAND_FORM &form : Forms) {
    if (command != form.Name)
      continue;
    const int count = static_cast<int>(words.size());
    // The message follows the form: "close x" gives "close takes no arguments", "sleep" alone
    // gives "sleep takes 1 number", and "wait-window 1 2" gives "wait-window takes at most 1
    // number".
    if (count < form.MinValues || count > form.MaxValues) {
      const auto numbers = [](int n) {
        return std::to_string(n) + (n == 1 ? " number" : " numbers");
      };
      error = command + (form.MaxValues == 0 ? " takes no arguments"
                         : form.MinValues == form.MaxValues
                             ? " takes " + numbers(form.MinValues)
                             : " takes at most " + numbers(form.MaxValues));
      return false;
    }
    step.Op = form.Op;
    for (int i = 0; i < count; ++i) {
      if (!ParseInt(words[i], step.Values[i])) {
        error = "\"" + words[i] + "\" is not a number";
        return false;
      }
      // In time forms every value must be at least 0; in the drags only the fifth value, the time,
      // must be.
      const bool time =
          form.Times || ((form.Op == DRIVE_OP::Drag || form.Op == DRIVE_OP::MiddleDrag) && i == 4);
      if (time && step.Values[i] < 0) {
        error = "a time cannot be negative";
        return false;
      }
    }
    if (count == 0 && form.Op == DRIVE_OP::WaitWindow)
      step.Values[0] = DriveWindowWaitMs;
    if (count == 0 && form.Op == DRIVE_OP::WaitQuiet)
      step.Values[0] = DriveQuietWaitMs;
    return true;
  }
  if (command == "command") {
    step.Op = DRIVE_OP::Command;
    if (words.size() != 1) {
      error = "command takes one id";
      return false;
    }
    int32_t id = 0;
    if (!ParseInt(words[0], id))
      id = FindDriveCommand(words[0]);
    // A name that is not in the table yields 0 and fails here, like a number outside 1 to 0xFFFF,
    // the 16-bit range of a command id.
    if (id < 1 || id > 0xFFFF) {
      error = "\"" + words[0] + "\" is not a command id";
      return false;
    }
    step.Values[0] = id;
    return true;
  }
  if (command == "key") {
    step.Op = DRIVE_OP::Key;
    if (words.size() != 1) {
      error = "key takes one name such as ctrl+z";
      return false;
    }
    std::string rest = Lower(words[0]);
    size_t plus;
    // A trailing "+" names the plus key itself ("ctrl++"), so split only before the last
    // character.
    while ((plus = rest.find('+', 0)) != std::string::npos && plus + 1 < rest.size()) {
      const int32_t modifier =
          FindNamed(Modifiers, sizeof Modifiers / sizeof Modifiers[0], rest.substr(0, plus));
      if (modifier == 0) {
        error = "\"" + rest.substr(0, plus) + "\" is not ctrl, shift or alt";
        return false;
      }
      step.Modifiers.push_back(modifier);
      rest.erase(0, plus + 1);
    }
    step.Key = rest == "+" ? 0xBB : FindDriveKey(rest);
    if (step.Key == 0) {
      error = "\"" + rest + "\" is not a key name";
      return false;
    }
    return true;
  }
  if (command == "hold" || command == "release") {
    step.Op = command == "hold" ? DRIVE_OP::Hold : DRIVE_OP::Release;
    if (words.size() != 1) {
      error = command + " takes one key name such as space";
      return false;
    }
    // No lower-casing is needed here because FindDriveKey lower-cases the name itself.
    step.Key = FindDriveKey(words[0]);
    if (step.Key == 0) {
      error = "\"" + words[0] + "\" is not a key name";
      return false;
    }
    return true;
  }
  if (command == "snapshot" || command == "screenshot-desktop") {
    step.Op = command == "snapshot" ? DRIVE_OP::Snapshot : DRIVE_OP::DesktopShot;
    // Arguments are split at whitespace, so a name with spaces arrives as several words and is
    // rejected.
    if (words.size() != 1) {
      error = command + " takes one file name (without spaces)";
      return false;
    }
    step.File = words[0];
    return true;
  }
  if (command == "screenshot") {
    step.Op = DRIVE_OP::Screenshot;
    if (words.empty()) {
      error = "screenshot takes one file name (without spaces)";
      return false;
    }
    step.File = words[0];
    // Every word after the file name, joined with single spaces, becomes the window title.
    step.Window = JoinWords(words, 1);
    return true;
  }
  if (command == "pen-drag") {
    // X1 Y1 P1 X2 Y2 P2 MS: the positions and the time into Values as a drag's, the pressures
    // beside them.
    step.Op = DRIVE_OP::PenDrag;
    if (words.size() != 7) {
      error = "pen-drag takes X1 Y1 P1 X2 Y2 P2 MS";
      return false;
    }
    // Words X1 Y1 P1 X2 Y2 P2 MS sit at indices 0 to 6; taking 0, 1, 3, 4 and 6 fills Values as X1
    // Y1 X2 Y2 MS, the layout of a drag, and indices 2 and 5 give the pressures.
    const int order[5] = {0, 1, 3, 4, 6};
    for (int i = 0; i < 5; ++i) {
      if (!ParseInt(words[order[i]], step.Values[i])) {
        error = "\"" + words[order[i]] + "\" is not a number";
        return false;
      }
    }
    if (step.Values[4] < 0) {
      error = "a time cannot be negative";
      return false;
    }
    for (int i = 0; i < 2; ++i) {
      const std::string &word = words[i == 0 ? 2 : 5];
      char *end = nullptr;
      step.Pressures[i] = std::strtod(word.c_str(), &end);
      // The negated range test also rejects "nan", because every comparison with NaN is false;
      // "inf" fails the upper bound.
      if (word.empty() || *end != '\0' || !(step.Pressures[i] >= 0 && step.Pressures[i] <= 1)) {
        error = "\"" + word + "\" is not a pressure from 0.0 to 1.0";
        return false;
      }
    }
    return true;
  }
  if (command == "type") {
    step.Op = DRIVE_OP::Type;
    if (words.empty()) {
      error = "type takes the text to type";
      return false;
    }
    // The joined text has lost runs of blanks, tabs and any blanks at either end, because the line
    // was split into words; "a   b" is typed as "a b".
    step.File = JoinWords(words, 0);
    return true;
  }
  if (command == "click") {
    step.Op = DRIVE_OP::Click;
    // The control id must read as 1 to 0xFFFF, and at least one word of window title must follow
    // it.
    if (words.size() < 2 || !ParseInt(words[0], step.Values[0]) || step.Values[0] < 1 ||
        step.Values[0] > 0xFFFF) {
      error = "click takes a control id and a window title";
      return false;
    }
    step.Window = JoinWords(words, 1);
    return true;
  }
  error = "unknown command \"" + command + "\"";
  return false;
}

// Modifiers before a pointer step's word ("ctrl+shift+click-view") into `modifiers`; the word
// is left in `command`. Only the wheel and the view click take them.
bool SplitModifiers(std::string &command, std::vector<int32_t> &modifiers, std::string &error) {
  size_t plus;
  // The command is already lower-cased, so "Ctrl+Shift+Wheel" yields the control and shift
  // modifiers and leaves "wheel". A trailing "+" leaves an empty command, which fails the check
  // below.
  while ((plus = command.find('+')) != std::string::npos) {
    const int32_t modifier =
        FindNamed(Modifiers, sizeof Modifiers / sizeof Modifiers[0], command.substr(0, plus));
    if (modifier == 0) {
      error = "\"" + command.substr(0, plus) + "\" is not ctrl, shift or alt";
      return false;
    }
    modifiers.push_back(modifier);
    command.erase(0, plus + 1);
  }
  if (!modifiers.empty() && command != "wheel" && command != "click-view") {
    error = "only wheel and click-view take ctrl+, shift+ or alt+";
    return false;
  }
  return true;
}

} // namespace

int32_t FindDriveKey(const std::string &name) {
  const std::string key = Lower(name);
  // A single letter or digit is its upper-case character code, so "a" gives 'A'. A lone "f" is
  // therefore the letter F.
  if (key.size() == 1 && std::isalnum(static_cast<unsigned char>(key[0])))
    return std::toupper(static_cast<unsigned char>(key[0]));
  // "f5" gives 0x70 + 4; "f25", "f0" and "f1x" give 0 and never reach the table.
  if (key.size() >= 2 && key.size() <= 3 && key[0] == 'f' &&
      std::isdigit(static_cast<unsigned char>(key[1]))) {
    int32_t number = 0;
    if (ParseInt(key.substr(1), number) && number >= 1 && number <= 24)
      return 0x70 + number - 1;
    return 0;
  }
  return FindNamed(KeyNames, sizeof KeyNames / sizeof KeyNames[0], key);
}

int32_t FindDriveCommand(const std::string &name) {
  return FindNamed(CommandNames, sizeof CommandNames / sizeof CommandNames[0], name);
}

bool ParseDriveScript(const std::string &text, std::vector<DRIVE_STEP> &steps, std::string &error) {
  // The output list is emptied first; on failure it holds the steps of the lines before the bad
  // one.
  steps.clear();
  std::istringstream lines(text);
  std::string line;
  // Line numbers count every line, including blank ones and lines that hold only a comment, so
  // errors point at the script's real line.
  for (int32_t number = 1; std::getline(lines, line); ++number) {
    // '#' starts a comment anywhere on a line, so no argument, such as typed text or a window
    // title, can contain it.
    const size_t hash = line.find('#');
    if (hash != std::string::npos)
      line.erase(hash);
    std::istringstream in(line);
    std::string command, word;
    if (!(in >> command))
      continue;
    std::vector<std::string> words;
    while (in >> word)
      words.push_back(word);
    DRIVE_STEP step;
    step.Line = number;
    std::string reason;
    // Only the command word is lower-cased; arguments keep their case, which command names and
    // window titles need.
    command = Lower(command);
    if (!SplitModifiers(command, step.Modifiers, reason) ||
        !ParseStep(command, words, step, reason)) {
      error = "line " + std::to_string(number) + ": " + reason;
      return false;
    }
    steps.push_back(step);
  }
  return true;
}

} // namespace app
