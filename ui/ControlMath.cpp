/*
 * Converts between pointer positions and values for the value slider and the direction dial, forms
 * their texts through string-table formats, and judges and loads a slider's upper limit.
 * ClampSliderValue underlies both the slider's value and its bar, so they agree on out-of-range
 * values; the dial's angle and its arrow head both flip the vertical axis because screen rows grow
 * downward.
 */
#include "ui/ControlMath.h"

#include "resources/ids.h"
#include "services/String.h"

#include <cmath>
#include <limits>

namespace app {

namespace {

const double Pi = 3.14159265358979323846;

// The value-text format of each display mode, by mode.
const uint32_t SliderFormats[] = {
    IDS_FORMAT_PLAIN,  IDS_FORMAT_PERCENT,         IDS_FORMAT_WHOLE,
    IDS_FORMAT_PIXELS, IDS_FORMAT_FRACTION_PIXELS, IDS_FORMAT_DEGREES,
};
// Derived from the table's size, so the mode check in FormatSliderValue follows any change to
// SliderFormats.
const int32_t SliderFormatCount =
    static_cast<int32_t>(sizeof SliderFormats / sizeof SliderFormats[0]);

// The arrow head in unit coordinates: u along the direction, v across it.
const double ArrowU[DialArrowPoints] = {0.9, 0.5, 0.5, 0.9};
const double ArrowV[DialArrowPoints] = {0.0, 0.2, -0.2, 0.0};

} // namespace

double ClampSliderValue(double value, double lower, double upper) {
  if (!(value >= lower)) {
    value = lower;
  }
  if (value > upper) {
    value = upper;
  }
  return value;
}

double SliderValueAt(int32_t x, int32_t width, double lower, double upper) {
  if (width <= 0) {
    return ClampSliderValue(lower, lower, upper);
  }
  // x = 50 on a 200-pixel slider from 0 to 10 gives 2.5; an x past either end is clamped to the
  // nearer bound.
  double fraction = static_cast<double>(x) / static_cast<double>(width);
  return ClampSliderValue(lower + (upper - lower) * fraction, lower, upper);
}

int32_t SliderBarLength(int32_t width, double value, double lower, double upper) {
  double range = upper - lower;
  if (!(range > 0) || width <= 0) {
    return 0;
  }
  double fraction = (ClampSliderValue(value, lower, upper) - lower) / range;
  // Truncated: on 100 pixels a value a third of the way along gives 33.
  return static_cast<int32_t>(static_cast<double>(width) * fraction);
}

bool FormatSliderValue(String &text, int32_t mode, double value) {
  if (mode < 0 || mode >= SliderFormatCount) {
    text.Assign("");
    return false;
  }
  text.FormatResource(SliderFormats[mode], mode == DisplayPercent ? value * 100 : value);
  return true;
}

double DialAngleAt(int32_t x, int32_t y, int32_t width, int32_t height) {
  int32_t cx = width / 2;
  int32_t cy = height / 2;
  if (x == cx && y == cy) {
    return 0.0;
  }
  // cy - y flips screen rows, so a pointer straight above the centre gives +pi/2.
  return std::atan2(static_cast<double>(cy - y), static_cast<double>(x - cx));
}

void FormatDialAngle(String &text, double angle, bool signedDisplay) {
  double degrees = angle * 360 / (2 * Pi);
  if (!signedDisplay) {
    // Adding a full turn first makes atan2's negative results positive: -90 becomes 270 after the
    // remainder.
    degrees += 360;
  }
  text.FormatResource(IDS_FORMAT_ANGLE, std::fmod(degrees, 360.0));
}

void DialArrowHead(double angle, int32_t width, int32_t height,
                   DIAL_POINT (&points)[DialArrowPoints]) {
  double hw = 0.5 * width;
  double hh = 0.5 * height;
  double c = std::cos(angle);
  double s = std::sin(angle);
  for (int32_t i = 0; i < DialArrowPoints; ++i) {
    double u = ArrowU[i];
    double v = ArrowV[i];
    // Each unit point is rotated by the angle and scaled by the half sizes around the centre; at
    // angle 0 the tip (0.9, 0) lands at 0.95 of the width on the middle row.
    points[i].x = static_cast<int32_t>(hw + hw * (c * u + s * v));
    points[i].y = static_cast<int32_t>(hh + hh * (c * v - s * u));
  }
}

LimitVerdict CheckSliderLimit(double limit, double minimum, double maximum) {
  // Written as a negated >= so that a limit that is not a number also counts as too low.
  if (!(limit >= minimum)) {
    return LimitTooLow;
  }
  if (maximum != 0 && limit > maximum) {
    return LimitTooHigh;
  }
  return LimitAccepted;
}

double LoadedSliderLimit(double limit, double minimum, double maximum, double fallback) {
  if (!std::isfinite(limit)) {
    return fallback;
  }
  if (maximum != 0 && limit > maximum) {
    return maximum;
  }
  return limit < minimum ? minimum : limit;
}

double SliderLimitMaximum(const FIELD &row) {
  if (row.Check == CheckRange || row.Check == CheckReset) {
    return row.Upper;
  }
  // A whole-number field without a bound of its own still holds no more than an int32.
  return row.Type == FieldInt ? static_cast<double>(std::numeric_limits<int32_t>::max()) : 0.0;
}

} // namespace app
