// The drag handling the program's own controls share (the value slider, the direction dial):
// an owner-drawn push button of a dialog template, taken over with AttachDlgItem. Pressing the
// left button and dragging sets the value from the pointer, also outside the control; hovering
// changes nothing; the release commits it with one notification to the parent dialog
// (WM_APP + 7, code ControlCommitted). The keyboard stays with the dialog.
#pragma once

#include "framework/win32/ValueControl.h"

namespace app {

class DragControl : public ValueControl {
public:
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Unbinds from the button.
  void OnDestroy() override;

protected:
  // The value at the pointer's client position (lParam of a mouse message); redraws.
  virtual void SetFromPointer(LPARAM position) = 0;
  // Draws the control (the owner-draw request the dialog reflects).
  virtual void Draw(const DRAWITEMSTRUCT &item) = 0;
};

} // namespace app
