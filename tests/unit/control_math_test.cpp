#include "ui/ControlMath.h"

#include "engine/GeneralStyle.h"
#include "engine/SprayStyle.h"
#include "services/String.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>

namespace {

const double Pi = 3.14159265358979323846;
const double NaN = std::numeric_limits<double>::quiet_NaN();

TEST(SliderMath, ValueFromThePointerIsClampedIntoTheBounds) {
  struct Case {
    int32_t X, Width;
    double Lower, Upper, Expected;
  } cases[] = {
      {0, 100, 0, 5, 0},       // the left edge gives the lower bound
      {50, 100, 0, 5, 2.5},    // no rounding
      {25, 100, 1, 50, 13.25}, // from a lower bound above 0
      {130, 100, 0, 5, 5},     // past the right edge
      {-20, 100, 0, 5, 0},     // left of the control
      {40, 100, 3, 3, 3},      // no range: the bound
      {40, 100, 5, 2, 2},      // upper below lower: always the upper bound
      {0, 100, 5, 2, 2},       //
      {10, 0, 1, 4, 1},        // a control without width
  };
  for (const Case &c : cases) {
    EXPECT_DOUBLE_EQ(c.Expected, app::SliderValueAt(c.X, c.Width, c.Lower, c.Upper))
        << c.X << " in " << c.Width << ", " << c.Lower << ".." << c.Upper;
  }
  EXPECT_EQ(0.0, app::ClampSliderValue(NaN, 0, 1));
}

TEST(SliderMath, BarShowsTheClampedShareTruncated) {
  struct Case {
    double Value, Lower, Upper;
    int32_t Width, Expected;
  } cases[] = {
      {0.5, 0, 1, 98, 49}, {0.333, 0, 1, 98, 32}, // 32.634 truncated
      {1.5, 0, 1, 98, 98},                        // above the upper bound: a full bar
      {-1, 0, 1, 98, 0},   {7, 7, 7, 98, 0},      // no range: an empty bar
      {3, 5, 2, 98, 0},                           // upper below lower
      {NaN, 0, 1, 98, 0},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.Expected, app::SliderBarLength(c.Width, c.Value, c.Lower, c.Upper)) << c.Value;
  }
}

TEST(SliderMath, ValueTextsOfTheDisplayModes) {
  struct Case {
    int32_t Mode;
    double Value;
    const char *Text;
  } cases[] = {
      {app::DisplayPlain, 0.5, "0.5000"},
      {app::DisplayPercent, 0.333, "33%"},
      {app::DisplayPercent, 1.5, "150%"}, // outside the bounds: the value's own text
      {app::DisplayWhole, 19.6, "20"},
      {app::DisplayPixels, 63.6, "64 pixels"},
      {app::DisplayFractionPixels, 6.4, "6.4000 pixels"},
      {app::DisplayDegrees, 359.7, "360 degrees"},
  };
  for (const Case &c : cases) {
    app::String text;
    EXPECT_TRUE(app::FormatSliderValue(text, c.Mode, c.Value));
    EXPECT_STREQ(c.Text, text.GetText()) << c.Mode;
  }
  for (int32_t mode : {static_cast<int32_t>(app::DisplayByOwner), 7, -1}) {
    app::String text("old");
    EXPECT_FALSE(app::FormatSliderValue(text, mode, 1.0));
    EXPECT_STREQ("", text.GetText()) << mode;
  }
}

TEST(DialMath, AngleFromThePointerAndItsText) {
  // A dial 40 by 30 pixels has its centre at (20, 15).
  struct Case {
    int32_t X, Y;
    double Angle;
    const char *Text, *SignedText;
  } cases[] = {
      {35, 15, 0, "0", "0"},                   // right of the centre
      {20, 2, Pi / 2, "90", "90"},             // above
      {20, 29, -Pi / 2, "270", "-90"},         // below
      {5, 15, Pi, "180", "180"},               // left
      {20, 15, 0, "0", "0"},                   // on the centre
      {-100, 135, -Pi * 3 / 4, "225", "-135"}, // far outside still follows the direction
  };
  for (const Case &c : cases) {
    double angle = app::DialAngleAt(c.X, c.Y, 40, 30);
    EXPECT_NEAR(c.Angle, angle, 1e-12) << c.X << ", " << c.Y;
    app::String text;
    app::FormatDialAngle(text, angle, false);
    EXPECT_STREQ(c.Text, text.GetText());
    app::FormatDialAngle(text, angle, true);
    EXPECT_STREQ(c.SignedText, text.GetText());
  }
  // Angles only the program sets.
  app::String text;
  app::FormatDialAngle(text, -Pi, false);
  EXPECT_STREQ("180", text.GetText());
  app::FormatDialAngle(text, -Pi, true);
  EXPECT_STREQ("-180", text.GetText());
  app::FormatDialAngle(text, 2 * Pi - 0.004, false); // 359.77 degrees, rounded after the turn
  EXPECT_STREQ("360", text.GetText());
}

