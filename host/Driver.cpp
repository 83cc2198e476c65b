#include "host/Driver.h"

#include "foundation/Image.h"
#include "host/DriveScript.h"
#include "resources/ids.h"
#include "tools/picture/PictureFile.h"

#include <windows.h>

#include <psapi.h>

#include <atomic>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <sstream>
#include <thread>
#include <vector>

namespace app {

namespace {

const char MainTitlePrefix[] = "Brushmote";
const DWORD PollMs = 20;           // between two looks at a window or an answer
const DWORD SettleMs = 30;         // after each input event, so that the run takes it in order
const DWORD DragStepMs = 15;       // between two moves of a drag
const DWORD FirstWindowMs = 30000; // for the main window before the first step
const DWORD CloseWaitMs = 10000;   // for the main window to go after close
const DWORD EndRunWaitMs = 15000;  // for the run to end after a failed step

// Waits `ms` milliseconds while taking in this thread's messages. The driver's thread owns no
// window, yet it has the system's attention all the same: under Wine it holds a connection to
// the X display of its own (opened by the real input it sends), whose events are read only when
// the thread looks at its messages. A driver that only slept kept every one of them, and a long
// session's memory rose with the input it was sent (some 200 bytes an event), through no fault
// of the plug-in.
void Rest(DWORD ms) {
  const DWORD start = GetTickCount();
  for (;;) {
    MSG message;
    while (PeekMessageA(&message, nullptr, 0, 0, PM_REMOVE))
      DispatchMessageA(&message);
    const DWORD spent = GetTickCount() - start;
    if (spent >= ms)
      return;
    MsgWaitForMultipleObjects(0, nullptr, FALSE, ms - spent, QS_ALLINPUT);
  }
}

// A step that cannot be done; the message names the line.
struct StepFailure {
  std::string Reason;
};

struct FIND_WINDOW {
  DWORD Process;
  HWND Found;
};

BOOL CALLBACK FindMainWindowProc(HWND window, LPARAM data) {
  FIND_WINDOW &find = *reinterpret_cast<FIND_WINDOW *>(data);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != find.Process || !IsWindowVisible(window) || GetMenu(window) == nullptr)
    return TRUE;
  char title[64] = {};
  GetWindowTextA(window, title, sizeof title);
  if (std::strncmp(title, MainTitlePrefix, sizeof MainTitlePrefix - 1) != 0)
    return TRUE;
  find.Found = window;
  return FALSE;
}

HWND FindMainWindow() {
  FIND_WINDOW find = {GetCurrentProcessId(), nullptr};
  EnumWindows(FindMainWindowProc, reinterpret_cast<LPARAM>(&find));
  return find.Found;
}

struct FIND_TITLED {
  DWORD Process;
  const char *Title;
  HWND Found;
};

BOOL CALLBACK FindTitledWindowProc(HWND window, LPARAM data) {
  FIND_TITLED &find = *reinterpret_cast<FIND_TITLED *>(data);
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  char title[128] = {};
  GetWindowTextA(window, title, sizeof title);
  if (process != find.Process || !IsWindowVisible(window) || std::strcmp(title, find.Title) != 0)
    return TRUE;
  find.Found = window;
  return FALSE;
}

// A visible top-level window of this process with exactly that title, or null.
HWND FindTitledWindow(const std::string &title) {
  FIND_TITLED find = {GetCurrentProcessId(), title.c_str(), nullptr};
  EnumWindows(FindTitledWindowProc, reinterpret_cast<LPARAM>(&find));
  return find.Found;
}

} // namespace

struct DriverMember {
  std::string ScriptName;
  std::vector<DRIVE_STEP> Steps;
  std::thread Thread;
  std::atomic<bool> RunOver{false};
  std::atomic<bool> Failed{false};
  std::string Error; // written by the thread before Failed is set
  int FailureExitCode = 1;
  HWND Main = nullptr;
  UINT QuietQuery = 0;

  void Play();
  void PlayStep(const DRIVE_STEP &step);
  void Fail(int32_t line, const std::string &reason);

