// The host program's drive scripts played against a stand-in plug-in whose small main window
// logs the input and commands it gets.
#include "foundation/Image.h"
#include "tools/picture/PictureFile.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace {

std::string TestFolder() {
  char name[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, name, MAX_PATH);
  std::string path(name);
  return path.substr(0, path.find_last_of('\\') + 1);
}

std::string Scratch(const std::string &name) {
  char folder[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, folder);
  return std::string(folder) + "brushmote-drive-test-" + name;
}

std::string ReadText(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const std::string &path, const std::string &text) {
  std::ofstream out(path, std::ios::binary);
  out << text;
}

struct HostRun {
  DWORD Code = 0xFFFFFFFF;
  std::string Errors; // what the host wrote to its standard error
};

// Runs the host on the stand-in plug-in with the given log (whose name picks the stand-in's
// behaviour) and further arguments.
HostRun RunHost(const std::string &log, const std::string &arguments) {
  HostRun run;
  const std::string errors = log + ".err";
  SECURITY_ATTRIBUTES inherit = {sizeof inherit, nullptr, TRUE};
  HANDLE errorFile = CreateFileA(errors.c_str(), GENERIC_WRITE, FILE_SHARE_READ, &inherit,
                                 CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
  std::string command = "\"" + TestFolder() + BRUSHMOTE_HOST_PATH + "\" --plugin \"" +
                        TestFolder() + BRUSHMOTE_STAND_IN_PATH + "\" --settings \"" + log + "\" " +
                        arguments;
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = errorFile;
  PROCESS_INFORMATION process = {};
  if (CreateProcessA(nullptr, &command[0], nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                     &process)) {
    WaitForSingleObject(process.hProcess, 90000);
    GetExitCodeProcess(process.hProcess, &run.Code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
  }
  CloseHandle(errorFile);
  run.Errors = ReadText(errors);
  DeleteFileA(errors.c_str());
  return run;
}

std::vector<std::string> Lines(const std::string &text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);)
    lines.push_back(line);
  return lines;
}

TEST(HostDriver, ScriptPlaysInputCommandsKeysAndScreenshot) {
  const std::string log = Scratch("play.log"), script = Scratch("play.txt"),
                    shot = Scratch("play-shot.png"), out = Scratch("play-out.png");
  DeleteFileA(shot.c_str());
  WriteText(script, "# one session\n"
                    "wait-window 5000\n"
                    "down 10 20\n"
                    "move 30 40   # while the button is held\n"
                    "up 50 60\n"
                    "drag 20 20 120 100 150\n"
                    "wait-quiet 5000\n"
                    "command IDM_UNDO\n"
                    "command 40001\n"
                    "key ctrl+z\n"
                    "key f11\n"
                    "screenshot " +
                        shot +
                        "\n"
                        "close\n");
  HostRun run = RunHost(log, "--drive \"" + script + "\" \"" + out + "\"");
  EXPECT_EQ(run.Code, 0u) << run.Errors;

  std::vector<std::string> lines = Lines(ReadText(log));
  ASSERT_FALSE(lines.empty());
  long width = 0, height = 0, viewX = 0, viewY = 0;
  ASSERT_EQ(
      std::sscanf(lines[0].c_str(), "window %ld %ld %ld %ld", &width, &height, &viewX, &viewY), 4);
  // The strokes' ends in order; the moves of each stroke apart, as the system may repeat one.
  std::vector<std::string> events;
  std::vector<std::vector<std::string>> strokeMoves;
  for (size_t i = 1; i < lines.size(); ++i) {
    if (lines[i].rfind("down", 0) == 0)
      strokeMoves.emplace_back();
    if (lines[i].rfind("move", 0) == 0 && !strokeMoves.empty())
      strokeMoves.back().push_back(lines[i]);
    else
      events.push_back(lines[i]);
  }
  const std::vector<std::string> expected = {"down 10 20",    "up 50 60",    "down 20 20",
                                             "up 120 100",    "quiet",       "command 33150",
                                             "command 40001", "key ctrl+90", "key 122"};
  EXPECT_EQ(events, expected) << ReadText(log);
  ASSERT_EQ(strokeMoves.size(), 2u);
  EXPECT_NE(std::find(strokeMoves[0].begin(), strokeMoves[0].end(), "move 30 40"),
            strokeMoves[0].end());
  EXPECT_GE(strokeMoves[1].size(), 5u); // a drag of 150 ms moves in steps
  EXPECT_EQ(strokeMoves[1].back(), "move 120 100");

  // The screenshot is the window as the screen shows it: its size, and the red view inside.
  app::Image picture;
  std::string error;
  ASSERT_TRUE(app::ReadPictureFile(shot, picture, error)) << error;
  EXPECT_EQ(picture.GetWidth(), width);
  EXPECT_EQ(picture.GetHeight(), height);
  const unsigned char *pixel = picture.GetPixel(viewX + 100, viewY + 75);
  EXPECT_EQ(pixel[0], 255);
  EXPECT_EQ(pixel[1], 0);
  EXPECT_EQ(pixel[2], 0);

  // The stand-in handed back the inverted picture, and the host wrote it.
  app::Image written, original;
  ASSERT_TRUE(app::ReadPictureFile(out, written, error)) << error;
  app::MakeDefaultPicture(original);
  ASSERT_EQ(written.GetByteSize(), original.GetByteSize());
  EXPECT_EQ(written.GetBits()[0], 255 - original.GetBits()[0]);
  EXPECT_EQ(written.GetBits()[3], original.GetBits()[3]);
  for (const std::string &file : {log, script, shot, out})
    DeleteFileA(file.c_str());
}

