// The arithmetic of the program's own controls, free of the window system: the value slider's
// value from a pointer position, its bar and value text; the direction dial's angle from a
// pointer position, its arrow head and text; and the check of a slider's upper limit.
//
// Positions are client pixels of the control (left and top are 0). Angles are radians measured
// counter-clockwise from the direction pointing right on the screen.
#pragma once

#include "services/FieldTable.h"

#include <cstdint>

namespace app {

class String;

// Brings a value into [lower, upper] the way the slider does: a value that is not at least
// `lower` (a number below it, or not a number) becomes `lower`; then one above `upper` becomes
// `upper`, so that with upper < lower every value ends at `upper`.
double ClampSliderValue(double value, double lower, double upper);

// The value under the pointer at x on a slider `width` pixels wide: lower + (upper - lower) *
// x / width, clamped. A slider without width gives `lower`.
double SliderValueAt(int32_t x, int32_t width, double lower, double upper);

// The length in pixels of the slider's bar inside a box `width` pixels wide: the share of the
// clamped value between the bounds, truncated; 0 when the bounds enclose no range.
int32_t SliderBarLength(int32_t width, double value, double lower, double upper);

// The slider's value text in a display mode (SliderDisplay, 0 to 5), formed with the mode's
// string-table format from the unclamped value (times 100 for percent). False, with the text
// empty, for the modes without a text of their own (DisplayByOwner, where the slider's dialog
// draws it, and unknown modes).
bool FormatSliderValue(String &text, int32_t mode, double value);

// The direction from the centre of a dial `width` by `height` pixels to the pointer at (x, y):
// atan2(cy - y, x - cx) with the centre (width / 2, height / 2) in whole pixels; 0 on the
// centre itself.
double DialAngleAt(int32_t x, int32_t y, int32_t width, int32_t height);

// The dial's text: the angle in whole degrees, 0 to 360 (or -180 to 180 when `signedDisplay`),
// rounded after the remainder of a full turn is taken, so a hair below a full turn shows 360.
void FormatDialAngle(String &text, double angle, bool signedDisplay);

// The four corners (the last repeating the first) of the dial's arrow head, in pixels from the
// dial's top-left corner.
struct DIAL_POINT {
  int32_t x;
  int32_t y;
};
enum : int32_t { DialArrowPoints = 4 };
void DialArrowHead(double angle, int32_t width, int32_t height,
                   DIAL_POINT (&points)[DialArrowPoints]);

// The verdict on an upper limit a user typed for a slider.
enum LimitVerdict : int32_t {
  LimitAccepted,
  LimitTooLow,  // below the minimum (or not a number)
  LimitTooHigh, // above the maximum
};
// `maximum` 0 means none.
LimitVerdict CheckSliderLimit(double limit, double minimum, double maximum);

// A slider's upper limit as read from the settings: one that is not a finite number becomes
// `fallback`, one above `maximum` (when not 0) becomes `maximum` and one below `minimum`
// becomes `minimum`; any other is kept as it is (a panel whose stored limits may lie below the
// slider's minimum passes -infinity).
double LoadedSliderLimit(double limit, double minimum, double maximum, double fallback);

// The highest upper limit a field's slider may have: the field's upper load bound when the
// field has one (a Count slider can never ask for more particles than a stored Count may
// hold), otherwise the largest int32 for a whole-number field (Life, Size), else 0 (none).
double SliderLimitMaximum(const FIELD &row);

} // namespace app
