// Painting sessions driven as a person paints, each from a fresh settings folder: the session
// is saved through File > Save Session Script with its name typed into the save dialog, and the
// saved script, replayed on the host's picture by the stroke player the renderer runs, gives
// the picture the host got back, byte for byte.
#include "run_test_support.h"

#include "foundation/Image.h"
#include "tools/picture/PictureFile.h"
#include "ui/StrokeScript.h"

#include <string>

namespace {

using runtest::DriveTest;
using runtest::ReadText;
using runtest::SamePixels;

// The options dialog's three fields, each emptied and typed anew.
std::string SetOptions(const std::string &folder, int32_t turn, int32_t display, int32_t history) {
  std::string steps = "command IDM_OPTION\nscreenshot " + folder + "\\options.png Options\n";
  const int32_t values[3] = {turn, display, history};
  for (int32_t i = 0; i < 3; ++i) {
    steps += "click " + std::to_string(1100 + i) +
             " Options\nkey end\nkey backspace\nkey backspace\nkey backspace\nkey backspace\n"
             "type " +
             std::to_string(values[i]) + "\n";
  }
  return steps + "key enter\nsleep 300\n";
}

// Saved through the menu, as a person saves: Alt+F, S, the name typed, Enter.
std::string SaveAs(const std::string &path, const std::string &folder) {
  return "wait-quiet\nkey alt+f\nkey s\nscreenshot " + folder +
         "\\save-dialog.png Save Session Script\ntype " + path + "\nkey enter\nsleep 800\n";
}

// Strokes of all three tools, a slider and a catalog choice, tool switches, undo and redo,
// Clear and its undo, a pause in a stroke, zoom changes by command and by Ctrl+wheel, and Erase
// particles while they fly.
const char Everything[] = "command IDM_ZOOM_400\n"
                          "drag 200 150 320 200 400\n"
                          "wait-quiet\n"
                          "click 1407 Spray\n"
                          "command IDM_TOOL_ERASE\n"
                          "drag 300 100 150 250 300\n"
                          "wait-quiet\n"
                          "command IDM_UNDO\n"
                          "command IDM_REDO\n"
                          "click 1610 Spray Catalog\n"
                          "command IDM_TOOL_BLUR\n"
                          "down 100 100\n"
                          "move 200 120\n"
                          "command IDM_PAUSE\n"
                          "sleep 300\n"
                          "command IDM_PAUSE\n"
                          "move 260 200\n"
                          "up 260 200\n"
                          "ctrl+wheel 300 200 -2\n"
                          "command IDM_TOOL_PAINT\n"
                          "drag 150 150 250 220 250\n"
                          "command IDM_ERASE_PARTICLES\n"
                          "wait-quiet\n"
                          "command IDM_ZOOM_100\n"
                          "command IDM_CLEAR\n"
                          "wait-quiet\n"
                          "command IDM_UNDO\n"
                          "command IDM_ZOOM_200\n"
                          "drag 120 120 400 300 300\n";

// Short strokes one after another while the previous ones still fly, and colours picked from
// the picture.
const char Busy[] = "command IDM_ZOOM_300\n"
                    "drag 100 100 200 100 150\n"
                    "drag 200 150 100 150 150\n"
                    "ctrl+click-view 150 120\n"
                    "command IDM_TOOL_BLUR\n"
                    "drag 120 90 220 160 200\n"
                    "wait-quiet\n"
                    "command IDM_UNDO\n"
                    "command IDM_UNDO\n"
                    "command IDM_REDO\n"
                    "command IDM_TOOL_ERASE\n"
                    "drag 100 160 260 60 200\n";

// The keys painters know and the Shift+click line: size, colour swap, tools, panels, zoom,
// undo and redo by key, with lines from the end of each stroke.
const char Keys[] = "key ]\nkey ]\nkey x\n"
                    "command IDM_ZOOM_400\n"
                    "drag 200 150 260 180 250\n"
                    "shift+click-view 600 400\n"
                    "wait-quiet\n"
                    "key e\nkey [\n"
                    "shift+click-view 300 450\n"
                    "key tab\nkey tab\n"
                    "wait-quiet\n"
                    "key ctrl+z\nkey ctrl+shift+z\n"
                    "key r\nkey ctrl+0\nkey ctrl+1\nkey ctrl+=\nkey ctrl+-\n"
                    "drag 150 150 250 220 250\n"
                    "key b\n"
                    "shift+click-view 100 100\n";

class SessionScriptTest : public DriveTest {
protected:
  // Drives the session from fresh settings, saves it and replays the saved script on the
  // host's picture; the replay must be the host's result exactly.
  void DriveAndReplay(const std::string &name, const std::string &steps) {
    SCOPED_TRACE(name);
    ForgetSettings();
    const std::string saved = Folder + "\\" + name + ".txt";
    ASSERT_EQ(0u, Drive(steps + SaveAs(saved, Folder) + "close\n"));
    ASSERT_FALSE(SamePixels(Original, Result)) << "the session painted nothing";
    const std::string text = ReadText(saved);
    ASSERT_FALSE(text.empty()) << "no script at " << saved;
    app::StrokeScript script;
    script.Parse(text);
    app::Image replayed;
    replayed.CopyFrom(Original);
    script.Run(replayed);
    EXPECT_TRUE(SamePixels(replayed, Result)) << text.substr(0, 2000);
    // What the script must hold for this to mean anything.
    for (const char *line : {"session 1\n", "\nseed ", "\nstep ", "\nrecord\n", "\nend\n"})
      EXPECT_NE(text.find(line), std::string::npos) << line;
    Texts.push_back(text);
  }

  std::vector<std::string> Texts;
};

TEST_F(SessionScriptTest, DrivenSessionsSavedThroughTheMenuReplayToTheHostsPicture) {
  const struct {
    const char *name;
    std::string steps;
    std::vector<const char *> lines; // what the session must have recorded
  } sessions[] = {
      {"everything",
       Everything,
       {"\ntool erase\n", "\ntool blur\n", "\nundo\n", "\nredo\n", "\nclear\n",
        "\nerase-particles\n", "\nspray Count "}},
      {"busy", Busy, {"\ncolor fore ", "\nundo\n", "\nredo\n"}},
      {"options", SetOptions(Folder, 1, 3, 2) + Everything, {"\nhistory 2\n"}},
      {"keys",
       Keys,
       {"\nspray Size 12\n", "\ncolor fore #000000", "\ntool erase\n", "\nspray Size 9\n",
        "\ntool blur\n", "\ntool paint\n", "\nundo\n", "\nredo\n"}},
  };
  for (const auto &session : sessions) {
    DriveAndReplay(session.name, session.steps);
    if (Texts.empty() || HasFatalFailure())
      return;
    for (const char *line : session.lines)
      EXPECT_NE(Texts.back().find(line), std::string::npos) << session.name << ": " << line;
    Texts.clear();
  }
}

// The same session with engine turns 120 ms apart instead of the usual 40: its script replays
// to its own result exactly, whatever the pace.
TEST_F(SessionScriptTest, ASlowerTurnIntervalReplaysToItsOwnResult) {
  DriveAndReplay("slow", SetOptions(Folder, 120, 1, 100) + Everything);
}

} // namespace
