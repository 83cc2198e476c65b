/*
 * Implements the direction dial's value, pointer tracking and painting on top of DragControl's
 * drag handling. The angle lives in a separately allocated member, and SetAngle or a pointer drag
 * overwrites it and erases the control for repainting. Draw paints the face, then the arrow head
 * and the formatted angle, each from that stored angle.
 */
#include "ui/win32/AngleControl.h"

#include "framework/win32/DC.h"
#include "services/String.h"
#include "ui/ControlMath.h"
#include "ui/win32/VolumeControl.h"

#include <windowsx.h>

namespace app {

struct AngleControlMember {
  double Angle = 0.0;
  bool SignedDisplay = false;
};

AngleControl::AngleControl() : Member(std::make_unique<AngleControlMember>()) {}

AngleControl::~AngleControl() = default;

void AngleControl::SetAngle(double angle) {
  // Before the window exists the angle is only stored; the first paint shows it.
  Member->Angle = angle;
  if (IsWindow()) {
    Invalidate(nullptr, true);
  }
}

double AngleControl::GetAngle() const { return Member->Angle; }

void AngleControl::SetSignedDisplay(bool signedDisplay) { Member->SignedDisplay = signedDisplay; }

bool AngleControl::IsSignedDisplay() const { return Member->SignedDisplay; }

// The pointer and the client size are made relative to the client's top-left corner, so
// DialAngleAt works in control-local pixels; no notification is sent here.
void AngleControl::SetFromPointer(LPARAM position) {
  RECT client;
  GetClientRect(client);
  Member->Angle =
      DialAngleAt(GET_X_LPARAM(position) - client.left, GET_Y_LPARAM(position) - client.top,
                  client.right - client.left, client.bottom - client.top);
  Invalidate(nullptr, true);
}

void AngleControl::Draw(const DRAWITEMSTRUCT &item) {
  const bool enabled = (item.itemState & ODS_DISABLED) == 0;
  const RECT &box = item.rcItem;
  DrawItemDC dc(item.hDC);
  HDC hdc = dc.GetHdc();
  {
    GdiObject face(GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
    dc.Select(face);
    Ellipse(hdc, box.left, box.top, box.right, box.bottom);
  }
  // A disabled dial shows only its button-face circle, with no arrow and no text.
  if (!enabled) {
    return;
  }
  DIAL_POINT corners[DialArrowPoints];
  // The corners come back relative to the item box's top-left, so the loop below shifts them into
  // device coordinates.
  DialArrowHead(Member->Angle, box.right - box.left, box.bottom - box.top, corners);
  POINT points[DialArrowPoints];
  for (int32_t i = 0; i < DialArrowPoints; ++i) {
    points[i] = POINT{box.left + corners[i].x, box.top + corners[i].y};
  }
  GdiObject arrow(CreateSolidBrush(RGB(0, 255, 255)));
  dc.Select(arrow);
  Polygon(hdc, points, DialArrowPoints);

  String text;
  FormatDialAngle(text, Member->Angle, Member->SignedDisplay);
  // Transparent mode lets the centred text sit on the circle and arrow without a filled background
  // box.
  dc.SetBackgroundMode(TRANSPARENT);
  RECT area = box;
  DrawTextA(hdc, text.GetText(), -1, &area, DT_SINGLELINE | DT_VCENTER | DT_CENTER);
}

} // namespace app
