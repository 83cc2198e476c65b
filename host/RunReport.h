// What one run of the plug-in costs the host's process, for `brushmote-host --report`: the
// time until the plug-in's main window shows, and until the call returns (also counted from
// the moment the window went), and the memory the run adds to what the process held before
// the call, at its highest.
//
// A thread of its own looks at the process every few milliseconds while the call runs: its
// working set and private bytes, and whether the main window (a visible top-level window of
// the process with a title starting with "Brushmote") has appeared.
#pragma once

#include <cstdio>
#include <memory>

namespace app {

struct RunReportMember;

class RunReport {
public:
  RunReport();
  RunReport(const RunReport &) = delete;
  RunReport &operator=(const RunReport &) = delete;
  ~RunReport();

  // Just before the host reads its picture.
  void NoteStart();
  // Just before FilterProc: notes the process's memory and starts watching.
  void BeginCall();
  // Just after FilterProc has returned: stops watching.
  void EndCall();
  // Times in milliseconds and memory in MB (2^20 bytes), one line each.
  void Print(std::FILE *out) const;

private:
  std::unique_ptr<RunReportMember> Member;
};

} // namespace app
