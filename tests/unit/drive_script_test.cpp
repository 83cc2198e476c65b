// Reading the host program's drive scripts.
#include "host/DriveScript.h"
#include "resources/ids.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using app::DRIVE_OP;
using app::DRIVE_STEP;

TEST(DriveScript, EveryCommandWithCommentsAndDefaults) {
  const std::string script = "# a whole session\n"
                             "wait-window\n"
                             "\n"
                             "  WAIT-WINDOW 2500  # longer\n"
                             "sleep 0\n"
                             "down 10 -4\n"
                             "move 11 12\n"
                             "up 13 14\n"
                             "drag 1 2 300 400 250\n"
                             "command IDM_UNDO\n"
                             "command 40001\n"
                             "key ctrl+shift+Z\n"
                             "key f11\n"
                             "key ctrl++\n"
                             "wait-quiet\n"
                             "wait-quiet 500\n"
                             "screenshot out/one.png\n"
                             "screenshot out/two.png General  Status\n"
                             "click 1305 General Status\n"
                             "close\n"
                             "hold space\n"
                             "release Space\n"
                             "ctrl+wheel 400 300 -2\n"
                             "click-view 5 6\n"
                             "Ctrl+Shift+click-view 200 150\n"
                             "middle-drag 1 2 30 40 90\n"
                             "snapshot now.png\n"
                             "screenshot-desktop all.png\n"
                             "pen-drag 70 300 0.1 670 310 1.0 240\n"
                             "type Z:\\out\\My  Session.txt\n";
  std::vector<DRIVE_STEP> steps;
  std::string error;
  // ParseDriveScript fills steps and reports a failure through error, which is streamed only when
  // the assertion fails.
  ASSERT_TRUE(app::ParseDriveScript(script, steps, error)) << error;
  // Each entry gives the op, the source line counted from 1 including blank and comment-only
  // lines, and the leading numbers; a bare wait-window or wait-quiet takes DriveWindowWaitMs or
  // DriveQuietWaitMs.
  struct Expected {
    DRIVE_OP Op;
    int32_t Line;
    std::vector<int32_t> Values;
  } expected[] = {
      {DRIVE_OP::WaitWindow, 2, {app::DriveWindowWaitMs}},
      {DRIVE_OP::WaitWindow, 4, {2500}},
      {DRIVE_OP::Sleep, 5, {0}},
      {DRIVE_OP::Down, 6, {10, -4}},
      {DRIVE_OP::Move, 7, {11, 12}},
      {DRIVE_OP::Up, 8, {13, 14}},
      {DRIVE_OP::Drag, 9, {1, 2, 300, 400, 250}},
      {DRIVE_OP::Command, 10, {IDM_UNDO}},
      {DRIVE_OP::Command, 11, {40001}},
      {DRIVE_OP::Key, 12, {}},
      {DRIVE_OP::Key, 13, {}},
      {DRIVE_OP::Key, 14, {}},
      {DRIVE_OP::WaitQuiet, 15, {app::DriveQuietWaitMs}},
      {DRIVE_OP::WaitQuiet, 16, {500}},
      {DRIVE_OP::Screenshot, 17, {}},
      {DRIVE_OP::Screenshot, 18, {}},
      {DRIVE_OP::Click, 19, {1305}},
      {DRIVE_OP::Close, 20, {}},
      {DRIVE_OP::Hold, 21, {}},
      {DRIVE_OP::Release, 22, {}},
      {DRIVE_OP::Wheel, 23, {400, 300, -2}},
      {DRIVE_OP::ClickView, 24, {5, 6}},
      {DRIVE_OP::ClickView, 25, {200, 150}},
      {DRIVE_OP::MiddleDrag, 26, {1, 2, 30, 40, 90}},
      {DRIVE_OP::Snapshot, 27, {}},
      {DRIVE_OP::DesktopShot, 28, {}},
      {DRIVE_OP::PenDrag, 29, {70, 300, 670, 310, 240}},
      {DRIVE_OP::Type, 30, {}},
  };
  // Comparing the counts first keeps the indexed loop below from reading past either array.
  ASSERT_EQ(steps.size(), std::size(expected));
  for (size_t i = 0; i < steps.size(); ++i) {
    EXPECT_EQ(steps[i].Op, expected[i].Op) << "step " << i;
    EXPECT_EQ(steps[i].Line, expected[i].Line) << "step " << i;
    // Only as many values as the entry lists are compared, so commands with an empty list check
    // none here; pen-drag's five integers skip its two pressures, which are checked through
    // Pressures below.
    for (size_t v = 0; v < expected[i].Values.size(); ++v)
      EXPECT_EQ(steps[i].Values[v], expected[i].Values[v]) << "step " << i << " value " << v;
  }
  // Step 9 is "key ctrl+shift+Z": the key comes out as upper case 'Z' and the modifiers keep the
  // order they were written in.
  EXPECT_EQ(steps[9].Key, 'Z');
  EXPECT_EQ(steps[9].Modifiers, (std::vector<int32_t>{app::DriveKeyControl, app::DriveKeyShift}));
  EXPECT_EQ(steps[10].Key, 0x7A); // f11
  EXPECT_TRUE(steps[10].Modifiers.empty());
  // "ctrl++" splits into Ctrl and the plus key, not into a modifier followed by an empty name.
  EXPECT_EQ(steps[11].Key, 0xBB); // the plus key
  EXPECT_EQ(steps[14].File, "out/one.png");
  // Without a title the Window field stays empty.
  EXPECT_EQ(steps[14].Window, "");
  EXPECT_EQ(steps[15].File, "out/two.png");
  EXPECT_EQ(steps[15].Window, "General Status"); // the title's words, one space between two
  // click parses its title the same way as screenshot, after the control id 1305 that lands in
  // Values.
  EXPECT_EQ(steps[16].Window, "General Status");
  // hold and release give the same key for "space" and "Space", so key names ignore case.
  EXPECT_EQ(steps[18].Key, 0x20);
  EXPECT_EQ(steps[19].Key, 0x20);
  // "ctrl+wheel" carries its modifier, plain click-view has none, and "Ctrl+Shift+" is accepted in
  // mixed case.
  EXPECT_EQ(steps[20].Modifiers, std::vector<int32_t>{app::DriveKeyControl});
  EXPECT_TRUE(steps[21].Modifiers.empty());
  EXPECT_EQ(steps[22].Modifiers, (std::vector<int32_t>{app::DriveKeyControl, app::DriveKeyShift}));
  EXPECT_EQ(steps[24].File, "now.png");
  EXPECT_EQ(steps[25].File, "all.png");
  // Exact comparison holds because parsing "0.1" yields the same double as the literal 0.1.
  EXPECT_EQ(steps[26].Pressures[0], 0.1);
  EXPECT_EQ(steps[26].Pressures[1], 1.0);
  EXPECT_EQ(steps[27].File, "Z:\\out\\My Session.txt"); // as typed, words one blank apart
}

