// The host program's drive scripts: one command a line, played against the plug-in's main
// window while FilterProc runs. This part only reads the script; host/Driver plays it.
//
//   wait-window [MS]           until the main window exists (default 10000 ms)
//   sleep MS
//   down X Y | move X Y | up X Y   left button, view client coordinates
//   drag X1 Y1 X2 Y2 MS        button down, moves over MS milliseconds, button up
//   command ID                 a menu or tool-bar command: a number or an IDM_ name
//   key NAME                   such as ctrl+z, f11, alt+f4, shift+tab, a, 5, delete; also
//                              [, ], =, - and the number pad's add and subtract (ctrl+=,
//                              ctrl+add, ctrl+shift+z)
//   hold KEY | release KEY     presses or lets go of a key (hold space, hold ctrl)
//   wheel X Y STEPS            turns the wheel over the view point; STEPS > 0 away from the user
//   click-view X Y             a left click at the view point
//   middle-drag X1 Y1 X2 Y2 MS as drag, with the middle button
//   pen-drag X1 Y1 P1 X2 Y2 P2 MS  as drag, with the pen of the stand-in tablet library
//                              pressing from P1 to P2 (0.0 to 1.0) along the way
// wheel and click-view take ctrl+ and shift+ (and alt+) before the word: ctrl+wheel 400 300 1,
// ctrl+shift+click-view 200 150; the keys are held around the step.
//   wait-quiet [MS]            until the view is quiet (default 30000 ms)
//   screenshot FILE.png [TITLE]  the main window (or the run's window with that title, such as
//                              a panel or a dialog) as the screen shows it
//   screenshot-desktop FILE.png  the whole screen with every window of the run on it
//   snapshot FILE.png          the main window as the screen shows it now, without asking the
//                              windows to draw themselves again first
//   click ID TITLE             a left click in the middle of the control ID of the run's
//                              window with that title (a panel or a dialog)
//   type TEXT                  types the rest of the line (words joined by one blank) as key
//                              input, character by character, into whatever window has the
//                              keyboard (a file name into a save dialog, say)
//   memory                     prints the process's working set, private bytes, its committed
//                              private memory (from a walk of its address space), the bytes and
//                              number of heap blocks in use and the heaps' committed regions,
//                              under Wine the Linux process's resident pages by kind, its counts
//                              of GDI and USER objects and its windows (children included), with
//                              the line, for watching a long session
//   close                      closes the main window and waits until it is gone
//
// "#" starts a comment; blank lines are skipped.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

enum class DRIVE_OP {
  WaitWindow,
  Sleep,
  Down,
  Move,
  Up,
  Drag,
  Command,
  Key,
  WaitQuiet,
  Screenshot,
  Click,
  Close,
  Hold,
  Release,
  Wheel,
  ClickView,
  MiddleDrag,
  Snapshot,
  DesktopShot,
  PenDrag,
  Type,
  Memory
};

// Virtual-key codes of the modifiers, as the system numbers them.
enum : int32_t { DriveKeyShift = 0x10, DriveKeyControl = 0x11, DriveKeyAlt = 0x12 };

struct DRIVE_STEP {
  DRIVE_OP Op = DRIVE_OP::Close;
  int32_t Line = 0;               // 1-based line of the script
  int32_t Values[5] = {};         // coordinates, milliseconds or the command id, in script order
  double Pressures[2] = {};       // a pen drag's pressures at its start and end
  int32_t Key = 0;                // virtual-key code of the key step
  std::vector<int32_t> Modifiers; // virtual-key codes held around the key, in script order
  std::string File;               // the screenshot's file name, or the text a type step types
  std::string Window;             // the title of the window of a click or screenshot
};

// Default waits when a step gives none.
enum : int32_t { DriveWindowWaitMs = 10000, DriveQuietWaitMs = 30000 };

// Reads a whole script. On a bad line returns false with "line N: reason" in `error`.
bool ParseDriveScript(const std::string &text, std::vector<DRIVE_STEP> &steps, std::string &error);

// A key name such as "f11", "z", "delete" as its virtual-key code; 0 when unknown.
int32_t FindDriveKey(const std::string &name);
// A command name from the resource ids (such as "IDM_UNDO"); 0 when unknown.
int32_t FindDriveCommand(const std::string &name);

} // namespace app
