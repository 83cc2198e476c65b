/*
 * Keeps the slider's value, bounds and display mode in its member and paints the owner-drawn
 * button. SetFromPointer maps the pointer's x across the client width to a value between the
 * bounds and redraws. Draw paints the frame, a bar whose length comes from the value, the caption
 * at the left, and the value text at the right; in DisplayByOwner mode, the parent draws that text
 * instead.
 */
#include "ui/win32/VolumeControl.h"

#include "framework/win32/DC.h"
#include "services/String.h"
#include "ui/ControlMath.h"

#include <windowsx.h>

namespace app {

struct VolumeControlMember {
  double Value = 0.0;
  double Lower = 0.0;
  double Upper = 1.0;
  int32_t DisplayMode = DisplayPlain;
};

VolumeControl::VolumeControl() : Member(std::make_unique<VolumeControlMember>()) {}

VolumeControl::~VolumeControl() = default;

void VolumeControl::SetRange(double lower, double upper) {
  Member->Lower = lower;
  Member->Upper = upper;
}

void VolumeControl::SetDisplayMode(int32_t mode) { Member->DisplayMode = mode; }

void VolumeControl::SetValue(double value) {
  Member->Value = value;
  // Before the control is attached to a window, only the stored value changes.
  if (IsWindow()) {
    Invalidate(nullptr, true);
  }
}

double VolumeControl::GetValue() const { return Member->Value; }

double VolumeControl::GetLower() const { return Member->Lower; }

double VolumeControl::GetUpper() const { return Member->Upper; }

int32_t VolumeControl::GetDisplayMode() const { return Member->DisplayMode; }

void VolumeControl::SetFromPointer(LPARAM position) {
  RECT client;
  GetClientRect(client);
  // x and the client width give the position across the slider, e.g. x 50 of width 100 lies
  // halfway between the bounds.
  int32_t x = GET_X_LPARAM(position) - client.left;
  Member->Value = SliderValueAt(x, client.right - client.left, Member->Lower, Member->Upper);
  Invalidate(nullptr, true);
}

void VolumeControl::Draw(const DRAWITEMSTRUCT &item) {
  // A disabled control is drawn on the button face with no bar and no value text.
  const bool enabled = (item.itemState & ODS_DISABLED) == 0;
  DrawItemDC dc(item.hDC);
  HDC hdc = dc.GetHdc();
  GdiObject face(GetSysColorBrush(enabled ? COLOR_WINDOW : COLOR_BTNFACE));
  dc.Select(face);
  const RECT &box = item.rcItem;
  Rectangle(hdc, box.left, box.top, box.right, box.bottom);

  RECT inner = box;
  // The bar and the text stay inside the one-pixel frame.
  InflateRect(&inner, -1, -1);
  if (enabled) {
    int32_t length =
        SliderBarLength(inner.right - inner.left, Member->Value, Member->Lower, Member->Upper);
    if (length > 0) {
      GdiObject bar(CreateSolidBrush(RGB(0, 255, 255)));
      RECT filled = inner;
      filled.right = inner.left + length;
      FillRect(hdc, &filled, static_cast<HBRUSH>(bar.GetHandle()));
    }
  }

  dc.SetBackgroundMode(TRANSPARENT);
  RECT text = inner;
  text.left += 1;
  text.right -= 1;
  String caption = GetText();
  DrawTextA(hdc, caption.GetText(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
  if (!enabled) {
    return;
  }
  if (Member->DisplayMode == DisplayByOwner) {
    VOLUME_TEXT record{hdc, text, Member->Value};
    // SendMessageA returns only after the parent has drawn, so the record on the stack is still
    // valid while the parent reads it.
    SendMessageA(GetParent(), WM_APP_CONTROLNOTIFY,
                 ControlNotifyParam(GetControlId(), ControlDrawText),
                 reinterpret_cast<LPARAM>(&record));
    return;
  }
  String value;
  // When FormatSliderValue returns false, no value text is drawn.
  if (FormatSliderValue(value, Member->DisplayMode, Member->Value)) {
    DrawTextA(hdc, value.GetText(), -1, &text, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
  }
}

} // namespace app
