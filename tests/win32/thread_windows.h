// What the panel and dialog tests share: finding a window of this thread by its title, and
// playing steps against a modal dialog from a timer of this thread while its modal loop runs.
// Tests run side by side on one desktop, so a title alone could find another test's window.
#pragma once

#include <windows.h>

#include <functional>
#include <string>
#include <utility>
#include <vector>

namespace wintest {

// The first visible window of this thread with the title, or null.
inline HWND ThreadWindow(const char *title) {
  struct Search {
    const char *Title;
    HWND Found;
  } search{title, nullptr};
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM data) CALLBACK -> BOOL {
        auto *s = reinterpret_cast<Search *>(data);
        char text[128] = {};
        GetWindowTextA(window, text, sizeof text);
        if (IsWindowVisible(window) && std::string(text) == s->Title) {
          s->Found = window;
          return FALSE;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  return search.Found;
}

// Plays steps one per timer tick of this thread (every 15 ms), inside whatever modal loop the
// test starts; a step returns false to be tried again at the next tick. After 10 s the dialog
// with the title `giveUp` (when given) is ended, so that a test whose steps could not finish
// reports instead of hanging.
class ModalScript {
public:
  using Step = std::function<bool()>;
  explicit ModalScript(std::vector<Step> steps, std::string giveUp = "")
      : Steps(std::move(steps)), GiveUp(std::move(giveUp)) {
    Current() = this;
    Timer = SetTimer(nullptr, 0, 15, &Tick);
    Start = GetTickCount();
  }
  ModalScript(const ModalScript &) = delete;
  ModalScript &operator=(const ModalScript &) = delete;
  ~ModalScript() {
    KillTimer(nullptr, Timer);
    Current() = nullptr;
  }
  bool Finished() const { return Next == Steps.size(); }

private:
  static ModalScript *&Current() {
    static ModalScript *current = nullptr;
    return current;
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    ModalScript *self = Current();
    if (self == nullptr || self->Busy) {
      return;
    }
    self->Busy = true;
    if (self->Next < self->Steps.size() && self->Steps[self->Next]()) {
      ++self->Next;
    }
    self->Busy = false;
    if (GetTickCount() - self->Start > 10000 && !self->GiveUp.empty()) {
      if (HWND open = ThreadWindow(self->GiveUp.c_str())) {
        EndDialog(open, IDCANCEL);
      }
    }
  }
  std::vector<Step> Steps;
  std::string GiveUp;
  size_t Next = 0;
  UINT_PTR Timer = 0;
  DWORD Start = 0;
  bool Busy = false;
};

} // namespace wintest