  // Waits until the main window exists, at most `ms`.
  void WaitWindow(DWORD ms);
  HWND MainWindow();
  HWND View();
  // Lets the main window's thread handle everything sent before.
  void Sync();
  // Makes the main window the foreground window unless a window of the run (the main window, or
  // a panel or dialog owned by it) already is, so that keys reach an open dialog. The host's own
  // window, which the run disables, does not count: a key sent while it still has the
  // keyboard, as at the start of a run, would be lost.
  void BringForward();

  void MouseAt(int32_t x, int32_t y, DWORD buttonFlag);
  // From (values[0], values[1]) to (values[2], values[3]) in values[4] ms, a move every
  // DragStepMs, with the button events given at both ends; `along` runs before each move with
  // the point and the share of the way done.
  void Drag(const int32_t *values, DWORD downFlag, DWORD upFlag,
            const std::function<void(int32_t x, int32_t y, double done)> &along = nullptr);
  // A drag with the stand-in tablet's pen, its pressure going evenly from the first to the
  // second; each pen packet is announced just before the pointer moves there.
  void PenDrag(const int32_t *values, const double *pressures);
  void Key(const DRIVE_STEP &step);
  // Presses (or lets go of) one key; held keys are let go at the end of the script.
  void HoldKey(int32_t key, bool hold);
  void Keys(const std::vector<int32_t> &keys, bool down);
  // Sends again any of the keys that the system no longer reads as down.
  void ConfirmDown(const std::vector<int32_t> &keys);
  // Each character as the keys that give it on the keyboard (Shift held where needed), or as a
  // character of its own where no key gives it.
  void Type(const std::string &text);
  // One line of the process's memory and window-system objects on standard output.
  void Memory(int32_t line);
  void Wheel(const DRIVE_STEP &step);
  void ClickView(const DRIVE_STEP &step);
  std::vector<int32_t> Held;
  void Command(int32_t id);
  void WaitQuiet(DWORD ms);
  // Redrawn first unless `asShown`.
  void Screenshot(const std::string &file, const std::string &title, bool asShown = false,
                  bool desktop = false);
  void Click(int32_t id, const std::string &title);
  // The window of a click or screenshot: waits for it a while, as for a dialog that is
  // opening.
  HWND TitledWindow(const std::string &title);
  // The pointer moved to the screen position, with the button events given.
  void MouseAtScreen(POINT point, DWORD buttonFlags);
  void Close();
};

void DriverMember::Play() {
  int32_t line = 0;
  try {
    WaitWindow(FirstWindowMs);
    for (const DRIVE_STEP &step : Steps) {
      line = step.Line;
      PlayStep(step);
    }
    line = 0;
    while (!Held.empty())
      HoldKey(Held.back(), false);
    if (!RunOver && IsWindow(Main)) // the script left the window open
      Close();
  } catch (const StepFailure &failure) {
    while (!Held.empty()) {
      const int32_t key = Held.back();
      Held.pop_back();
      Keys({key}, false);
    }
    Fail(line, failure.Reason);
  }
}

void DriverMember::PlayStep(const DRIVE_STEP &step) {
  const int32_t *v = step.Values;
  switch (step.Op) {
  case DRIVE_OP::WaitWindow:
    return WaitWindow(static_cast<DWORD>(v[0]));
  case DRIVE_OP::Sleep:
    return Rest(static_cast<DWORD>(v[0]));
  case DRIVE_OP::Down:
    return MouseAt(v[0], v[1], MOUSEEVENTF_LEFTDOWN);
  case DRIVE_OP::Move:
    return MouseAt(v[0], v[1], 0);
  case DRIVE_OP::Up:
    return MouseAt(v[0], v[1], MOUSEEVENTF_LEFTUP);
  case DRIVE_OP::Drag:
    return Drag(v, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP);
  case DRIVE_OP::MiddleDrag:
    return Drag(v, MOUSEEVENTF_MIDDLEDOWN, MOUSEEVENTF_MIDDLEUP);
  case DRIVE_OP::PenDrag:
    return PenDrag(v, step.Pressures);
  case DRIVE_OP::Hold:
    return HoldKey(step.Key, true);
  case DRIVE_OP::Release:
    return HoldKey(step.Key, false);
  case DRIVE_OP::Wheel:
    return Wheel(step);
  case DRIVE_OP::ClickView:
    return ClickView(step);
  case DRIVE_OP::Command:
    return Command(v[0]);
  case DRIVE_OP::Key:
    return Key(step);
  case DRIVE_OP::WaitQuiet:
    return WaitQuiet(static_cast<DWORD>(v[0]));
  case DRIVE_OP::Screenshot:
    return Screenshot(step.File, step.Window);
  case DRIVE_OP::Snapshot:
    return Screenshot(step.File, "", true);
  case DRIVE_OP::DesktopShot:
    return Screenshot(step.File, "", false, true);
  case DRIVE_OP::Click:
    return Click(v[0], step.Window);
  case DRIVE_OP::Type:
    return Type(step.File);
  case DRIVE_OP::Memory:
    return Memory(step.Line);
  case DRIVE_OP::Close:
    return Close();
  }
}

