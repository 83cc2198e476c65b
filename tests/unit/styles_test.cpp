/*
 * Unit tests for the colour, spray and general style records. They cover defaults, the repair that
 * clamps out-of-range values, how a particle's colour is chosen, the spray record's key bytes and
 * its conversion to engine units, the field tables that describe each record, per-tool storage in
 * a session, and gravity. Helpers pack colours with red in the low byte and build a two-colour
 * style. CheckTable walks one field table against its record's defaults and a repaired copy. Only
 * the ToolStyles fixture holds state, a Session made fresh for each test.
 */
#include "document/Session.h"
#include "document/Tools.h"
#include "engine/ColorStyle.h"
#include "engine/GeneralStyle.h"
#include "engine/SprayStyle.h"
#include "foundation/Random.h"
#include "services/Options.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

namespace {

using app::COLORSTYLE;
using app::SPRAYSTYLE;

// Red goes in the lowest byte and alpha in the highest, the order the tests unpack with shifts; a
// channel above 255 would spill into the next one.
uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a) {
  return r | (g << 8) | (b << 16) | (a << 24);
}

// The two colours differ in every channel and in alpha, so a test can tell which colour
// ParticleColor returned or how the two were blended.
COLORSTYLE TwoColors(int32_t coloring, int32_t cycle = 6) {
  COLORSTYLE c = app::DefaultColorStyle();
  c.Colors[0] = Rgba(200, 10, 0, 255);
  c.Colors[1] = Rgba(0, 111, 50, 1);
  c.Coloring = coloring;
  c.CycleLength = cycle;
  return c;
}

TEST(ColorStyle, DefaultsAndRepair) {
  COLORSTYLE c = app::DefaultColorStyle();
  EXPECT_EQ(Rgba(255, 0, 0, 255), c.Colors[0]);
  EXPECT_EQ(Rgba(0, 0, 0, 255), c.Colors[1]);
  EXPECT_TRUE(c.useFore);
  EXPECT_EQ(0, c.Coloring);
  EXPECT_EQ(6, c.CycleLength);

  struct Case {
    int32_t coloring, cycle, wantColoring, wantCycle;
  } cases[] = {{3, 1, 3, 1}, {4, 0, 0, 1}, {-1, -7, 0, 1}, {2, 9, 2, 9}};
  // c is reused, but each case sets both fields before validating, so one case's repair cannot
  // carry into the next.
  for (const Case &k : cases) {
    c.Coloring = k.coloring;
    c.CycleLength = k.cycle;
    app::ValidateColorStyle(c);
    EXPECT_EQ(k.wantColoring, c.Coloring) << k.coloring;
    EXPECT_EQ(k.wantCycle, c.CycleLength) << k.cycle;
  }
}

TEST(ColorStyle, SingleColorDependsOnModeAndFore) {
  COLORSTYLE c = TwoColors(app::ColoringSingle);
  // After the style, the tests pass life, age, tool mode (0 paint, 1 erase, 2 blur) and a
  // picked-up sample.
  EXPECT_EQ(c.Colors[0], app::ParticleColor(c, 20, 5, 0, 0));
  c.useFore = false;
  EXPECT_EQ(c.Colors[1], app::ParticleColor(c, 20, 5, 0, 0)); // Paint takes the back colour
  EXPECT_EQ(c.Colors[0], app::ParticleColor(c, 20, 5, 1, 0)); // Erase keeps the fore colour
}

TEST(ColorStyle, GradationAroundTheRampEnds) {
  COLORSTYLE c = TwoColors(app::ColoringGradation);
  EXPECT_EQ(c.Colors[0], app::ParticleColor(c, 20, 0, 0, 0));
  // At age 10 of life 20 the weights are equal: red (200+0)/2 = 100, green (10+111)/2 = 60, blue
  // 50/2 = 25, alpha (255+1)/2 = 128.
  EXPECT_EQ(Rgba(100, 60, 25, 128), app::ParticleColor(c, 20, 10, 0, 0)); // 111/2, 256/2
  // One turn before the end: (1 * c0 + 19 * c1) / 20, truncated.
  EXPECT_EQ(Rgba(10, 105, 47, 13), app::ParticleColor(c, 20, 19, 0, 0));
  // An age at or past the life, here 20 and 35, holds at the back colour instead of running past
  // it.
  EXPECT_EQ(c.Colors[1], app::ParticleColor(c, 20, 20, 0, 0));
  EXPECT_EQ(c.Colors[1], app::ParticleColor(c, 20, 35, 0, 0));
  // A life of 0 or below yields the fore colour whatever the age.
  EXPECT_EQ(c.Colors[0], app::ParticleColor(c, 0, 3, 0, 0));
  EXPECT_EQ(c.Colors[0], app::ParticleColor(c, -4, 3, 0, 0));
  // A life so long that 32-bit weights would overflow still blends.
  EXPECT_EQ(Rgba(100, 60, 25, 128), app::ParticleColor(c, 2000000000, 1000000000, 0, 0));
}