TEST(DriveScript, BadLinesAreNamed) {
  struct Case {
    const char *Script;
    const char *Error;
  } cases[] = {
      {"close\nfly 1 2\n", "line 2: unknown command \"fly\""},
      {"down 1\n", "line 1: down takes 2 numbers"},
      {"down 1 2 3\n", "line 1: down takes 2 numbers"},
      {"move 1 x\n", "line 1: \"x\" is not a number"},
      {"move 1 2.5\n", "line 1: \"2.5\" is not a number"},
      {"move 1 99999999999\n", "line 1: \"99999999999\" is not a number"},
      {"sleep\n", "line 1: sleep takes 1 number"},
      {"sleep -1\n", "line 1: a time cannot be negative"},
      {"drag 0 0 5 5 -10\n", "line 1: a time cannot be negative"},
      {"wait-quiet 1 2\n", "line 1: wait-quiet takes at most 1 number"},
      {"command IDM_NOTHING\n", "line 1: \"IDM_NOTHING\" is not a command id"},
      {"command 0\n", "line 1: \"0\" is not a command id"},
      {"command 70000\n", "line 1: \"70000\" is not a command id"},
      {"command\n", "line 1: command takes one id"},
      {"key hyper+z\n", "line 1: \"hyper\" is not ctrl, shift or alt"},
      {"key ctrl+nothing\n", "line 1: \"nothing\" is not a key name"},
      {"key f25\n", "line 1: \"f25\" is not a key name"},
      {"key\n", "line 1: key takes one name such as ctrl+z"},
      {"screenshot\n", "line 1: screenshot takes one file name (without spaces)"},
      {"click 1305\n", "line 1: click takes a control id and a window title"},
      {"click ok General Status\n", "line 1: click takes a control id and a window title"},
      {"close now\n", "line 1: close takes no arguments"},
      {"type\n", "line 1: type takes the text to type"},
      {"wheel 1 2\n", "line 1: wheel takes 3 numbers"},
      {"middle-drag 0 0 5 5 -1\n", "line 1: a time cannot be negative"},
      {"hold\n", "line 1: hold takes one key name such as space"},
      {"pen-drag 1 2 0.5 3 4 200\n", "line 1: pen-drag takes X1 Y1 P1 X2 Y2 P2 MS"},
      {"pen-drag 1 2 1.5 3 4 1 200\n", "line 1: \"1.5\" is not a pressure from 0.0 to 1.0"},
      {"pen-drag 1 2 0 3 4 nan 200\n", "line 1: \"nan\" is not a pressure from 0.0 to 1.0"},
      {"pen-drag 1 2 0 3 y 1 200\n", "line 1: \"y\" is not a number"},
      {"pen-drag 1 2 0 3 4 1 -5\n", "line 1: a time cannot be negative"},
      {"snapshot a.png b\n", "line 1: snapshot takes one file name (without spaces)"},
      {"release nothing\n", "line 1: \"nothing\" is not a key name"},
      {"meta+wheel 1 2 1\n", "line 1: \"meta\" is not ctrl, shift or alt"},
      {"ctrl+drag 1 2 3 4 5\n", "line 1: only wheel and click-view take ctrl+, shift+ or alt+"},
  };
  // Fresh vectors for each case keep one script's partly parsed steps or message from leaking into
  // the next.
  for (const Case &c : cases) {
    std::vector<DRIVE_STEP> steps;
    std::string error;
    EXPECT_FALSE(app::ParseDriveScript(c.Script, steps, error)) << c.Script;
    EXPECT_EQ(error, c.Error) << c.Script;
  }
}