void DriverMember::Fail(int32_t line, const std::string &reason) {
  Error = ScriptName + ": " + (line > 0 ? "line " + std::to_string(line) + ": " : "") + reason;
  Failed = true;
  // End the run: close the main window, and end the process should the run not end.
  HWND main = FindMainWindow();
  if (main != nullptr)
    PostMessageA(main, WM_CLOSE, 0, 0);
  for (DWORD waited = 0; !RunOver && waited < EndRunWaitMs; waited += PollMs)
    Rest(PollMs);
  if (!RunOver) {
    std::fprintf(stderr, "brushmote-host: %s\n", Error.c_str());
    std::fflush(stderr);
    ExitProcess(static_cast<UINT>(FailureExitCode));
  }
}

void DriverMember::WaitWindow(DWORD ms) {
  for (DWORD waited = 0;; waited += PollMs) {
    Main = FindMainWindow();
    if (Main != nullptr)
      return;
    if (RunOver)
      throw StepFailure{"the run ended without a main window"};
    if (waited >= ms)
      throw StepFailure{"no main window within " + std::to_string(ms) + " ms"};
    Rest(PollMs);
  }
}

HWND DriverMember::MainWindow() {
  if (Main == nullptr || !IsWindow(Main))
    Main = FindMainWindow();
  if (Main == nullptr)
    throw StepFailure{"there is no main window"};
  return Main;
}

HWND DriverMember::View() {
  HWND view = GetDlgItem(MainWindow(), IDC_VIEW);
  if (view == nullptr)
    throw StepFailure{"the main window has no view"};
  return view;
}

void DriverMember::Sync() {
  DWORD_PTR result = 0;
  SendMessageTimeoutA(MainWindow(), WM_NULL, 0, 0, SMTO_NORMAL, 5000, &result);
}

void DriverMember::BringForward() {
  HWND main = MainWindow();
  HWND foreground = GetForegroundWindow();
  for (HWND window = foreground != nullptr ? GetAncestor(foreground, GA_ROOT) : nullptr;
       window != nullptr; window = GetWindow(window, GW_OWNER)) {
    if (window == main)
      return;
  }
  // Under Wine the window comes to the front a little later: input sent before would go to the
  // window that had the keyboard.
  SetForegroundWindow(main);
  for (int32_t wait = 0; wait < 50 && GetForegroundWindow() != main; ++wait)
    Rest(20);
}

void DriverMember::MouseAt(int32_t x, int32_t y, DWORD buttonFlag) {
  HWND view = View();
  BringForward();
  POINT point = {x, y};
  ClientToScreen(view, &point);
  MouseAtScreen(point, buttonFlag);
}