TEST(ColorStyle, CycleRunsThereAndBack) {
  COLORSTYLE c = TwoColors(app::ColoringCycle, 6);
  c.Colors[0] = Rgba(0, 0, 0, 0);
  c.Colors[1] = Rgba(30, 60, 90, 3);
  // Length 6, h = 3: ages 0..6 use a = 0 1 2 3 2 1 0; channel = a * c1 / 3.
  const int a[] = {0, 1, 2, 3, 2, 1, 0};
  for (int age = 0; age <= 6; ++age) {
    // Colors[0] is all zero, so only the back colour's share counts: age 4 gives a = 2 and the
    // colour (20, 40, 60, 2).
    uint32_t want = Rgba(10 * a[age], 20 * a[age], 30 * a[age], a[age]);
    EXPECT_EQ(want, app::ParticleColor(c, 20, age, 0, 0)) << age;
  }
  c.CycleLength = 7; // h = 3; age 4 folds to 3, the back colour
  EXPECT_EQ(c.Colors[1], app::ParticleColor(c, 20, 4, 0, 0));
  EXPECT_EQ(c.Colors[1], app::ParticleColor(c, 20, 3, 0, 0));
  for (int length : {0, 1, -5}) { // no half period: the fore colour
    c.CycleLength = length;
    EXPECT_EQ(c.Colors[0], app::ParticleColor(c, 20, 4, 0, 0)) << length;
  }
}

TEST(ColorStyle, RandomAndUnknownColoringUseTheFirstColor) {
  // Random coloring, and unknown values such as 9 and -2, still give Colors[0] here; random
  // blending is reached through MixRandomColor below.
  for (int32_t coloring : {int32_t(app::ColoringRandom), 9, -2}) {
    COLORSTYLE c = TwoColors(coloring);
    EXPECT_EQ(c.Colors[0], app::ParticleColor(c, 20, 7, 0, 0)) << coloring;
  }
}

TEST(ColorStyle, BlurTakesThePickedUpColorScaledByAlpha) {
  COLORSTYLE c = TwoColors(app::ColoringSingle);
  const uint32_t sample = Rgba(1, 2, 3, 200);
  c.Colors[0] = Rgba(9, 9, 9, 255);
  // The fore colour's RGB is ignored. Its alpha scales the sample's: 200 * 256 >> 8 = 200, so at
  // alpha 255 the sample comes back unchanged.
  EXPECT_EQ(sample, app::ParticleColor(c, 20, 0, 2, sample));
  c.Colors[0] = Rgba(9, 9, 9, 127); // (200 * 128) >> 8
  EXPECT_EQ(Rgba(1, 2, 3, 100), app::ParticleColor(c, 20, 0, 2, sample));
  c.Colors[0] = Rgba(9, 9, 9, 0);
  // Alpha 0 still scales by one: 200 * 1 >> 8 = 0.
  EXPECT_EQ(Rgba(1, 2, 3, 0), app::ParticleColor(c, 20, 0, 2, sample));
}

