// The program's direction dial: an owner-drawn push button of a dialog template, taken over
// with AttachDlgItem, drawn as a filled circle with an arrow head pointing in the direction and
// the direction in whole degrees in the middle. Pressing the left button and dragging points
// the arrow at the pointer; the release commits the direction with one notification to the
// parent dialog (WM_APP + 7, code ControlCommitted). The value is an angle in radians,
// counter-clockwise from the direction pointing right on the screen.
#pragma once

#include "ui/win32/DragControl.h"

#include <memory>

namespace app {

struct AngleControlMember;

class AngleControl : public DragControl {
public:
  AngleControl();
  ~AngleControl() override;

  // Stores the angle unchanged and redraws the control.
  void SetAngle(double angle);
  double GetAngle() const;
  // False: the text shows 0 to 360 degrees; true: -180 to 180. No redraw.
  void SetSignedDisplay(bool signedDisplay);
  bool IsSignedDisplay() const;

  // The data exchange's names for the angle.
  void SetValue(double value) override { SetAngle(value); }
  double GetValue() const override { return GetAngle(); }

private:
  void SetFromPointer(LPARAM position) override;
  void Draw(const DRAWITEMSTRUCT &item) override;
  std::unique_ptr<AngleControlMember> Member;
};

} // namespace app