void DriverMember::MouseAtScreen(POINT point, DWORD buttonFlag) {
  // Absolute positions are in 1/65536 of the screen; rounded up so that they map back to the
  // same pixel.
  const LONG width = GetSystemMetrics(SM_CXSCREEN), height = GetSystemMetrics(SM_CYSCREEN);
  INPUT input[2] = {};
  input[0].type = INPUT_MOUSE;
  input[0].mi.dx = static_cast<LONG>((static_cast<LONGLONG>(point.x) * 65536 + width - 1) / width);
  input[0].mi.dy =
      static_cast<LONG>((static_cast<LONGLONG>(point.y) * 65536 + height - 1) / height);
  input[0].mi.dwFlags = MOUSEEVENTF_MOVE | MOUSEEVENTF_ABSOLUTE;
  input[1].type = INPUT_MOUSE;
  input[1].mi.dwFlags = buttonFlag;
  const UINT count = buttonFlag != 0 ? 2 : 1;
  if (SendInput(count, input, sizeof(INPUT)) != count)
    throw StepFailure{"the system refused the mouse input"};
  Rest(SettleMs);
}

void DriverMember::Drag(const int32_t *v, DWORD downFlag, DWORD upFlag,
                        const std::function<void(int32_t, int32_t, double)> &along) {
  if (!Held.empty()) { // the pointer goes there first, and the held keys are checked after it
    MouseAt(v[0], v[1], 0);
    ConfirmDown(Held);
  }
  MouseAt(v[0], v[1], downFlag);
  const int32_t steps =
      v[4] / static_cast<int32_t>(DragStepMs) > 1 ? v[4] / static_cast<int32_t>(DragStepMs) : 1;
  for (int32_t i = 1; i <= steps; ++i) {
    Rest(static_cast<DWORD>(v[4] / steps));
    const int32_t x = v[0] + static_cast<int32_t>(static_cast<int64_t>(v[2] - v[0]) * i / steps);
    const int32_t y = v[1] + static_cast<int32_t>(static_cast<int64_t>(v[3] - v[1]) * i / steps);
    if (along)
      along(x, y, static_cast<double>(i) / steps);
    MouseAt(x, y, 0);
  }
  MouseAt(v[2], v[3], upFlag);
}

void DriverMember::PenDrag(const int32_t *v, const double *pressures) {
  using PacketFunction = BOOL(WINAPI *)(DWORD buttons, double pressure, LONG x, LONG y);
  HMODULE tablet = GetModuleHandleW(L"wintab32.dll");
  const auto packet = reinterpret_cast<PacketFunction>(reinterpret_cast<void *>(
      tablet != nullptr ? GetProcAddress(tablet, "StandInTabletPacket") : nullptr));
  if (packet == nullptr)
    throw StepFailure{"the plug-in has not loaded the stand-in tablet library"};
  const auto pen = [&](int32_t x, int32_t y, DWORD buttons, double pressure) {
    POINT point = {x, y};
    ClientToScreen(View(), &point);
    if (!packet(buttons, pressure, point.x, point.y))
      throw StepFailure{"the plug-in has no tablet context open"};
  };
  pen(v[0], v[1], 1, pressures[0]);
  Drag(v, MOUSEEVENTF_LEFTDOWN, MOUSEEVENTF_LEFTUP, [&](int32_t x, int32_t y, double done) {
    pen(x, y, 1, pressures[0] + (pressures[1] - pressures[0]) * done);
  });
  pen(v[2], v[3], 0, 0); // the pen lifted
}

// One keyboard input record for the key going down or up.
static INPUT KeyInput(int32_t key, bool up) {
  INPUT input = {};
  input.type = INPUT_KEYBOARD;
  input.ki.wVk = static_cast<WORD>(key);
  input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(static_cast<UINT>(key), MAPVK_VK_TO_VSC));
  // Arrows and the keys of the block above them are extended keys.
  const bool extended = (key >= VK_PRIOR && key <= VK_DOWN) || key == VK_INSERT || key == VK_DELETE;
  input.ki.dwFlags = (extended ? KEYEVENTF_EXTENDEDKEY : 0) | (up ? KEYEVENTF_KEYUP : 0);
  return input;
}

void DriverMember::Keys(const std::vector<int32_t> &keys, bool down) {
  if (keys.empty())
    return;
  std::vector<INPUT> inputs;
  if (down)
    for (int32_t key : keys)
      inputs.push_back(KeyInput(key, false));
  else
    for (auto it = keys.rbegin(); it != keys.rend(); ++it)
      inputs.push_back(KeyInput(*it, true));
  const UINT count = static_cast<UINT>(inputs.size());
  if (SendInput(count, inputs.data(), sizeof(INPUT)) != count)
    throw StepFailure{"the system refused the key input"};
  Rest(SettleMs);
  if (down)
    ConfirmDown(keys);
}

