// The pen settings' arithmetic: pressure levels and the scaled spray record.
#include "engine/PenStyle.h"
#include "engine/SprayStyle.h"
#include "ui/PenInput.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <limits>

namespace {

// The level is pressure times 63, rounded to the nearest level and clamped to 0..63: 0.5 gives
// 31.5 and rounds to 32, while 0.99 gives 62.37 and rounds to 62; NaN counts as full pressure.
TEST(PenStyle, PressureQuantisesToSixtyFourLevels) {
  const struct {
    double pressure;
    int32_t level;
  } cases[] = {
      {0, 0},
      {-3, 0},
      {0.004, 0},
      {0.5, 32},
      {0.99, 62},
      {0.995, 63},
      {1, 63},
      {7, 63},
      {std::numeric_limits<double>::quiet_NaN(), 63}, // a reading that makes no sense: a mouse
  };
  for (const auto &c : cases)
    EXPECT_EQ(app::QuantisePressure(c.pressure), c.level) << c.pressure;
  // The factor is floor percent plus the rest scaled by level over 63: floor 50 at level 21 gives
  // 0.5 + 0.5 × 21/63.
  EXPECT_EQ(app::PressureFactor(10, 0), 0.1);
  EXPECT_EQ(app::PressureFactor(0, 63), 1.0);
  EXPECT_EQ(app::PressureFactor(37, 63), 1.0);
  EXPECT_DOUBLE_EQ(app::PressureFactor(50, 21), 0.5 + 0.5 / 3);
}

TEST(PenStyle, PressureScalesOnlyTheSwitchedOnValues) {
  app::SPRAYSTYLE spray = app::DefaultSprayStyle();
  spray.Count = 20;
  spray.Size = 40;
  spray.Color.Colors[0] = 0xC8102030;
  spray.Color.Colors[1] = 0xFF405060;
  const app::PENSTYLE defaults = app::DefaultPenStyle();
  EXPECT_TRUE(defaults.UseCount && defaults.UseSize && !defaults.UseOpacity);
  EXPECT_EQ(defaults.CountFloor, 10);
  EXPECT_EQ(defaults.SizeFloor, 10);

  // With the defaults, level 0 gives factor 0.1, so Count goes from 20 to 2 and Size from 40 to 4;
  // opacity is off, so the colour stays.
  app::SPRAYSTYLE low = app::ApplyPressure(spray, defaults, 0);
  EXPECT_EQ(low.Count, 2);
  EXPECT_EQ(low.Size, 4);
  EXPECT_EQ(low.Color.Colors[0], spray.Color.Colors[0]);

  app::PENSTYLE pen = defaults;
  pen.UseCount = false;
  pen.UseOpacity = true;
  pen.OpacityFloor = 50;
  // The opacity floor of 50 halves the first colour's alpha from 0xC8 (200) to 0x64 and keeps its
  // RGB; the second colour is unchanged.
  low = app::ApplyPressure(spray, pen, 0);
  EXPECT_EQ(low.Count, 20);
  EXPECT_EQ(low.Color.Colors[0], 0x64102030u); // 200 halved, colour kept
  EXPECT_EQ(low.Color.Colors[1], spray.Color.Colors[1]);

  // Full pressure, and every switch off, give the record back byte for byte.
  pen.UseCount = true;
  // At full pressure every factor is 1, so memcmp finds the whole record, padding included,
  // identical.
  const app::SPRAYSTYLE full = app::ApplyPressure(spray, pen, app::PressureFull);
  EXPECT_EQ(std::memcmp(&full, &spray, sizeof spray), 0);
  app::PENSTYLE off = pen;
  off.UseCount = off.UseSize = off.UseOpacity = false;
  EXPECT_TRUE(app::PressureIsNeutral(off, 0));
  const app::SPRAYSTYLE same = app::ApplyPressure(spray, off, 0);
  EXPECT_EQ(std::memcmp(&same, &spray, sizeof spray), 0);
}

// Floors are clamped into 0..100, and 100 itself stays.
TEST(PenStyle, RepairBringsFloorsIntoPercent) {
  app::PENSTYLE pen = app::DefaultPenStyle();
  pen.CountFloor = -5;
  pen.SizeFloor = 250;
  pen.OpacityFloor = 100;
  app::ValidatePenStyle(pen);
  EXPECT_EQ(pen.CountFloor, 0);
  EXPECT_EQ(pen.SizeFloor, 100);
  EXPECT_EQ(pen.OpacityFloor, 100);
}

// Pressure is (raw − low) / (high − low) clamped to 0..1, so 150 on 100..200 gives 0.5; no buttons
// down, or an empty or reversed range, gives 1.
TEST(PenInput, PacketsGiveTheirPressureOnTheDevicesAxis) {
  const struct {
    int64_t raw;
    int32_t low, high;
    uint32_t buttons;
    double pressure;
  } cases[] = {
      {512, 0, 1024, 1, 0.5},  {0, 0, 1023, 1, 0},  {1023, 0, 1023, 1, 1},
      {150, 100, 200, 1, 0.5}, {-5, 0, 1023, 1, 0}, {4294967280LL, 0, 1023, 1, 1},
      {300, 0, 1023, 0, 1},  // the pen above the tablet: the mouse's full pressure
      {300, 500, 500, 1, 1}, // an axis without range says nothing
      {300, 900, 100, 1, 1},
  };
  for (const auto &c : cases)
    EXPECT_EQ(app::PacketPressure(c.raw, c.low, c.high, c.buttons), c.pressure)
        << c.raw << " on " << c.low << ".." << c.high;
}

} // namespace
