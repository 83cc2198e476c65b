/*
 * Measures one plug-in call for the host's report. BeginCall starts a watcher thread that samples
 * the process's working set and private bytes, and notes when a visible top-level window of the
 * process titled "Brushmote…" first appears and later goes. EndCall stops and joins that thread,
 * takes one last look and reads the process's peak counters. Calls go NoteStart, BeginCall,
 * EndCall, then Print. Intervals come from the performance counter; only the process age at the
 * start comes from file times.
 */
#include "host/RunReport.h"

#include <windows.h>
// The memory query from the system library itself, without a library of its own.
#define PSAPI_VERSION 2
#include <psapi.h>

#include <algorithm>
#include <atomic>
#include <cstring>
#include <thread>

namespace app {

namespace {

// The watcher sleeps this long after each look, so a window's arrival or departure is noted up to
// about this much late.
const DWORD LookMs = 5;
const double MB = 1024.0 * 1024.0;

struct MEMORY {
  SIZE_T WorkingSet = 0;
  SIZE_T Private = 0;
  SIZE_T PeakWorkingSet = 0;
  SIZE_T PeakPagefile = 0;
};

// A failed query leaves every counter at zero.
MEMORY ProcessMemory() {
  PROCESS_MEMORY_COUNTERS_EX counters = {};
  counters.cb = sizeof counters;
  MEMORY m;
  if (GetProcessMemoryInfo(GetCurrentProcess(),
                           reinterpret_cast<PROCESS_MEMORY_COUNTERS *>(&counters),
                           sizeof counters)) {
    m.WorkingSet = counters.WorkingSetSize;
    m.Private = counters.PrivateUsage;
    m.PeakWorkingSet = counters.PeakWorkingSetSize;
    m.PeakPagefile = counters.PeakPagefileUsage;
  }
  return m;
}

// Enumeration callback: skips other processes' windows and hidden ones, compares only the first 9
// title characters, and returns FALSE to stop at the first match after setting the caller's flag.
BOOL CALLBACK FindMainWindowProc(HWND window, LPARAM data) {
  DWORD process = 0;
  GetWindowThreadProcessId(window, &process);
  if (process != GetCurrentProcessId() || !IsWindowVisible(window))
    return TRUE;
  char title[64] = {};
  GetWindowTextA(window, title, sizeof title);
  if (std::strncmp(title, "Brushmote", 9) != 0)
    return TRUE;
  *reinterpret_cast<bool *>(data) = true;
  return FALSE;
}

bool MainWindowShown() {
  bool found = false;
  EnumWindows(FindMainWindowProc, reinterpret_cast<LPARAM>(&found));
  return found;
}

// Milliseconds since the process was created.
double ProcessAge() {
  FILETIME created, exited, kernel, user, now;
  GetProcessTimes(GetCurrentProcess(), &created, &exited, &kernel, &user);
  GetSystemTimeAsFileTime(&now);
  ULARGE_INTEGER a, b;
  a.LowPart = created.dwLowDateTime;
  a.HighPart = created.dwHighDateTime;
  b.LowPart = now.dwLowDateTime;
  b.HighPart = now.dwHighDateTime;
  // Both times count 100-nanosecond ticks, so 25,000,000 ticks between creation and now are 2500
  // ms.
  return static_cast<double>(b.QuadPart - a.QuadPart) / 10000.0;
}

// Counter ticks over ticks per second; 30,000 ticks at 10,000,000 per second gives 3 ms.
double Ms(LARGE_INTEGER from, LARGE_INTEGER to) {
  LARGE_INTEGER frequency;
  QueryPerformanceFrequency(&frequency);
  return static_cast<double>(to.QuadPart - from.QuadPart) * 1000.0 /
         static_cast<double>(frequency.QuadPart);
}

LARGE_INTEGER Now() {
  LARGE_INTEGER now;
  QueryPerformanceCounter(&now);
  return now;
}

} // namespace

// While the watcher runs it writes Highest, the window times and flags; the host's thread reads
// them only after EndCall has joined it. Only Watching is shared while both run, hence atomic.
struct RunReportMember {
  double StartAge = 0; // process age when the host began reading its picture
  LARGE_INTEGER Start{}, CallStart{}, CallEnd{}, WindowShown{}, WindowGone{};
  bool Shown = false, Gone = false;
  MEMORY Before, Highest, After;
  std::atomic<bool> Watching{false};
  std::thread Watcher;