// Keys held for a click, a drag or a wheel turn must be down when the mouse input arrives.
// Under Wine the window's thread may still have a keyboard-state report of the X server queued
// from the pointer's last move (which knows nothing of keys sent as input) and take it in after
// the keys went down, so that they read as up again. The window's thread first takes in what is
// queued; keys found up after that are sent again.
void DriverMember::ConfirmDown(const std::vector<int32_t> &keys) {
  for (int32_t attempt = 0;; ++attempt) {
    Sync();
    std::vector<INPUT> lifted;
    for (int32_t key : keys)
      if ((GetAsyncKeyState(key) & 0x8000) == 0)
        lifted.push_back(KeyInput(key, false));
    if (lifted.empty())
      return;
    if (attempt == 2)
      throw StepFailure{"the held keys do not stay down"};
    const UINT count = static_cast<UINT>(lifted.size());
    if (SendInput(count, lifted.data(), sizeof(INPUT)) != count)
      throw StepFailure{"the system refused the key input"};
    Rest(SettleMs);
  }
}

void DriverMember::Type(const std::string &text) {
  BringForward();
  for (const char c : text) {
    std::vector<INPUT> inputs;
    const SHORT scan = VkKeyScanA(c);
    if (scan == -1) {
      INPUT input = {};
      input.type = INPUT_KEYBOARD;
      input.ki.wScan = static_cast<unsigned char>(c);
      input.ki.dwFlags = KEYEVENTF_UNICODE;
      inputs.push_back(input);
      input.ki.dwFlags = KEYEVENTF_UNICODE | KEYEVENTF_KEYUP;
      inputs.push_back(input);
    } else {
      const int32_t key = scan & 0xFF;
      const bool shift = (scan & 0x100) != 0;
      if (shift)
        inputs.push_back(KeyInput(VK_SHIFT, false));
      inputs.push_back(KeyInput(key, false));
      inputs.push_back(KeyInput(key, true));
      if (shift)
        inputs.push_back(KeyInput(VK_SHIFT, true));
    }
    const UINT count = static_cast<UINT>(inputs.size());
    if (SendInput(count, inputs.data(), sizeof(INPUT)) != count)
      throw StepFailure{"the system refused the key input"};
    Rest(5);
  }
  Rest(SettleMs);
}

// Windows of this process, child windows included: Wine answers GetGuiResources with 0, so a
// growing count of windows is what shows objects left behind there.
static int32_t CountProcessWindows() {
  struct Counter {
    static BOOL CALLBACK Child(HWND, LPARAM count) {
      ++*reinterpret_cast<int32_t *>(count);
      return TRUE;
    }
    static BOOL CALLBACK Top(HWND window, LPARAM count) {
      DWORD process = 0;
      GetWindowThreadProcessId(window, &process);
      if (process == GetCurrentProcessId()) {
        ++*reinterpret_cast<int32_t *>(count);
        EnumChildWindows(window, &Child, count);
      }
      return TRUE;
    }
  };
  int32_t count = 0;
  EnumWindows(&Counter::Top, reinterpret_cast<LPARAM>(&count));
  return count;
}

// Committed private memory of the process, from a walk of its address space: what private bytes
// would say where the system does not answer them (Wine 8 answers 0).
static unsigned long long CommittedPrivateBytes() {
  unsigned long long bytes = 0;
  MEMORY_BASIC_INFORMATION region = {};
  for (const char *at = nullptr;
       VirtualQuery(at, &region, sizeof region) == sizeof region && region.RegionSize > 0;
       at = static_cast<const char *>(region.BaseAddress) + region.RegionSize) {
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE)
      bytes += region.RegionSize;
  }
  return bytes;
}

struct HEAP_FIGURES {
  unsigned long long Busy = 0;      // bytes of the blocks in use, in every heap of the process
  unsigned long long Blocks = 0;    // blocks in use
  unsigned long long Committed = 0; // bytes the heaps' regions hold committed
};

