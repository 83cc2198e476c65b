/*
 * Tests Registry by exchanging a SETTINGS group with a MemoryMedium that keeps each value as text
 * under keys such as "Panel\Spray/Int". Begin(true) makes the exchange calls load and Begin(false)
 * makes them save, so ExchangeGroup runs the same field calls in both directions. Saving writes
 * "App/RegistryVersion" as "1". When loading finds no version, or one other than "1", the stored
 * values are ignored and every field takes its default. The loading cases trace how text is turned
 * into ints, bools, bytes and doubles.
 */
#include "services/Registry.h"
#include "tests/unit/memory_medium.h"
#include "tests/unit/settings_group.h"

#include <gtest/gtest.h>

#include <climits>
#include <map>
#include <memory>
#include <string>

namespace {

using Stored = testing_support::StoredValues;
using testing_support::MemoryMedium;

using testing_support::ExchangeGroup;
using testing_support::ExpectDefaults;
using testing_support::SETTINGS;

SETTINGS Load(Stored &values) {
  // The store takes ownership of the medium through the unique_ptr.
  app::Registry store(std::unique_ptr<app::RegistryMedium>(new MemoryMedium(values)));
  store.Begin(true);
  EXPECT_TRUE(store.IsLoading());
  SETTINGS s;
  // Text starts as "before", so ExpectDefaults can tell whether loading replaced it.
  s.Text.Assign("before");
  ExchangeGroup(store, s);
  return s;
}

TEST(Registry, FirstRunAndOtherVersionsGiveExactlyTheDefaults) {
  Stored empty;
  ExpectDefaults(Load(empty));
  // Version "2" makes the stored Int of 5 be ignored as well.
  Stored newer{{"App/RegistryVersion", "2"}, {"Panel\\Spray/Int", "5"}};
  ExpectDefaults(Load(newer));
}

TEST(Registry, SaveThenLoadRoundTripsEveryType) {
  Stored values;
  {
    app::Registry store(std::unique_ptr<app::RegistryMedium>(new MemoryMedium(values)));
    store.Begin(false);
    EXPECT_FALSE(store.IsLoading());
    SETTINGS s;
    s.Int = INT_MIN;
    s.Bool = false;
    s.Byte = 0;
    s.Double = 0.123456789;
    s.Text.Assign("");
    s.Rect = app::RECT32{-10, -20, 30000, 40000};
    s.Point = app::DPOINT{-3.5, 1e-7};
    ExchangeGroup(store, s);
  }
  // A rectangle is stored as four keys and a point as VelocityX and VelocityY; doubles keep six
  // significant digits, so 0.123456789 becomes "0.123457" and 1e-7 becomes "1e-07".
  EXPECT_EQ(values["App/RegistryVersion"], "1");
  EXPECT_EQ(values["Panel\\Spray/WindowLeft"], "-10");
  EXPECT_EQ(values["Panel\\Spray/WindowTop"], "-20");
  EXPECT_EQ(values["Panel\\Spray/WindowRight"], "30000");
  EXPECT_EQ(values["Panel\\Spray/WindowBottom"], "40000");
  EXPECT_EQ(values["Panel\\Spray/VelocityX"], "-3.5");
  EXPECT_EQ(values["Panel\\Spray/VelocityY"], "1e-07");
  EXPECT_EQ(values["Panel\\Spray/Double"], "0.123457");

  SETTINGS s = Load(values);
  EXPECT_EQ(s.Int, INT_MIN);
  EXPECT_FALSE(s.Bool);
  EXPECT_EQ(s.Byte, 0);
  EXPECT_EQ(s.Double, 0.123457); // all the precision the store keeps
  // An empty text round-trips as an empty string, not a null one.
  EXPECT_FALSE(s.Text.IsNull());
  EXPECT_STREQ(s.Text.GetText(), "");
  EXPECT_EQ(s.Rect.left, -10);
  EXPECT_EQ(s.Rect.top, -20);
  EXPECT_EQ(s.Rect.right, 30000);
  EXPECT_EQ(s.Rect.bottom, 40000);
  EXPECT_EQ(s.Point.x, -3.5);
  EXPECT_EQ(s.Point.y, 1e-7);
}

// Int falls back to −7 when the text is not a number or is out of range, but " 42xyz" still reads
// 42. Bool is false only for "0" and otherwise defaults to true. Byte keeps the low 8 bits of an
// int, so 300 gives 44 and −1 gives 255. Double reads "abc" as 0.0, and gives the default 0.5 for
// non-finite values.
TEST(Registry, StoredValuesAreBroughtIntoTheirTypes) {
  struct Case {
    const char *Int, *Bool, *Byte, *Double;
    int32_t ExpectInt;
    bool ExpectBool;
    uint8_t ExpectByte;
    double ExpectDouble;
  } cases[] = {
      {"12", "2", "300", "1.5", 12, true, 44, 1.5},
      {"-1", "-1", "-1", "-0", -1, true, 255, 0.0},
      {"abc", "0", "256", "abc", -7, false, 0, 0.0},                   // not numbers
      {"", "", "", "", -7, true, 200, 0.0},                            // empty texts
      {"99999999999", "x", "2147483648", "1e999", -7, true, 200, 0.5}, // out of range
      {" 42xyz", "1", "7", "nan", 42, true, 7, 0.5},
      {"2147483647", "0", "0", "-inf", INT_MAX, false, 0, 0.5},
  };
  for (const Case &c : cases) {
    Stored values{{"App/RegistryVersion", "1"},
                  {"Panel\\Spray/Int", c.Int},
                  {"Panel\\Spray/Bool", c.Bool},
                  {"Panel\\Spray/Byte", c.Byte},
                  {"Panel\\Spray/Double", c.Double}};
    SETTINGS s = Load(values);
    EXPECT_EQ(s.Int, c.ExpectInt) << c.Int;
    EXPECT_EQ(s.Bool, c.ExpectBool) << c.Bool;
    EXPECT_EQ(s.Byte, c.ExpectByte) << c.Byte;
    EXPECT_EQ(s.Double, c.ExpectDouble) << c.Double;
  }
}

TEST(Registry, MissingValuesOfAStoredVersionTakeDefaultsThroughTheirText) {
  Stored values{{"App/RegistryVersion", "1"}};
  SETTINGS s = Load(values);
  EXPECT_EQ(s.Int, -7);
  EXPECT_EQ(s.Double, 0.5);
  EXPECT_STREQ(s.Text.GetText(), "default text");

  app::Registry store(std::unique_ptr<app::RegistryMedium>(new MemoryMedium(values)));
  store.Begin(true);
  double third = 0.0;
  // A default passes through the same six-digit text, so 1/3 loads as 0.333333.
  store.ExchangeDouble("Third", third, 1.0 / 3.0); // the default passes through "%g"
  EXPECT_EQ(third, 0.333333);
  app::String own("own text");
  // The default points into the variable's own text, and that text must survive being assigned to
  // itself.
  store.ExchangeString("Missing", own, own.GetText()); // the default is the variable's own text
  EXPECT_STREQ(own.GetText(), "own text");
}

// Decimal only, with a leading sign and whitespace allowed; parsing stops at the first other
// character, so "0x10" gives 0 and "12.7" gives 12. Null, empty text, or a value outside int32
// gives the fallback 99.
TEST(Registry, ParseStoredInt) {
  struct Case {
    const char *Text;
    int32_t Expected;
  } cases[] = {{"0", 0},           {"-2147483648", INT_MIN},
               {"2147483648", 99}, {"-2147483649", 99},
               {"+5", 5},          {"\t-3 ", -3},
               {"- 3", 99},        {"0x10", 0},
               {"12.7", 12},       {"", 99},
               {nullptr, 99}};
  for (const Case &c : cases)
    EXPECT_EQ(app::ParseStoredInt(c.Text, 99), c.Expected) << (c.Text ? c.Text : "null");
}

#ifndef _WIN32
TEST(Registry, NativeStoreLoadsDefaults) {
  // The native build keeps no settings: a whole pass loads the defaults.
  app::Registry store;
  store.Begin(true);
  SETTINGS s;
  ExchangeGroup(store, s);
  ExpectDefaults(s);
}
#endif

} // namespace