  // Highest keeps the largest sample seen. Shown and Gone are each set at most once, and Gone only
  // after Shown.
  void Look() {
    const MEMORY now = ProcessMemory();
    Highest.WorkingSet = std::max(Highest.WorkingSet, now.WorkingSet);
    Highest.Private = std::max(Highest.Private, now.Private);
    if (!Shown && MainWindowShown()) {
      WindowShown = Now();
      Shown = true;
    } else if (Shown && !Gone && !MainWindowShown()) {
      WindowGone = Now();
      Gone = true;
    }
  }
};

RunReport::RunReport() : Member(std::make_unique<RunReportMember>()) {}

// A joinable std::thread destroyed unjoined ends the process, so a report dropped without EndCall
// stops its watcher here.
RunReport::~RunReport() {
  if (Member->Watcher.joinable()) {
    Member->Watching = false;
    Member->Watcher.join();
  }
}

void RunReport::NoteStart() {
  Member->StartAge = ProcessAge();
  Member->Start = Now();
}

void RunReport::BeginCall() {
  RunReportMember &m = *Member;
  m.Before = ProcessMemory();
  m.Highest = m.Before;
  m.CallStart = Now();
  // Set before the thread starts, or its loop could end at once.
  m.Watching = true;
  m.Watcher = std::thread([&m] {
    while (m.Watching) {
      m.Look();
      Sleep(LookMs);
    }
  });
}

void RunReport::EndCall() {
  RunReportMember &m = *Member;
  m.CallEnd = Now();
  m.Watching = false;
  if (m.Watcher.joinable())
    m.Watcher.join();
  // One more look after the join catches a window that went after the last sample.
  m.Look();
  m.After = ProcessMemory();
}

void RunReport::Print(std::FILE *out) const {
  const RunReportMember &m = *Member;
  std::fprintf(out, "Report: picture read in %.0f ms (the process was %.0f ms old at its start)\n",
               Ms(m.Start, m.CallStart), m.StartAge);
  if (m.Shown)
    std::fprintf(out,
                 "Report: main window shown %.0f ms after the call began, %.0f ms after the "
                 "process started\n",
                 Ms(m.CallStart, m.WindowShown), m.StartAge + Ms(m.Start, m.WindowShown));
  else
    std::fprintf(out, "Report: no main window was seen\n");
  std::fprintf(out, "Report: the call returned after %.0f ms", Ms(m.CallStart, m.CallEnd));
  // The final look can note the window gone after CallEnd; that case prints no gap.
  if (m.Gone && m.WindowGone.QuadPart <= m.CallEnd.QuadPart)
    std::fprintf(out, ", %.0f ms after the main window went", Ms(m.WindowGone, m.CallEnd));
  std::fprintf(out, "\n");
  // Highest starts at Before, so these differences are never negative.
  std::fprintf(out,
               "Report: before the call %.1f MB working set, %.1f MB private bytes; during it "
               "at most +%.1f MB working set, +%.1f MB private bytes\n",
               m.Before.WorkingSet / MB, m.Before.Private / MB,
               (m.Highest.WorkingSet - m.Before.WorkingSet) / MB,
               (m.Highest.Private - m.Before.Private) / MB);
  std::fprintf(out, "Report: process peaks %.1f MB working set, %.1f MB pagefile bytes\n",
               m.After.PeakWorkingSet / MB, m.After.PeakPagefile / MB);
}

} // namespace app