TEST(DialMath, ArrowHeadPointsAlongTheDirection) {
  app::DIAL_POINT points[app::DialArrowPoints];
  app::DialArrowHead(0, 100, 60, points);
  // Tip at 0.9 of the half width right of the centre, the back corners 0.2 of the half height
  // above and below, the last point closing the polygon.
  EXPECT_EQ(95, points[0].x);
  EXPECT_EQ(30, points[0].y);
  EXPECT_EQ(75, points[1].x);
  EXPECT_EQ(36, points[1].y);
  EXPECT_EQ(75, points[2].x);
  EXPECT_EQ(24, points[2].y);
  EXPECT_EQ(points[0].x, points[3].x);
  EXPECT_EQ(points[0].y, points[3].y);

  app::DialArrowHead(Pi / 2, 100, 60, points); // pointing up the screen
  EXPECT_EQ(50, points[0].x);
  EXPECT_EQ(3, points[0].y); // 30 - 27
}

TEST(SliderLimit, MinimumAndMaximumOfAnUpperLimit) {
  struct Case {
    double Limit, Minimum, Maximum;
    app::LimitVerdict Verdict;
  } cases[] = {
      {0.001, 0.001, 0, app::LimitAccepted}, // equal to the minimum
      {0.0009, 0.001, 0, app::LimitTooLow},
      {0, 0.001, 0, app::LimitTooLow}, // text that is not a number reads as 0
      {NaN, 0, 0, app::LimitTooLow},
      {1e9, 1, 0, app::LimitAccepted}, // no maximum
      {5000, 1, 5000, app::LimitAccepted},
      {5001, 1, 5000, app::LimitTooHigh},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.Verdict, app::CheckSliderLimit(c.Limit, c.Minimum, c.Maximum)) << c.Limit;
  }
}

TEST(SliderLimit, StoredLimitsLoadUnchangedUpToTheFieldsOwnBound) {
  // The particle count's slider can never reach past what a stored Count may hold.
  const double countMaximum = app::SliderLimitMaximum(app::SprayFields[app::SprayCount]);
  EXPECT_EQ(app::SprayCountMax, countMaximum);
  EXPECT_EQ(0.0, app::SliderLimitMaximum(app::GeneralFields[app::GeneralGravity]));
  // Whole-number fields without a bound of their own stop where an int32 does.
  EXPECT_EQ(2147483647.0, app::SliderLimitMaximum(app::SprayFields[app::SpraySize]));
  EXPECT_EQ(2147483647.0, app::SliderLimitMaximum(app::SprayFields[app::SprayLife]));

  const double none = -std::numeric_limits<double>::infinity();  // no minimum
  EXPECT_EQ(0.0005, app::LoadedSliderLimit(0.0005, none, 0, 5)); // below the minimum: kept
  EXPECT_EQ(-2.0, app::LoadedSliderLimit(-2, none, 0, 5));
  EXPECT_EQ(5.0, app::LoadedSliderLimit(NaN, none, 0, 5));
  EXPECT_EQ(5.0, app::LoadedSliderLimit(std::numeric_limits<double>::infinity(), none, 0, 5));
  EXPECT_EQ(50.0, app::LoadedSliderLimit(50, 1, countMaximum, 50));
  EXPECT_EQ(countMaximum, app::LoadedSliderLimit(1e6, 1, countMaximum, 50));
  EXPECT_EQ(50.0, app::LoadedSliderLimit(NaN, 1, countMaximum, 50)); // not a number: the default
  EXPECT_EQ(1.0, app::LoadedSliderLimit(0.5, 1, countMaximum, 50));  // below the minimum
}

} // namespace