// The heaps' blocks in use and their regions: the allocations of the plug-in, the C runtime and
// the system together, apart from the room a heap keeps free between them.
static HEAP_FIGURES CountHeaps() {
  HEAP_FIGURES figures;
  std::vector<HANDLE> heaps(GetProcessHeaps(0, nullptr) + 16);
  heaps.resize(GetProcessHeaps(static_cast<DWORD>(heaps.size()), heaps.data()));
  for (HANDLE heap : heaps) {
    if (!HeapLock(heap))
      continue;
    PROCESS_HEAP_ENTRY entry = {};
    while (HeapWalk(heap, &entry)) {
      if ((entry.wFlags & PROCESS_HEAP_ENTRY_BUSY) != 0) {
        figures.Busy += entry.cbData;
        ++figures.Blocks;
      } else if ((entry.wFlags & PROCESS_HEAP_REGION) != 0) {
        figures.Committed += entry.Region.dwCommittedSize;
      }
    }
    HeapUnlock(heap);
  }
  return figures;
}

// The whole of a small file, or empty.
static std::string ReadSmallFile(const std::string &path) {
  std::ifstream file(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

// Under Wine, the Linux status file of the process that runs this program (empty elsewhere).
// Wine opens files in its server, where /proc/self is the server, so the process is found by its
// command line (first word this program) and its Wine prefix, once.
static std::string LinuxStatusPath() {
  static const std::string found = [] {
    char prefix[MAX_PATH] = {};
    if (GetEnvironmentVariableA("WINEPREFIX", prefix, sizeof prefix) == 0)
      return std::string();
    const std::string program = "brushmote-host.exe";
    const std::string wantPrefix = std::string("WINEPREFIX=") + prefix + '\0';
    WIN32_FIND_DATAA entry = {};
    HANDLE search = FindFirstFileA("Z:\\proc\\*", &entry);
    if (search == INVALID_HANDLE_VALUE)
      return std::string();
    std::string path;
    do {
      if (entry.cFileName[0] < '1' || entry.cFileName[0] > '9')
        continue;
      const std::string dir = std::string("Z:\\proc\\") + entry.cFileName + "\\";
      const std::string command = ReadSmallFile(dir + "cmdline");
      const std::string first = command.substr(0, command.find('\0'));
      if (first.size() < program.size() ||
          first.compare(first.size() - program.size(), program.size(), program) != 0)
        continue;
      if (ReadSmallFile(dir + "environ").find(wantPrefix) != std::string::npos)
        path = dir + "status";
    } while (path.empty() && FindNextFileA(search, &entry));
    FindClose(search);
    return path;
  }();
  return found;
}

// Under Wine, the resident pages of the Linux process that runs this program, by kind:
// anonymous pages hold the plug-in's memory and the system's own allocations beside it (the
// Windows side's and those of the Linux libraries under it), file pages the mapped programs,
// libraries and fonts.
static std::string LinuxResidentPages() {
  const std::string path = LinuxStatusPath();
  if (path.empty())
    return std::string();
  std::istringstream status(ReadSmallFile(path));
  std::string text, line;
  while (std::getline(status, line)) {
    const struct {
      const char *Key, *Name;
    } kinds[] = {{"RssAnon:", "anonymous"}, {"RssFile:", "file"}, {"RssShmem:", "shared"}};
    for (const auto &kind : kinds) {
      if (line.compare(0, std::strlen(kind.Key), kind.Key) != 0)
        continue;
      const size_t digits = line.find_first_of("0123456789");
      if (digits != std::string::npos)
        text += std::string(text.empty() ? ", resident " : ", ") + kind.Name + " " +
                line.substr(digits, line.find(' ', digits) - digits) + " KB";
    }
  }
  return text;
}

void DriverMember::Memory(int32_t line) {
  Sync(); // what was sent before has been handled
  PROCESS_MEMORY_COUNTERS_EX counters = {};
  counters.cb = sizeof counters;
  GetProcessMemoryInfo(GetCurrentProcess(), reinterpret_cast<PROCESS_MEMORY_COUNTERS *>(&counters),
                       sizeof counters);
  const HEAP_FIGURES heaps = CountHeaps();
  std::printf(
      "memory line %d: working set %llu KB, private %llu KB, committed private %llu KB, "
      "heap blocks in use %llu KB (%llu), heap regions %llu KB%s, GDI objects %lu, USER "
      "objects %lu, windows %d\n",
      static_cast<int>(line), static_cast<unsigned long long>(counters.WorkingSetSize / 1024),
      static_cast<unsigned long long>(counters.PrivateUsage / 1024), CommittedPrivateBytes() / 1024,
      heaps.Busy / 1024, heaps.Blocks, heaps.Committed / 1024, LinuxResidentPages().c_str(),
      GetGuiResources(GetCurrentProcess(), GR_GDIOBJECTS),
      GetGuiResources(GetCurrentProcess(), GR_USEROBJECTS),
      static_cast<int>(CountProcessWindows()));
  std::fflush(stdout);
}

void DriverMember::HoldKey(int32_t key, bool hold) {
  BringForward();
  Keys({key}, hold);
  if (hold)
    Held.push_back(key);
  else
    for (auto it = Held.begin(); it != Held.end(); ++it)
      if (*it == key) {
        Held.erase(it);
        break;
      }
}

void DriverMember::Wheel(const DRIVE_STEP &step) {
  MouseAt(step.Values[0], step.Values[1], 0);
  Keys(step.Modifiers, true);
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = MOUSEEVENTF_WHEEL;
  input.mi.mouseData = static_cast<DWORD>(step.Values[2] * WHEEL_DELTA);
  const bool sent = SendInput(1, &input, sizeof(INPUT)) == 1;
  Rest(SettleMs);
  Keys(step.Modifiers, false);
  if (!sent)
    throw StepFailure{"the system refused the wheel input"};
}

void DriverMember::ClickView(const DRIVE_STEP &step) {
  MouseAt(step.Values[0], step.Values[1], 0);
  Keys(step.Modifiers, true);
  MouseAt(step.Values[0], step.Values[1], MOUSEEVENTF_LEFTDOWN);
  MouseAt(step.Values[0], step.Values[1], MOUSEEVENTF_LEFTUP);
  Keys(step.Modifiers, false);
}

void DriverMember::Key(const DRIVE_STEP &step) {
  BringForward();
  std::vector<INPUT> inputs;
  const auto add = [&inputs](int32_t key, bool up) { inputs.push_back(KeyInput(key, up)); };
  for (int32_t modifier : step.Modifiers)
    add(modifier, false);
  add(step.Key, false);
  add(step.Key, true);
  for (auto it = step.Modifiers.rbegin(); it != step.Modifiers.rend(); ++it)
    add(*it, true);
  const UINT count = static_cast<UINT>(inputs.size());
  if (SendInput(count, inputs.data(), sizeof(INPUT)) != count)
    throw StepFailure{"the system refused the key input"};
  Rest(SettleMs);
}

void DriverMember::Command(int32_t id) {
  Sync(); // input sent before reaches the run first
  if (!PostMessageA(MainWindow(), WM_COMMAND, MAKEWPARAM(id, 0), 0))
    throw StepFailure{"cannot post the command to the main window"};
  Rest(SettleMs);
}

void DriverMember::WaitQuiet(DWORD ms) {
  for (DWORD waited = 0;; waited += PollMs) {
    DWORD_PTR answer = 0;
    if (SendMessageTimeoutA(MainWindow(), QuietQuery, 0, 0, SMTO_NORMAL, 1000, &answer) != 0 &&
        answer == 1)
      return;
    if (waited >= ms)
      throw StepFailure{"the view was not quiet within " + std::to_string(ms) + " ms"};
    Rest(PollMs);
  }
}

HWND DriverMember::TitledWindow(const std::string &title) {
  for (DWORD waited = 0;; waited += PollMs) {
    if (HWND window = FindTitledWindow(title))
      return window;
    if (waited >= CloseWaitMs)
      throw StepFailure{"no window \"" + title + "\""};
    Rest(PollMs);
  }
}

void DriverMember::Click(int32_t id, const std::string &title) {
  Sync();
  HWND window = TitledWindow(title);
  HWND control = GetDlgItem(window, id);
  if (control == nullptr || !IsWindowVisible(control))
    throw StepFailure{"the window \"" + title + "\" has no control " + std::to_string(id)};
  SetForegroundWindow(window);
  RECT rect = {};
  GetWindowRect(control, &rect);
  MouseAtScreen(POINT{(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2},
                MOUSEEVENTF_LEFTDOWN | MOUSEEVENTF_LEFTUP);
}

void DriverMember::Screenshot(const std::string &file, const std::string &title, bool asShown,
                              bool desktop) {
  HWND main = title.empty() ? MainWindow() : TitledWindow(title);
  if (!asShown)
    RedrawWindow(main, nullptr, nullptr, RDW_INVALIDATE | RDW_ALLCHILDREN | RDW_UPDATENOW);
  Sync();
  // What the windows painted reaches the screen only when their drawing is flushed, which Wine
  // does for every window of the process when any of its threads starts to wait: last of all
  // while this thread waited for one window of the redraw to be painted, so before the windows
  // painted after it. A wait of no time here flushes all of them, complete, before the copy.
  MsgWaitForMultipleObjects(0, nullptr, FALSE, 0, QS_ALLINPUT);
  RECT rect = {};
  if (desktop)
    rect = {0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
  else
    GetWindowRect(main, &rect);
  const int width = rect.right - rect.left, height = rect.bottom - rect.top;
  if (width < 1 || height < 1)
    throw StepFailure{"the main window has no size"};
  HDC screen = GetDC(nullptr);
  HDC memory = CreateCompatibleDC(screen);
  HBITMAP bitmap = CreateCompatibleBitmap(screen, width, height);
  HGDIOBJ old = SelectObject(memory, bitmap);
  const bool copied =
      BitBlt(memory, 0, 0, width, height, screen, rect.left, rect.top, SRCCOPY) != 0;
  SelectObject(memory, old);
  Image picture;
  picture.Create(width, height, 4);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height; // top row first
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  const bool read = copied && GetDIBits(memory, bitmap, 0, static_cast<UINT>(height),
                                        picture.GetWritableBits(), &info, DIB_RGB_COLORS) == height;
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(nullptr, screen);
  if (!read)
    throw StepFailure{"cannot copy the main window from the screen"};
  // The screen's blue, green, red, unused into red, green, blue, opaque alpha.
  unsigned char *pixel = picture.GetWritableBits();
  for (int i = 0; i < width * height; ++i, pixel += 4) {
    std::swap(pixel[0], pixel[2]);
    pixel[3] = 255;
  }
  std::string error;
  if (!WritePngFile(file, picture, error))
    throw StepFailure{error};
}

void DriverMember::Close() {
  HWND main = MainWindow();
  PostMessageA(main, WM_CLOSE, 0, 0);
  for (DWORD waited = 0; IsWindow(main); waited += PollMs) {
    if (waited >= CloseWaitMs)
      throw StepFailure{"the main window did not close within " + std::to_string(CloseWaitMs) +
                        " ms"};
    Rest(PollMs);
  }
}

Driver::Driver() : Member(std::make_unique<DriverMember>()) {}

Driver::~Driver() {
  if (Member->Thread.joinable()) {
    Member->RunOver = true;
    Member->Thread.join();
  }
}

bool Driver::Load(const std::string &path, std::string &error) {
  Member->ScriptName = path;
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot read the drive script";
    return false;
  }
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  if (!ParseDriveScript(text, Member->Steps, error)) {
    error = path + ": " + error;
    return false;
  }
  return true;
}

void Driver::Start(int failureExitCode) {
  Member->FailureExitCode = failureExitCode;
  Member->QuietQuery = RegisterWindowMessageA(QUIET_QUERY_MESSAGE_NAME);
  DriverMember *member = Member.get();
  Member->Thread = std::thread([member] { member->Play(); });
}

bool Driver::Finish(std::string &error) {
  Member->RunOver = true;
  if (Member->Thread.joinable())
    Member->Thread.join();
  if (!Member->Failed)
    return true;
  error = Member->Error;
  return false;
}

} // namespace app
