// The program's value slider: an owner-drawn push button of a dialog template, taken over
// with AttachDlgItem, drawn as a framed box with the button's caption at the left, a cyan bar
// showing where the value lies between the bounds and the value text at the right. Pressing
// the left button and dragging sets the value; the release commits it with one notification to
// the parent dialog (WM_APP + 7, code ControlCommitted), which then reads it through its data
// exchange. The keyboard does not change the value.
#pragma once

#include "ui/win32/DragControl.h"

#include <cstdint>
#include <memory>

namespace app {

// The codes of the control notification (WM_APP + 7, high word of wParam) of the program's own
// controls.
enum : int32_t {
  ControlCommitted = 0, // posted when a drag ends; lParam 0
  ControlDrawText = 1,  // sent while drawing in DisplayByOwner; lParam a VOLUME_TEXT*
};

// What the parent gets with ControlDrawText: it draws the value text into Rect of Dc before the
// message returns.
struct VOLUME_TEXT {
  HDC Dc;
  RECT Rect;
  double Value; // unclamped
};

struct VolumeControlMember;

class VolumeControl : public DragControl {
public:
  VolumeControl();
  ~VolumeControl() override;

  // Both bounds; no redraw. Nothing ties the value to them: it is clamped only when drawn and
  // when the mouse sets it.
  void SetRange(double lower, double upper);
  // A SliderDisplay mode (0 to 6); no redraw.
  void SetDisplayMode(int32_t mode);
  // Stores the value unclamped and redraws the control.
  void SetValue(double value) override;
  double GetValue() const override;
  double GetLower() const;
  double GetUpper() const;
  int32_t GetDisplayMode() const;

private:
  void SetFromPointer(LPARAM position) override;
  void Draw(const DRAWITEMSTRUCT &item) override;
  std::unique_ptr<VolumeControlMember> Member;
};

// The control notification for the parent: the control id in the low word, the code in the
// high word.
inline WPARAM ControlNotifyParam(int32_t id, int32_t code) {
  return MAKEWPARAM(static_cast<WORD>(id), static_cast<WORD>(code));
}

} // namespace app