TEST(ColorStyle, RandomMixLiesOnTheLineBetweenTheColors) {
  const uint32_t c0 = Rgba(0, 255, 100, 255);
  const uint32_t c1 = Rgba(255, 0, 100, 0);
  // The weight runs from 0, giving c0, to 32767, giving c1. Weights outside that range clamp to
  // the nearer end.
  EXPECT_EQ(c0, app::MixColors(c0, c1, 0));
  EXPECT_EQ(c1, app::MixColors(c0, c1, 32767));
  EXPECT_EQ(c1, app::MixColors(c0, c1, 99999)); // out-of-range weights are clamped
  EXPECT_EQ(c0, app::MixColors(c0, c1, -4));

  COLORSTYLE c = app::DefaultColorStyle();
  c.Colors[0] = c0;
  c.Colors[1] = c1;
  // A fixed seed makes the 200 draws repeatable from run to run.
  app::RandomGenerator random(7);
  for (int i = 0; i < 200; ++i) {
    uint32_t m = app::MixRandomColor(c, random);
    uint32_t r = m & 0xFF, g = (m >> 8) & 0xFF, b = (m >> 16) & 0xFF, a = m >> 24;
    // Red rises exactly as green and alpha fall (same t for every channel, truncation aside).
    EXPECT_LE(r + g, 255u) << i;
    // c0 has green 255 and c1 has red 255, so red ≈ 255t and green ≈ 255(1−t). Truncating each can
    // lose one from their sum.
    EXPECT_GE(r + g, 254u) << i;
    // Alpha falls from 255 to 0 exactly as green does, so the two bytes match.
    EXPECT_EQ(g, a) << i;
    // Both colours have blue 100, so every mix keeps it.
    EXPECT_EQ(100u, b) << i;
  }
}

TEST(SprayStyle, RecordLayoutAndKey) {
  SPRAYSTYLE s = app::DefaultSprayStyle();
  s.Color = app::DefaultColorStyle();
  s.Life = 0x01020304;
  s.UseSplit = true;
  unsigned char key[app::SprayStyleKeySize];
  // Filling the buffer with 0xAB first means any byte the key maker leaves unwritten shows up as
  // 0xAB, not as 0.
  std::memset(key, 0xAB, sizeof key);
  app::MakeSprayStyleKey(s, key);
  // Padding after useFore, before Repulsion and after UseSplit is zero.
  for (int i : {9, 10, 11, 20, 21, 22, 23, 163, 164, 165, 166, 167})
    EXPECT_EQ(0, key[i]) << i;
  // Life is 0x01020304, so finding its low byte 4 at offset 136 places Life there in little-endian
  // order.
  EXPECT_EQ(4, key[136]); // Life, little-endian
  EXPECT_EQ(1, key[162]); // UseSplit
  // The key reads back as the leading part of the record.
  SPRAYSTYLE back = app::DefaultSprayStyle();
  // Only the key's bytes are copied over a default record, so the key must equal the record's
  // leading bytes.
  std::memcpy(&back, key, sizeof key);
  EXPECT_EQ(s.Repulsion, back.Repulsion);
  EXPECT_EQ(s.SplitRate, back.SplitRate);
  EXPECT_EQ(s.Life, back.Life);
  EXPECT_EQ(s.Color.Colors[0], back.Color.Colors[0]);
  EXPECT_TRUE(back.UseSplit);
}

TEST(SprayStyle, DefaultsValidateToThemselvesExceptSplitRate) {
  SPRAYSTYLE s = app::DefaultSprayStyle();
  SPRAYSTYLE v = s;
  app::Validate(v);
  EXPECT_EQ(0.0, s.SplitRate);
  // The default SplitRate 0 is below the lowest value Validate admits, so it is raised to 0.0001.
  // Resetting it must leave the record byte-for-byte equal to the defaults.
  EXPECT_EQ(0.0001, v.SplitRate);
  v.SplitRate = 0;
  EXPECT_EQ(0, std::memcmp(&s, &v, sizeof s));
}