// FindDriveKey returns 0 for any name it does not know, here an empty name, two letters and "f0".
// Letters come back upper case whatever case is given, digits as their own character, and function
// keys run from f1 to F24, so "f25" fails in the script test above.
TEST(DriveScript, KeyNames) {
  struct Case {
    const char *Name;
    int32_t Key;
  } cases[] = {{"a", 'A'},    {"Q", 'Q'},       {"7", '7'},        {"f1", 0x70}, {"F24", 0x87},
               {"esc", 0x1B}, {"delete", 0x2E}, {"space", 0x20},   {"f0", 0},    {"tab", 0x09},
               {"", 0},       {"ab", 0},        {"[", 0xDB},       {"]", 0xDD},  {"=", 0xBB},
               {"-", 0xBD},   {"add", 0x6B},    {"subtract", 0x6D}};
  for (const Case &c : cases)
    EXPECT_EQ(app::FindDriveKey(c.Name), c.Key) << c.Name;
  // With modifiers before them: "ctrl+-" is Ctrl and the minus key, not a modifier named "".
  std::vector<app::DRIVE_STEP> steps;
  std::string error;
  ASSERT_TRUE(
      app::ParseDriveScript("key ctrl+-\nkey ctrl+shift+z\nkey ]\nkey ctrl+0\n", steps, error))
      << error;
  // Four lines give four steps, one per key command.
  ASSERT_EQ(4u, steps.size());
  EXPECT_EQ(0xBD, steps[0].Key);
  EXPECT_EQ(std::vector<int32_t>{app::DriveKeyControl}, steps[0].Modifiers);
  EXPECT_EQ('Z', steps[1].Key);
  EXPECT_EQ((std::vector<int32_t>{app::DriveKeyControl, app::DriveKeyShift}), steps[1].Modifiers);
  // "key ]" with no modifier yields the same code that FindDriveKey gives for "]".
  EXPECT_EQ(0xDD, steps[2].Key);
  // After "ctrl+", a 0 is the digit key '0', not a number that ends the name.
  EXPECT_EQ('0', steps[3].Key);
}

} // namespace