// A step that cannot be done ends the run with a message naming its line.
TEST(HostDriver, StepsThatCannotBeDoneNameTheirLine) {
  struct Case {
    const char *Log; // "-none" opens no window
    const char *Script;
    const char *Message;
  } cases[] = {
      {"bad.log", "close\nfly 3 4\n", "line 2: unknown command \"fly\""},
      {"busy.log", "down 5 5\nwait-quiet 300\nclose\n",
       "line 2: the view was not quiet within 300 ms"},
      {"gone-none.log", "close\n", "the run ended without a main window"},
      {"after.log", "close\nmove 1 1\n", "line 2: there is no main window"},
  };
  for (const Case &c : cases) {
    const std::string log = Scratch(c.Log), script = Scratch("steps.txt"),
                      out = Scratch("steps.png");
    WriteText(script, c.Script);
    DeleteFileA(out.c_str());
    HostRun run = RunHost(log, "--drive \"" + script + "\" \"" + out + "\"");
    EXPECT_EQ(run.Code, 7u) << c.Script;
    EXPECT_NE(run.Errors.find(c.Message), std::string::npos) << run.Errors;
    EXPECT_NE(run.Errors.find(script), std::string::npos) << run.Errors;
    EXPECT_EQ(GetFileAttributesA(out.c_str()), INVALID_FILE_ATTRIBUTES);
    DeleteFileA(log.c_str());
    DeleteFileA(script.c_str());
  }
}

// A run that hands back fewer rows than the picture has leaves the host's picture as it was,
// and the host says so with an exit code of its own.
TEST(HostDriver, PictureNotHandedBackIsWrittenUnchangedWithItsOwnCode) {
  app::Image original;
  app::MakeDefaultPicture(original);
  for (const char *mode : {"untouched-none.log", "untouched-half.log"}) {
    const std::string log = Scratch(mode), out = Scratch("untouched.png");
    HostRun run = RunHost(log, "\"" + out + "\"");
    EXPECT_EQ(run.Code, 6u) << mode;
    EXPECT_NE(run.Errors.find("rows"), std::string::npos) << run.Errors;
    app::Image written;
    std::string error;
    ASSERT_TRUE(app::ReadPictureFile(out, written, error)) << error;
    ASSERT_EQ(written.GetByteSize(), original.GetByteSize());
    EXPECT_EQ(std::memcmp(written.GetBits(), original.GetBits(), size_t(written.GetByteSize())), 0)
        << mode;
    DeleteFileA(log.c_str());
    DeleteFileA(out.c_str());
  }
}

} // namespace