TEST(SprayStyle, ValidationClampsEachGroup) {
  const double nan = std::numeric_limits<double>::quiet_NaN();
  const double inf = std::numeric_limits<double>::infinity();
  struct Case {
    // A pointer to member lets one table drive every double field through the same loop.
    double SPRAYSTYLE::*field;
    double in, out;
  } doubles[] = {
      {&SPRAYSTYLE::RepulsionArea, 0, 0.0001},
      {&SPRAYSTYLE::RepulsionArea, 40, 16},
      {&SPRAYSTYLE::gravityArea, nan, 0.0001},
      {&SPRAYSTYLE::ViscosityArea, 16, 16},
      {&SPRAYSTYLE::Brake, 1.5, 1},
      {&SPRAYSTYLE::Brake, -0.1, 0},
      {&SPRAYSTYLE::Viscosity, nan, 0},
      {&SPRAYSTYLE::VelocityWiggle, 2, 1},
      {&SPRAYSTYLE::SplitRate, 0, 0.0001},
      {&SPRAYSTYLE::SplitRate, 3, 1},
      {&SPRAYSTYLE::VelocityWidth, 361, 360},
      {&SPRAYSTYLE::VelocityRotationSpeed, -1, 0},
      {&SPRAYSTYLE::SpinAngleWiggle, 720, 360},
      {&SPRAYSTYLE::SplitAngleWiggle, nan, 0},
      {&SPRAYSTYLE::Repulsion, -2, 0},
      {&SPRAYSTYLE::Repulsion, 1e9, 1e9},
      {&SPRAYSTYLE::Gravity, inf, 0},
      {&SPRAYSTYLE::LimitedSpeed, nan, 0},
      {&SPRAYSTYLE::Throwing, -inf, 0},
      {&SPRAYSTYLE::SpinAngle, -7, -7},
      {&SPRAYSTYLE::SpinAngle, nan, 0.2},
      {&SPRAYSTYLE::SplitAngle2, inf, -1},
  };
  // Each case starts from fresh defaults, so only the field under test differs. As the table
  // shows, NaN and infinities become 0 or a field's own fallback (0.0001 for areas, 0.2 for
  // SpinAngle, -1 for SplitAngle2). Areas stay within 0.0001 to 16, Brake within 0 to 1, and
  // angles within 0 to 360. Repulsion has no upper clamp at 1e9.
  for (const Case &k : doubles) {
    SPRAYSTYLE s = app::DefaultSprayStyle();
    s.*k.field = k.in;
    app::Validate(s);
    EXPECT_EQ(k.out, s.*k.field) << k.in;
  }
  struct IntCase {
    int32_t SPRAYSTYLE::*field;
    int32_t in, out;
  } ints[] = {
      {&SPRAYSTYLE::VelocityMode, 7, 4},
      {&SPRAYSTYLE::VelocityMode, -2, 0},
      {&SPRAYSTYLE::SplitMode, 3, 2},
      {&SPRAYSTYLE::SpinStep, 0, 1},
      {&SPRAYSTYLE::Life, -5, 0},
      {&SPRAYSTYLE::Count, -1, 0},
      {&SPRAYSTYLE::Size, 5000, 5000},
      {&SPRAYSTYLE::SplitLag, -3, 0},
      {&SPRAYSTYLE::SplitStep1, -9, 1},
      {&SPRAYSTYLE::SplitStep2, 0, 1},
      {&SPRAYSTYLE::SplitGenerations, 0, 1},
  };
  // Modes clamp to their top values (VelocityMode 4, SplitMode 2). Step and generation fields have
  // a minimum of 1, lives and lags a minimum of 0. Size 5000 passes unchanged.
  for (const IntCase &k : ints) {
    SPRAYSTYLE s = app::DefaultSprayStyle();
    s.*k.field = k.in;
    app::Validate(s);
    EXPECT_EQ(k.out, s.*k.field) << k.in;
  }
  SPRAYSTYLE s = app::DefaultSprayStyle();
  // Each component of a point is repaired on its own: a NaN x becomes 0 and y keeps -30.
  s.Velocity = {nan, -30};
  app::Validate(s);
  EXPECT_EQ(0.0, s.Velocity.x);
  EXPECT_EQ(-30.0, s.Velocity.y);
}

