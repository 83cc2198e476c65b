/*
 * Runs the plug-in inside the test program's own thread, against a fake host picture served
 * through row callbacks, with a settings folder and host window of each test's own. A TimerScript
 * plays test steps from a thread timer, so they run inside whichever message loop RunPlugin or a
 * modal box is running. The steps and the host picture are file statics shared by the callbacks,
 * so only one Run can be in progress at a time. DriveTest instead starts a separate host process
 * with the real library and a script file, then reads back the picture it wrote.
 */
#include "run_test_support.h"

#include "document/AppDoc.h"
#include "engine/Core.h"
#include "framework/win32/Frame.h"
#include "framework/win32/Window.h"
#include "plugin/win32/RunPlugin.h"
#include "resources/ids.h"
#include "services/win32/Library.h"
#include "services/win32/RegistryMedia.h"
#include "ui/win32/AppView.h"
#include "ui/win32/AppWiring.h"

#include "tools/picture/PictureFile.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace runtest {

namespace {

// Reached by the row callbacks below, which get no pointer to it.
FakeHost TheHost;

int32_t SourceColor(int32_t row, int32_t, int32_t count, unsigned char *buffer, int32_t) {
  // Row r starts at r × Width × 3 bytes. For example, row 2 of a 64-wide picture starts at byte
  // 384. The callbacks copy from a row's start, ignoring the column they are given.
  std::memcpy(buffer, TheHost.Color.data() + size_t(row) * TheHost.Width * 3, size_t(count) * 3);
  return 0;
}
int32_t SourceAlpha(int32_t row, int32_t, int32_t count, unsigned char *buffer, int32_t, int32_t) {
  std::memcpy(buffer, TheHost.Alpha.data() + size_t(row) * TheHost.Width, size_t(count));
  return 0;
}
int32_t DestinationColor(int32_t row, int32_t, int32_t count, unsigned char *buffer, int32_t) {
  std::memcpy(TheHost.OutColor.data() + size_t(row) * TheHost.Width * 3, buffer, size_t(count) * 3);
  return 0;
}
int32_t DestinationAlpha(int32_t row, int32_t, int32_t count, unsigned char *buffer, int32_t,
                         int32_t) {
  std::memcpy(TheHost.OutAlpha.data() + size_t(row) * TheHost.Width, buffer, size_t(count));
  // The alpha callback counts the stored rows, so a failed start can be shown to have written
  // nothing back.
  ++TheHost.RowsStored;
  return 0;
}

const app::HostRowChannel Source = {SourceColor, SourceAlpha};
const app::HostRowChannel Destination = {DestinationColor, DestinationAlpha};

std::vector<TimerScript::Step> Steps;
size_t NextStep = 0;

// Replaces the message box, so messages are recorded instead of shown.
void CaptureMessage(HWND, const char *text, const char *, UINT) { ShownMessages().push_back(text); }

// Test names become folder names. The '/' that parameterised suites put in names would split the
// path, so "Media/RunSettingsTest" and "…Ended/IniFile" become dashes.
std::string TestName() {
  const auto *info = ::testing::UnitTest::GetInstance()->current_test_info();
  std::string name = std::string(info->test_suite_name()) + "-" + info->name();
  for (char &c : name) {
    if (c == '/') {
      c = '-';
    }
  }
  return name;
}

void DeleteFolderFiles(const std::string &folder) {
  WIN32_FIND_DATAA found;
  HANDLE search = FindFirstFileA((folder + "\\*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) {
    return;
  }
  do {
    // Deletes only files. Subfolders stay, so the folder can be removed only when it has none.
    if ((found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0) {
      DeleteFileA((folder + "\\" + found.cFileName).c_str());
    }
  } while (FindNextFileA(search, &found));
  FindClose(search);
}

std::string ProgramFolder() {
  char name[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, name, MAX_PATH);
  std::string path(name);
  // Keeps the path up to and including the last backslash, so callers can append names directly.
  path.erase(path.find_last_of('\\') + 1);
  return path;
}

} // namespace

std::string ReadText(const std::string &path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

void WriteText(const std::string &path, const std::string &text) {
  std::ofstream(path, std::ios::binary) << text;
}

bool SamePixels(const app::Image &a, const app::Image &b) {
  return a.GetWidth() == b.GetWidth() && a.GetHeight() == b.GetHeight() &&
         std::memcmp(a.GetBits(), b.GetBits(), size_t(a.GetByteSize())) == 0;
}

void DriveTest::SetUp() {
  RunTest::SetUp();
  // Host and library sit in the parent of the test program's folder.
  Host = ProgramFolder() + "..\\brushmote-host.exe";
  Plugin = ProgramFolder() + "..\\brushmote.dll";
  app::MakeDefaultPicture(Original);
}

DWORD DriveTest::Drive(const std::string &script, const std::string &input) {
  // The earlier out.png is deleted first, so a host that writes nothing cannot leave an old
  // picture for this call to read.
  const std::string scriptFile = Folder + "\\script.txt", out = Folder + "\\out.png";
  WriteText(scriptFile, script);
  DeleteFileA(out.c_str());
  std::string command = "\"" + Host + "\" --plugin \"" + Plugin + "\" --settings \"" + Folder +
                        "\\host\" --drive \"" + scriptFile + "\" " +
                        (input.empty() ? "" : "\"" + input + "\" ") + "\"" + out + "\"";
  STARTUPINFOA startup = {};
  startup.cb = sizeof startup;
  PROCESS_INFORMATION process = {};
  if (!CreateProcessA(nullptr, &command[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                      &process)) {
    // This value is returned only when the host process could not be started.
    return 0xFFFFFFFF;
  }
  // The wait gives up after 90 seconds. If the exit code cannot be read, the preset 0xFFFFFFFE is
  // returned.
  WaitForSingleObject(process.hProcess, 90000);
  DWORD code = 0xFFFFFFFE;
  GetExitCodeProcess(process.hProcess, &code);
  CloseHandle(process.hThread);
  CloseHandle(process.hProcess);
  std::string error;
  // Result is emptied before reading, and a read error is ignored.
  Result.Release();
  app::ReadPictureFile(out, Result, error);
  return code;
}

FakeHost &Host() { return TheHost; }

void MakeHostPicture(int32_t width, int32_t height) {
  // Resets RowsStored and the buffers. For 64 × 48, Color holds 9216 bytes and Alpha 3072.
  TheHost = FakeHost();
  TheHost.Width = width;
  TheHost.Height = height;
  TheHost.Color.resize(size_t(width) * height * 3);
  TheHost.Alpha.resize(size_t(width) * height);
  for (size_t i = 0; i < TheHost.Color.size(); ++i) {
    // Bytes wrap modulo 256: index 0 gives 3, index 1 gives 10.
    TheHost.Color[i] = static_cast<unsigned char>(i * 7 + 3);
  }
  for (size_t i = 0; i < TheHost.Alpha.size(); ++i) {
    // Every fifth pixel is transparent. The others vary: index 1 gives 254, index 7 gives 255.
    TheHost.Alpha[i] = static_cast<unsigned char>(i % 5 == 0 ? 0 : 255 - i % 7);
  }
  // The Out buffers start as a constant fill, so a comparison with Color shows rows that were
  // never stored.
  TheHost.OutColor.assign(TheHost.Color.size(), 0xEE);
  TheHost.OutAlpha.assign(TheHost.Alpha.size(), 0xEE);
}

TimerScript::TimerScript(std::vector<Step> steps) {
  Steps = std::move(steps);
  NextStep = 0;
  // A thread timer with no window: Tick runs from any loop on this thread that dispatches
  // messages.
  Timer = SetTimer(nullptr, 0, Interval, &Tick);
}

TimerScript::~TimerScript() {
  KillTimer(nullptr, Timer);
  Steps.clear();
}

bool TimerScript::Finished() const { return NextStep >= Steps.size(); }

// The guard stops a nested Tick, raised inside a step's modal loop, from starting the next step. A
// step returning false stays current and is tried again.
void CALLBACK TimerScript::Tick(HWND, UINT, UINT_PTR, DWORD) {
  // One step at a time: a step that opens a modal loop must not start the next one.
  static bool running = false;
  if (running || NextStep >= Steps.size()) {
    return;
  }
  running = true;
  if (Steps[NextStep]()) {
    ++NextStep;
  }
  running = false;
}

std::vector<std::string> &ShownMessages() {
  static std::vector<std::string> messages;
  return messages;
}

void RunTest::SetUp() {
  ShownMessages().clear();
  // The previous shower is kept so TearDown can put it back.
  Previous = app::SetErrorMessageShower(&CaptureMessage);
  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  Folder = std::string(temp) + "brushmote-run-" + TestName();
  CreateDirectoryA(Folder.c_str(), nullptr);
  ForgetSettings();
  MakeHostPicture(64, 48);
  HostWindow = CreateWindowExA(0, "STATIC", ("host " + TestName()).c_str(), WS_OVERLAPPED, 0, 0,
                               200, 100, nullptr, nullptr, nullptr, nullptr);
}

void RunTest::TearDown() {
  DestroyWindow(HostWindow);
  ForgetSettings();
  RemoveDirectoryA(Folder.c_str());
  app::SetErrorMessageShower(Previous);
}

int32_t RunTest::Run(std::vector<TimerScript::Step> steps, bool expectLoop) {
  // The picture is always 24 bits deep. Width and height are refreshed on each run, since a test
  // may remake the host picture.
  static app::HostPictureInfo info = {0, 0, 24};
  info.width = TheHost.Width;
  info.height = TheHost.Height;
  SettingsPath = Folder + "\\host.settings";
  EXPECT_TRUE(app::AcceptHostRecords(&info, &Destination, &Source, SettingsPath.c_str()));
  HostWasDisabledDuringRun = false;
  // This first step runs at the first tick inside the plug-in's loop, when the host window should
  // be disabled.
  steps.insert(steps.begin(), [this] {
    HostWasDisabledDuringRun = IsWindowEnabled(HostWindow) == FALSE;
    return true;
  });
  TimerScript script(std::move(steps));
  int32_t result = app::RunPlugin(HostWindow);
  // Finished is true only when every step returned true, the inserted one included.
  EXPECT_EQ(expectLoop, script.Finished()) << "the steps did not run as the test expected";
  return result;
}

std::string RunTest::SettingsFile() const { return app::GetSettingsFileName(".ini").GetText(); }

void RunTest::ForgetSettings() {
  DeleteFolderFiles(Folder);
  // Removes the registry switch file and the settings key as well as the folder's files, so one
  // test's medium does not leak into the next.
  DeleteFileA((std::string(app::GetPresetDirectory().GetText()) + "useregistry").c_str());
  RegDeleteTreeA(HKEY_CURRENT_USER, app::SettingsKey);
}

void RunTest::UseRegistry(bool use) {
  std::string preset = app::GetPresetDirectory().GetText();
  CreateDirectoryA(preset.c_str(), nullptr);
  std::string switchFile = preset + "useregistry";
  // The medium follows whether the switch file exists. Its single byte does not matter to this
  // code.
  if (!use) {
    DeleteFileA(switchFile.c_str());
    return;
  }
  HANDLE file =
      CreateFileA(switchFile.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr);
  DWORD written = 0;
  WriteFile(file, "y", 1, &written, nullptr);
  CloseHandle(file);
}

HWND MainWindow() { return app::GetMainWindow(); }

app::AppView &View() { return *static_cast<app::AppView *>(app::GetMainFrame()->GetView()); }

app::Session &RunSession() { return View().GetSession(); }

std::vector<unsigned char> PictureBytes() {
  const app::Image &picture = View().GetAppDoc().GetPicture();
  return {picture.GetBits(), picture.GetBits() + picture.GetByteSize()};
}

POINT Over(int32_t x, int32_t y) {
  RECT client = {};
  GetClientRect(View().GetHandle(), &client);
  const auto size = View().GetAppDoc().GetPictureSize();
  // Centres the picture in the client area. For an 800 × 600 client and a 640 × 480 picture, pixel
  // (10, 20) is at (90, 80).
  return POINT{(client.right - size.first) / 2 + x, (client.bottom - size.second) / 2 + y};
}

POINT PointerOver(int32_t x, int32_t y) {
  const POINT point = Over(x, y);
  POINT screen = point;
  ClientToScreen(View().GetHandle(), &screen);
  SetCursorPos(screen.x, screen.y);
  return point;
}

TimerScript::Step Mouse(UINT message, int32_t x, int32_t y) {
  return [message, x, y] {
    const POINT point = PointerOver(x, y);
    // Every message but the button-up carries MK_LBUTTON, so moves count as a drag.
    PostMessageA(View().GetHandle(), message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON,
                 MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y)));
    return true;
  };
}

std::vector<TimerScript::Step> Join(std::initializer_list<std::vector<TimerScript::Step>> parts) {
  std::vector<TimerScript::Step> all;
  for (const auto &part : parts)
    all.insert(all.end(), part.begin(), part.end());
  return all;
}

TimerScript::Step Command(int32_t id) {
  return [id] {
    SendMessageA(MainWindow(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
    return true;
  };
}

TimerScript::Step Close() {
  return [] {
    SendMessageA(MainWindow(), WM_CLOSE, 0, 0);
    return true;
  };
}

TimerScript::Step Check(std::function<void()> check) {
  return [check] {
    check();
    return true;
  };
}

void SetPaused(bool paused) {
  // IDM_PAUSE toggles, so it is sent only when the state differs from the one wanted.
  if (View().IsPaused() != paused)
    SendMessageA(MainWindow(), WM_COMMAND, MAKEWPARAM(IDM_PAUSE, 0), 0);
}

TimerScript::Step Ready(uint32_t seed) {
  return Check([seed] {
    View().GetAppDoc().GetEngine().SeedRandom(seed);
    SetPaused(true);
  });
}

TimerScript::Step Turns(uint64_t count) {
  return [count] {
    SetPaused(false);
    const uint64_t target = View().GetTurnCount() + count;
    const DWORD start = GetTickCount();
    // Drives the view's idle turns directly, giving up after 5 seconds. The expectation below then
    // reports the shortfall.
    while (View().GetTurnCount() < target && GetTickCount() - start < 5000)
      View().OnIdle();
    SetPaused(true);
    EXPECT_EQ(target, View().GetTurnCount()) << "the view did not turn";
    return true;
  };
}

TimerScript::Step WaitQuiet() {
  return [] {
    SetPaused(false);
    // Returning false until the view answers 1 makes the script retry at each tick.
    return SendMessageA(MainWindow(), app::GetQuietQueryMessage(), 0, 0) == 1;
  };
}

std::vector<TimerScript::Step> SeededStroke(uint32_t seed, const std::vector<POINT> &path,
                                            uint64_t turns) {
  std::vector<TimerScript::Step> steps = {Ready(seed)};
  for (size_t i = 0; i < path.size(); ++i) {
    steps.push_back(Mouse(i == 0 ? WM_LBUTTONDOWN : WM_MOUSEMOVE, path[i].x, path[i].y));
    steps.push_back(Turns(turns));
  }
  // The path must hold at least one point, because the button-up uses its last point.
  steps.push_back(Mouse(WM_LBUTTONUP, path.back().x, path.back().y));
  steps.push_back(WaitQuiet());
  return steps;
}

} // namespace runtest
