// A tablet's pen: its pressure for the picture view, from the window system's pen pointer
// messages where the system has them, else through the tablet driver's WinTab library.
//
// The pointer messages' pen information is read through GetPointerPenInfo, resolved from the
// system at run time (older systems and Wine lack it; then pointer messages are left alone).
// The library ("wintab32.dll") is loaded by name when the view opens the pen and let go when it
// closes it. Whatever fails on the way (no library, a function missing, a context refused, a
// packet that cannot be read) leaves the pen closed or its last good reading in place, and the
// view paints with the mouse at full pressure.
//
// A reading counts only for the stroke it was made for: when the view's stroke ends, and when
// the pen leaves the tablet's proximity, the pressure goes back to full until the pen presses
// again, so a mouse stroke after the pen never paints with the pen's last pressure (a driver
// need not report the lift of a pen taken away quickly, nor can a pen pressed beside the view
// report it there).
#pragma once

#include <windows.h>

#include <memory>

namespace app {

struct TabletPenMember;

class TabletPen {
public:
  TabletPen();
  TabletPen(const TabletPen &) = delete;
  TabletPen &operator=(const TabletPen &) = delete;
  ~TabletPen();

  // Opens a context whose packets are announced to the window; false when there is no tablet.
  bool Open(HWND window);
  void Close();
  bool IsOpen() const;

  // The message that announces a packet (the view hands it to OnPacket).
  static UINT PacketMessage();
  // Reads the announced packet of this pen's context; packets of other contexts are ignored.
  void OnPacket(WPARAM serial, LPARAM context);
  // The message that tells that the pen came near the tablet or went away (OnProximity).
  static UINT ProximityMessage();
  // The pen of this pen's context went away (the low word of `proximity` is 0): full pressure.
  void OnProximity(WPARAM context, LPARAM proximity);
  // The view's stroke ended: the reading is forgotten, and the next stroke has full pressure
  // until the pen reports a press again.
  void EndStroke();

  // A pen pointer message (WM_POINTERDOWN, WM_POINTERUPDATE, WM_POINTERUP): reads the pointer's
  // pen information; pointers that are no pen, and a system without the function, are ignored.
  void OnPointer(WPARAM wParam);
  // The function that reads a pointer's pen information (tests hand in a stand-in); null
  // restores the system's, if it has one.
  using PenInfoFunction = BOOL(WINAPI *)(UINT32 pointer, POINTER_PEN_INFO *info);
  static void SetPenInfoFunction(PenInfoFunction function);

  // The pressure of the last packet or pen pointer message read since the last stroke ended,
  // 0..1; 1 before any, while the pen is lifted and after it left the tablet.
  double Pressure() const;

  // The pressure of the last packet any pen of the run read with the pen down, for showing
  // that the pen is heard; false before the first.
  static bool LastPressed(double &pressure);

private:
  std::unique_ptr<TabletPenMember> Member;
};

} // namespace app