TEST(SprayStyle, EngineUnits) {
  SPRAYSTYLE s = app::DefaultSprayStyle();
  s.Velocity = {32, -8};
  s.SpinAngleWiggle = 180;
  s.SplitAngleWiggle = 90;
  SPRAYSTYLE e = s;
  app::ToEngineUnits(e);
  EXPECT_DOUBLE_EQ(2.5 / 16, e.Repulsion);
  EXPECT_NEAR(6.25, e.RepulsionArea, 1e-12);
  EXPECT_DOUBLE_EQ(0.125, e.Gravity);
  EXPECT_DOUBLE_EQ(1.0, e.gravityArea);
  EXPECT_DOUBLE_EQ(0.95, e.Brake);
  EXPECT_DOUBLE_EQ(16.0 / 7, e.ViscosityArea);
  EXPECT_DOUBLE_EQ(0.0625, e.LimitedSpeed);
  EXPECT_DOUBLE_EQ(0.000625, e.Throwing);
  // Velocity is divided by 16: 32 gives 2 and -8 gives -0.5.
  EXPECT_DOUBLE_EQ(2.0, e.Velocity.x);
  EXPECT_DOUBLE_EQ(-0.5, e.Velocity.y);
  // The wiggle angles go from degrees to radians: 180 gives π and 90 gives π/2.
  EXPECT_DOUBLE_EQ(3.141592653589793, e.SpinAngleWiggle);
  EXPECT_DOUBLE_EQ(3.141592653589793 / 2, e.SplitAngleWiggle);
  // Radians, degrees of the sweep, shares and integers stay.
  EXPECT_EQ(s.SpinAngle, e.SpinAngle);
  EXPECT_EQ(s.SplitAngle2, e.SplitAngle2);
  EXPECT_EQ(s.VelocityWidth, e.VelocityWidth);
  EXPECT_EQ(s.VelocityRotationSpeed, e.VelocityRotationSpeed);
  EXPECT_EQ(s.Viscosity, e.Viscosity);
  EXPECT_EQ(s.Life, e.Life);
  EXPECT_EQ(s.Count, e.Count);
  // The smallest admitted area gives a finite reciprocal.
  s.RepulsionArea = s.gravityArea = 0.0001;
  app::ToEngineUnits(s);
  // RepulsionArea becomes (16/area)² and gravityArea becomes 16/area. At Validate's floor of
  // 0.0001 these give 2.56e10 and 1.6e5.
  EXPECT_DOUBLE_EQ(256e8, s.RepulsionArea);
  EXPECT_DOUBLE_EQ(16e4, s.gravityArea);
}

TEST(SprayStyle, RangeTableLimits) {
  const app::FIELD *t = app::SprayFields;
  int nonZero = 0;
  for (int i = 0; i < app::SprayValueCount; ++i)
    nonZero += (t[i].RangeLower != 0 || t[i].RangeUpper != 0);
  EXPECT_EQ(20, nonZero);
  EXPECT_EQ(16, t[app::SprayRepulsionArea].RangeUpper);
  EXPECT_EQ(4, t[app::SprayVelocityMode].RangeUpper);
  EXPECT_EQ(360, t[app::SprayVelocityRotationSpeed].RangeUpper);
  EXPECT_EQ(2, t[app::SpraySplitMode].RangeUpper);
  // Each of these four fields has RangeLower 1 and RangeUpper 0, matching the minimum of 1 that
  // Validate enforces on them.
  for (int i : {app::SpraySpinStep, app::SpraySplitStep1, app::SpraySplitStep2,
                app::SpraySplitGenerations}) {
    EXPECT_EQ(1, t[i].RangeLower) << i;
    EXPECT_EQ(0, t[i].RangeUpper) << i;
  }
  EXPECT_EQ(1, t[app::SpraySplitRate].RangeUpper);
  EXPECT_EQ(31, app::SpraySplitRate);
}

// The rows of one record's table: each inside the record and on bytes of its own, stored names
// distinct, control ranges and panel limits inside the bounds on load. Returns the names of the
// rows whose default the repair changes.
template <typename R, size_t N>
std::vector<std::string> CheckTable(const app::FIELD (&rows)[N], const R &defaults) {
  // Each byte of R records the index of the row that claims it, or -1 if none does. A second claim
  // on a byte means two rows overlap.
  std::vector<int> owner(sizeof(R), -1);
  std::set<std::string> names;
  std::set<int32_t> tags;
  std::vector<std::string> changed;
  R repaired = defaults;
  // Repair runs on a copy, so the untouched defaults stay available for comparison.
  app::RepairFields(repaired, rows);
  for (size_t i = 0; i < N; ++i) {
    const app::FIELD &row = rows[i];
    SCOPED_TRACE(row.Name);
    EXPECT_LE(row.Offset + app::FieldSize(row.Type), sizeof(R));
    // The loop also stops at sizeof(R), so a row reaching past the record, already reported one
    // line above, cannot index past owner.
    for (size_t b = row.Offset; b < row.Offset + app::FieldSize(row.Type) && b < sizeof(R); ++b) {
      EXPECT_EQ(owner[b], -1) << "byte " << b << " is also row " << owner[b] << "'s";
      owner[b] = static_cast<int>(i);
    }
    // Tag 0 is exempt from the uniqueness check, so untagged rows may share it.
    if (row.Tag != 0) {
      EXPECT_TRUE(tags.insert(row.Tag).second);
    }
    // A point row stores two names, its own with an X and with a Y suffix, and both must be
    // unused.
    if (row.Type == app::FieldPoint) {
      EXPECT_TRUE(names.insert(std::string(row.Name) + "X").second);
      EXPECT_TRUE(names.insert(std::string(row.Name) + "Y").second);
    } else {
      EXPECT_TRUE(names.insert(row.Name).second);
    }
    if (row.Check == app::CheckRange || row.Check == app::CheckReset) {
      EXPECT_LE(row.Lower, row.Upper);
      EXPECT_LE(row.RangeUpper, row.Upper);
      EXPECT_LE(row.LimitDefault, row.Upper);
    }
    EXPECT_LE(row.LimitMinimum, row.LimitDefault);
    // The second pass with y true runs only for point rows, comparing their Y part with DefaultY.
    for (bool y : {false, true}) {
      if (y && row.Type != app::FieldPoint)
        continue;
      EXPECT_EQ(app::GetFieldValue(&defaults, row, y), y ? row.DefaultY : row.Default);
      // If repair changes both parts of a point row, its name is listed twice.
      if (app::GetFieldValue(&repaired, row, y) != app::GetFieldValue(&defaults, row, y))
        changed.push_back(row.Name);
    }
  }
  return changed;
}

TEST(FieldTables, RowsAreSoundAndDefaultsNeedNoRepair) {
  using Names = std::vector<std::string>;
  // Of all four tables, repair changes only the spray record's SplitRate default, the same case
  // tested above.
  EXPECT_EQ(CheckTable(app::SprayFields, app::DefaultSprayStyle()), Names{"SplitRate"});
  EXPECT_EQ(CheckTable(app::ColorFields, app::DefaultColorStyle()), Names{});
  EXPECT_EQ(CheckTable(app::GeneralFields, app::DefaultGeneralStyle()), Names{});
  EXPECT_EQ(CheckTable(app::OptionFields, app::DefaultOptions()), Names{});
}

TEST(FieldTables, SprayRowsFollowTheCatalogsWritingOrder) {
  // A catalog entry holds tags 2 to 33 and is written in this order, which is the rows' order.
  const int32_t order[] = {2, 18, 3,  17, 4,  5,  19, 9,  11, 12, 6,  13, 14, 15, 16, 7,
                           8, 10, 20, 21, 22, 23, 24, 25, 28, 29, 26, 27, 30, 31, 32, 33};
  // This is an ASSERT, not an EXPECT, so a length mismatch stops the test before the loop reads
  // past the end of order.
  ASSERT_EQ(std::size(order), static_cast<size_t>(app::SprayValueCount));
  for (int32_t i = 0; i < app::SprayValueCount; ++i)
    EXPECT_EQ(app::SprayFields[i].Tag, order[i]) << app::SprayFields[i].Name;
}

TEST(FieldTables, CountHasAnUpperBoundNoSliderPasses) {
  const app::FIELD &count = app::SprayFields[app::SprayCount];
  EXPECT_EQ(count.Upper, app::SprayCountMax);
  EXPECT_LE(count.LimitDefault, app::SprayCountMax);
  // Every count above SprayCountMax, up to INT32_MAX, is clamped down to it.
  for (int32_t in : {app::SprayCountMax + 1, 2000000000, INT32_MAX}) {
    SPRAYSTYLE s = app::DefaultSprayStyle();
    s.Count = in;
    app::Validate(s);
    EXPECT_EQ(app::SprayCountMax, s.Count) << in;
  }
}

// The per-tool records of a session.
class ToolStyles : public ::testing::Test {
protected:
  app::Session Session;
};

TEST_F(ToolStyles, SetStoresPerToolAndRepairs) {
  SPRAYSTYLE s = app::DefaultSprayStyle();
  s.Brake = 1.5;
  s.Count = 77;
  // The second argument picks the tool. Tool 1's record is repaired on store (Brake 1.5 becomes
  // 1.0), and tool 2's record is left untouched.
  Session.SetSpray(s, 1);
  EXPECT_EQ(1.0, Session.Spray(1).Brake);
  EXPECT_EQ(77, Session.Spray(1).Count);
  EXPECT_NE(77, Session.Spray(2).Count);

  COLORSTYLE c = app::DefaultColorStyle();
  c.Coloring = 5;
  c.CycleLength = 0;
  c.Colors[1] = 0x12345678;
  // SetColor repairs the record: coloring 5 becomes 0 and cycle 0 becomes 1. Colours are stored
  // exactly as given.
  Session.SetColor(c, 2);
  EXPECT_EQ(0, Session.Color(2).Coloring);
  EXPECT_EQ(1, Session.Color(2).CycleLength);
  EXPECT_EQ(0x12345678u, Session.Color(2).Colors[1]);
}

TEST_F(ToolStyles, ToolIndexMinusOneIsTheCurrentTool) {
  const int32_t current = Session.Tool();
  // An index of -1 resolves to the very same stored record as the current tool's index, not to a
  // copy.
  EXPECT_EQ(&Session.Spray(current), &Session.Spray(-1));
  EXPECT_EQ(&Session.Color(current), &Session.Color(-1));
  SPRAYSTYLE s = app::DefaultSprayStyle();
  s.Size = 123;
  Session.SetSpray(s, -1);
  EXPECT_EQ(123, Session.Spray(current).Size);
  // Out-of-range indices, whether too high or negative other than -1, throw std::out_of_range from
  // both the getter and the setter.
  for (int32_t bad : {3, -2, 1000}) {
    EXPECT_THROW(Session.Spray(bad), std::out_of_range) << bad;
    EXPECT_THROW(Session.SetColor(app::DefaultColorStyle(), bad), std::out_of_range) << bad;
  }
}

TEST(GeneralStyle, ParallelAndRadialGravity) {
  app::GENERALSTYLE g = app::DefaultGeneralStyle();
  EXPECT_EQ(app::GravityParallel, g.GravityType);
  EXPECT_DOUBLE_EQ(0.5 / 16, g.EngineGravityY);
  double ax, ay;
  // Parallel gravity ignores the position and the grid: the x pull is 0 and the y pull is
  // EngineGravityY.
  app::GravityAt(g, 3.5, 9.25, 40, 30, ax, ay);
  EXPECT_EQ(0.0, ax);
  EXPECT_DOUBLE_EQ(0.03125, ay);

  g.GravityType = app::GravityRadial;
  g.EngineGravityX = 0;
  g.EngineGravityY = 1; // pull toward the centre of a 41 x 31 grid: (20, 15)
  app::GravityAt(g, 20, 15, 41, 31, ax, ay);
  EXPECT_EQ(0.0, ax);
  // At the centre the pull is zero in both axes.
  EXPECT_EQ(0.0, ay);
  // The offset from the centre is (3, 4), at distance 5, so the unit pull toward the centre at
  // strength 1 is (−0.6, −0.8).
  app::GravityAt(g, 23, 19, 41, 31, ax, ay); // 3-4-5 triangle below and right
  EXPECT_DOUBLE_EQ(-0.6, ax);
  EXPECT_DOUBLE_EQ(-0.8, ay);
  g.EngineGravityY = -1; // outward
  // (20, 10) lies 5 above the centre, so the outward pull at strength 1 is (0, −1).
  app::GravityAt(g, 20, 10, 41, 31, ax, ay);
  EXPECT_DOUBLE_EQ(0.0, ax);
  EXPECT_DOUBLE_EQ(-1.0, ay);
  // EngineGravityX sets the tangential part of radial gravity, at right angles to the line from
  // the centre.
  g.EngineGravityX = 1; // tangential: above the centre it pushes right (clockwise)
  g.EngineGravityY = 0;
  app::GravityAt(g, 20, 10, 41, 31, ax, ay);
  EXPECT_DOUBLE_EQ(1.0, ax);
  EXPECT_DOUBLE_EQ(0.0, ay);
}

} // namespace
