// Loading and saving the settings records through the settings store over an in-memory medium.
#include "document/Session.h"
#include "engine/ColorStyle.h"
#include "engine/GeneralStyle.h"
#include "engine/SprayStyle.h"
#include "engine/SymmetryStyle.h"
#include "services/Options.h"
#include "services/Registry.h"
#include "tests/unit/memory_medium.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <map>
#include <memory>
#include <set>
#include <string>

namespace {

using app::Registry;

// Stored texts and the keys asked for while loading, over the shared in-memory medium.
struct MemoryStore {
  // The map the in-memory medium reads and writes. Keys are section and name joined by "/", so
  // Set, Find and Get see exactly the values a save pass wrote.
  testing_support::StoredValues Values;
  // Filled by the medium through the pointer Pass gives it. Callers clear it before a load pass
  // when they check which keys that one pass asked for.
  std::set<std::string> Read; // "section/name" of every value asked for while loading

  // A second Set of the same section and name replaces the earlier text. Stored relies on this, so
  // a later entry wins.
  void Set(const std::string &section, const std::string &name, const std::string &text) {
    Values[section + "/" + name] = text;
  }
  // Null tells an absent value from stored empty text. The pointer points into Values and stays
  // valid while that entry exists.
  const std::string *Find(const std::string &section, const std::string &name) const {
    auto v = Values.find(section + "/" + name);
    return v == Values.end() ? nullptr : &v->second;
  }
  // An absent value and stored empty text both come back as "". Use Find where the difference
  // matters.
  std::string Get(const std::string &section, const std::string &name) const {
    const std::string *text = Find(section, name);
    return text != nullptr ? *text : std::string();
  }
  // The prefix includes the "/", so only keys of that exact section count. For "Erase\\Pen" the
  // first ten characters must be "Erase\\Pen/", so "Erase\\Spray/Count" is not counted.
  size_t CountIn(const std::string &section) const {
    size_t n = 0;
    for (const auto &v : Values)
      n += v.first.compare(0, section.size() + 1, section + "/") == 0;
    return n;
  }
};

// A session whose records the tests exchange with memory stores.
class StyleSettings : public ::testing::Test {
protected:
  // One pass over every group of the session, in the run's order.
  void Pass(MemoryStore &store, bool loading) {
    // A new registry on each pass, wrapped around this store's map. A save writes into
    // store.Values, and a load records every key it asks for in store.Read.
    Registry registry(testing_support::MakeMemoryMedium(store.Values, &store.Read));
    // Begin chooses the direction and comes before Exchange, which then reads or writes every
    // group of the session.
    registry.Begin(loading);
    Session.Exchange(registry);
  }
  // A store that holds the current version and the given values.
  static MemoryStore Stored(std::initializer_list<std::array<const char *, 3>> values) {
    MemoryStore store;
    // The same version text a save writes, so a store built here looks like one that was saved.
    store.Set("App", "RegistryVersion", "1");
    for (const auto &v : values)
      store.Set(v[0], v[1], v[2]);
    return store;
  }

  // gtest builds a new fixture for each test, so every test starts from a default session.
  app::Session Session;
};

TEST_F(StyleSettings, EmptyStoreLoadsTheDefaults) {
  // Scramble everything first, so that every field must come from loading.
  Session.SetOptions({5, 5, 2, 5});
  app::SPRAYSTYLE junk = app::DefaultSprayStyle();
  junk.Repulsion = 99;
  junk.Count = 1;
  app::COLORSTYLE junkColor = app::DefaultColorStyle();
  junkColor.Colors[0] = junkColor.Colors[1] = 0x01020304;
  junkColor.Coloring = 2;
  for (int32_t i = 0; i < app::ToolCount; ++i) {
    Session.SetSpray(junk, i);
    Session.SetColor(junkColor, i);
  }
  Session.SetGeneral({3, 4, 0, 0, 0.9, 1});

  // Two runs: a store with nothing in it, and one holding only the version. Both must give the
  // same defaults over the scrambled session.
  for (bool versioned : {false, true}) {
    MemoryStore store = versioned ? Stored({}) : MemoryStore();
    Pass(store, true);
    const app::OPTIONS &o = Session.Options();
    EXPECT_EQ(40, o.TurnInterval);
    EXPECT_EQ(1, o.DisplayingInterval);
    EXPECT_EQ(0, o.ViewMat);
    EXPECT_EQ(100, o.HistoryMax);
    for (int32_t i = 0; i < app::ToolCount; ++i) {
      app::SPRAYSTYLE want = app::DefaultSprayStyle();
      // The loaded SplitRate is expected to be 0.0001 rather than the default style's value. The
      // expected style is adjusted to match before the keys are compared.
      want.SplitRate = 0.0001;
      want.Color = Session.Spray(i).Color; // not part of the spray group
      app::SPRAYSTYLE got = Session.Spray(i);
      // Both styles are turned into key bytes and compared in one memcmp. Count, Throwing and
      // VelocityMode are also checked one by one below.
      unsigned char a[app::SprayStyleKeySize], b[app::SprayStyleKeySize];
      app::MakeSprayStyleKey(want, a);
      app::MakeSprayStyleKey(got, b);
      EXPECT_EQ(0, std::memcmp(a, b, sizeof a)) << i;
      EXPECT_EQ(want.Count, got.Count);
      EXPECT_EQ(want.Throwing, got.Throwing);
      EXPECT_EQ(want.VelocityMode, got.VelocityMode);
      const app::COLORSTYLE &c = Session.Color(i);
      EXPECT_EQ(0, c.Coloring);
      EXPECT_TRUE(c.useFore);
      EXPECT_EQ(6, c.CycleLength);
      // Only the bytes the tool stores are loaded: opacity for all, colour for Paint.
      EXPECT_EQ(0xFFu, c.Colors[0] >> 24) << i;
      // Paint, index 0, loads the full default colour 0xFF0000FF. The other tools keep the
      // scrambled low bytes 0x020304 and take only the opacity byte FF.
      EXPECT_EQ(i == 0 ? 0xFF0000FFu : 0xFF020304u, c.Colors[0]) << i;
    }
    const app::GENERALSTYLE &g = Session.General();
    EXPECT_EQ(0, g.GravityType);
    EXPECT_EQ(0.0, g.GravityX);
    EXPECT_EQ(0.5, g.GravityY);
    // The engine value is the stored gravity divided by 16: 0.5 / 16 = 0.03125.
    EXPECT_EQ(0.5 / 16, g.EngineGravityY);
    EXPECT_EQ(0.5, g.Lively);
  }
}

TEST_F(StyleSettings, SetOptionsStoresWithoutCorrection) {
  // Zero and negative values go in unchanged. Only loading from a store clamps them, as the next
  // test shows.
  Session.SetOptions({0, -2, 9, 0});
  app::OPTIONS copy{};
  // The reference binds to copy after the assignment, so o and copy name the same object.
  const app::OPTIONS &o = copy = Session.Options();
  EXPECT_EQ(0, o.TurnInterval);
  EXPECT_EQ(-2, o.DisplayingInterval);
  EXPECT_EQ(9, copy.ViewMat);
  EXPECT_EQ(0, copy.HistoryMax);
}

TEST_F(StyleSettings, OutOfRangeValuesLoadInsideTheBounds) {
  MemoryStore store = Stored({
      {"App", "TurnInterval", "0"},
      {"App", "DisplayingInterval", "-8"},
      {"App", "ViewMat", "7"},
      {"App", "HistoryMax", "-3"},
      {"Paint\\Spray", "RepulsionArea", "0"},
      {"Paint\\Spray", "VelocityMode", "7"},
      {"Paint\\Spray", "SpinStep", "0"},
      {"Paint\\Spray", "Brake", "1e300"},
      {"Erase\\Spray", "RepulsionArea", "40"},
      {"Erase\\Spray", "VelocityMode", "-2"},
      {"Erase\\Spray", "Life", "-5"},
      {"Erase\\Spray", "Viscosity", "nan"},
      {"Erase\\Spray", "Repulsion", "-1e999"},
      {"Blur\\Spray", "gravityArea", "not a number"},
      {"Blur\\Spray", "SplitMode", "99999999999"},
      {"Blur\\Spray", "VelocityX", "inf"},
      {"Blur\\Spray", "VelocityY", "-12.5"},
      {"Blur\\Spray", "Count", "2000000000"}, // edited by hand; would stall every turn
      {"Paint\\Color", "Coloring", "9"},
      {"Paint\\Color", "CycleLength", "-4"},
      {"Erase\\Color", "Color0_3", "300"},
      {"App", "GravityType", "2"},
      {"App", "GravityX", "nan"},
      {"App", "GravityY", "-2"},
      {"App", "Lively", "1.7"},
  });
  Pass(store, true);
  const app::OPTIONS &o = Session.Options();
  // Stored 0 and -8 both rise to the lower bound 1. HistoryMax -3 below rises to 0.
  EXPECT_EQ(1, o.TurnInterval);
  EXPECT_EQ(1, o.DisplayingInterval);
  EXPECT_EQ(7, o.ViewMat); // taken as stored
  EXPECT_EQ(0, o.HistoryMax);

  const app::SPRAYSTYLE &paint = Session.Spray(0);
  // RepulsionArea is held between 0.0001 and 16. Paint's 0 rises to the lower bound, and Erase's
  // 40 falls to the upper one.
  EXPECT_EQ(0.0001, paint.RepulsionArea);
  // VelocityMode 7 falls to 4 here, and Erase's -2 rises to 0.
  EXPECT_EQ(4, paint.VelocityMode);
  EXPECT_EQ(1, paint.SpinStep);
  // Brake 1e300 falls to 1.
  EXPECT_EQ(1.0, paint.Brake);
  const app::SPRAYSTYLE &erase = Session.Spray(1);
  EXPECT_EQ(16.0, erase.RepulsionArea);
  EXPECT_EQ(0, erase.VelocityMode);
  EXPECT_EQ(0, erase.Life);
  EXPECT_GE(erase.Viscosity, 0.0);
  EXPECT_LE(erase.Viscosity, 1.0);
  // The text "-1e999" overflows a double to minus infinity.
  EXPECT_EQ(2.5, erase.Repulsion); // an infinity reads as the default
  const app::SPRAYSTYLE &blur = Session.Spray(2);
  EXPECT_EQ(0.0001, blur.gravityArea); // text that is not a number reads as 0
  EXPECT_GE(blur.SplitMode, 0);
  EXPECT_LE(blur.SplitMode, 2);
  EXPECT_EQ(0.0, blur.Velocity.x);
  EXPECT_EQ(-12.5, blur.Velocity.y);
  // Two thousand million falls to SprayCountMax, the same bound the script runner uses.
  EXPECT_EQ(app::SprayCountMax, blur.Count);

  EXPECT_EQ(0, Session.Color(0).Coloring);
  // CycleLength -4 rises to 1. Coloring 9 above falls back to 0.
  EXPECT_EQ(1, Session.Color(0).CycleLength);
  EXPECT_EQ(44u, Session.Color(1).Colors[0] >> 24); // the low 8 bits of 300

  const app::GENERALSTYLE &g = Session.General();
  EXPECT_EQ(0, g.GravityType);
  EXPECT_EQ(0.0, g.GravityX);
  // GravityY -2 loads as stored, and the engine value is -2 / 16 = -0.125.
  EXPECT_EQ(-2.0, g.GravityY);
  EXPECT_EQ(-0.125, g.EngineGravityY);
  // Lively 1.7 falls to 1. The second load over the same store checks the other bound, where -0.1
  // rises to 0.
  EXPECT_EQ(1.0, g.Lively);

  store.Set("App", "Lively", "-0.1");
  Pass(store, true);
  EXPECT_EQ(0.0, Session.General().Lively);
}

TEST_F(StyleSettings, SavedValuesLoadBackAndNameTheirSections) {
  Session.SetOptions({25, 3, 2, 0});
  app::SPRAYSTYLE s = app::DefaultSprayStyle();
  s.Velocity = {1.5, -2.25};
  s.UseSpin = true;
  s.SplitRate = 0.125;
  s.Count = 42;
  Session.SetSpray(s, 1);
  app::COLORSTYLE c = app::DefaultColorStyle();
  c.Colors[0] = 0x80112233;
  c.Colors[1] = 0x7F445566;
  c.useFore = false;
  c.Coloring = 2;
  c.CycleLength = 9;
  Session.SetColor(c, 0);
  Session.SetColor(c, 1);
  app::GENERALSTYLE g = app::DefaultGeneralStyle();
  g.GravityType = 1;
  g.GravityX = 0.25;
  g.Lively = 3; // only loading clamps
  Session.SetGeneral(g);
  EXPECT_EQ(3.0, Session.General().Lively);

  MemoryStore store;
  Pass(store, false);
  // Every save writes the version, even though the session never set it.
  EXPECT_EQ("1", store.Get("App", "RegistryVersion"));
  EXPECT_EQ("25", store.Get("App", "TurnInterval"));
  EXPECT_EQ("1.5", store.Get("Erase\\Spray", "VelocityX"));
  EXPECT_EQ("-2.25", store.Get("Erase\\Spray", "VelocityY"));
  // 32 settings, Velocity in two values.
  EXPECT_EQ(33u, store.CountIn("Paint\\Spray"));
  EXPECT_EQ(33u, store.CountIn("Blur\\Spray"));
  // Erase writes six values fewer than Paint. These are bytes 0 to 2 of each of its two colours:
  // only Color0_3 and Color1_3 are stored for it.
  EXPECT_EQ(11u, store.CountIn("Paint\\Color"));
  EXPECT_EQ(5u, store.CountIn("Erase\\Color")); // opacity only
  // The opacity byte of 0x80112233 is 0x80, written as the decimal text "128".
  EXPECT_EQ("128", store.Get("Erase\\Color", "Color0_3"));
  EXPECT_EQ(nullptr, store.Find("Erase\\Color", "Color0_0"));
  EXPECT_EQ("3", store.Get("App", "Lively"));

  // Scramble, then load what was saved.
  Session.SetOptions(app::DefaultOptions());
  Session.SetSpray(app::DefaultSprayStyle(), 1);
  Session.SetColor(app::DefaultColorStyle(), 0);
  Session.SetColor(app::DefaultColorStyle(), 1);
  Session.SetGeneral(app::DefaultGeneralStyle());
  // Cleared so the checks at the end see only the keys this load asked for.
  store.Read.clear();
  Pass(store, true);
  EXPECT_EQ(25, Session.Options().TurnInterval);
  EXPECT_EQ(0, Session.Options().HistoryMax);
  const app::SPRAYSTYLE &e = Session.Spray(1);
  EXPECT_EQ(1.5, e.Velocity.x);
  EXPECT_EQ(-2.25, e.Velocity.y);
  EXPECT_TRUE(e.UseSpin);
  EXPECT_EQ(0.125, e.SplitRate);
  EXPECT_EQ(42, e.Count);
  EXPECT_EQ(c.Colors[0], Session.Color(0).Colors[0]);
  EXPECT_EQ(c.Colors[1], Session.Color(0).Colors[1]);
  EXPECT_FALSE(Session.Color(0).useFore);
  EXPECT_EQ(9, Session.Color(1).CycleLength);
  // Erase keeps its own colour bytes and takes only the opacity from the store.
  EXPECT_EQ(0x80000000u | (app::DefaultForeColor & 0xFFFFFF), Session.Color(1).Colors[0]);
  EXPECT_EQ(0u, store.Read.count("Erase\\Color/Color0_0"));
  EXPECT_EQ(1u, store.Read.count("Erase\\Color/Color1_3"));
  EXPECT_EQ(1, Session.General().GravityType);
  // 0.25 / 16 = 0.015625.
  EXPECT_EQ(0.25 / 16, Session.General().EngineGravityX);
  // Lively was saved as "3" without correction, but loading clamps it to 1.
  EXPECT_EQ(1.0, Session.General().Lively);
}

} // namespace

TEST_F(StyleSettings, PenSettingsLiveBesideTheSpraySettingsPerTool) {
  app::PENSTYLE pen = app::DefaultPenStyle();
  pen.UseSize = false;
  pen.UseOpacity = true;
  pen.OpacityFloor = 35;
  Session.SetPen(pen, app::ToolIndexErase);
  MemoryStore store;
  Pass(store, false);
  // Each tool's pen group sits in its own section beside its spray section, with six values in it.
  EXPECT_EQ(6u, store.CountIn("Erase\\Pen"));
  EXPECT_EQ("35", store.Get("Erase\\Pen", "OpacityFloor"));
  EXPECT_EQ("10", store.Get("Paint\\Pen", "CountFloor"));

  store.Set("Blur\\Pen", "SizeFloor", "400"); // refused by the dialog, repaired on loading
  // Reset to defaults so the load must bring back Erase's UseSize, UseOpacity and OpacityFloor
  // from the store.
  Session.SetPen(app::DefaultPenStyle(), app::ToolIndexErase);
  Pass(store, true);
  EXPECT_FALSE(Session.Pen(app::ToolIndexErase).UseSize);
  EXPECT_TRUE(Session.Pen(app::ToolIndexErase).UseOpacity);
  EXPECT_EQ(35, Session.Pen(app::ToolIndexErase).OpacityFloor);
  EXPECT_TRUE(Session.Pen(app::ToolIndexPaint).UseSize);
  // A stored SizeFloor of 400 falls to 100 on loading.
  EXPECT_EQ(100, Session.Pen(app::ToolIndexBlur).SizeFloor);
}

// The symmetry is a setting of the painting, kept beside the general style in the root
// section; what cannot be used loads as the default, and a centre that cannot be used is
// forgotten rather than moved.
TEST_F(StyleSettings, SymmetryLoadsBackAndRefusesWhatItCannotUse) {
  app::SYMMETRYSTYLE s = app::DefaultSymmetryStyle();
  s.Mode = app::SymmetryRadial;
  s.Copies = 11;
  s.Mirror = true;
  s.CentreSet = true;
  s.CentreX = 12.5;
  s.CentreY = -40;
  Session.SetSymmetry(s);
  MemoryStore store;
  Pass(store, false);
  // SymmetryRadial is written as the text "4".
  EXPECT_EQ("4", store.Get("App", "SymmetryMode"));
  EXPECT_EQ("11", store.Get("App", "SymmetryCopies"));
  EXPECT_EQ("12.5", store.Get("App", "SymmetryCentreX"));
  Session.SetSymmetry(app::DefaultSymmetryStyle());
  Pass(store, true);
  // The whole style compares equal after the round trip, the centre included.
  EXPECT_TRUE(app::SameSymmetry(s, Session.Symmetry()));
  EXPECT_TRUE(Session.Symmetry().Mirror);

  // Each row gives the stored texts and what must load from them. Mode 5 and -1 fall back to 0,
  // copies 1 and 17 fall back to 6, 16 is kept, and a centre x of 7.3 rounds to 7.5.
  const struct {
    const char *mode, *copies, *x, *y;
    int32_t wantMode, wantCopies;
    bool wantCentre;
    double wantX;
  } cases[] = {
      {"3", "2", "7.3", "1", 3, 2, true, 7.5}, // a centre rounds to half pixels
      {"5", "16", "7", "1", 0, 16, true, 7},
      // a centre that is not a finite number is no centre: the picture's, not (0, y)
      {"-1", "1", "nan", "1", 0, 6, false, 0},
      {"4", "6", "7", "NaN", 4, 6, false, 0},
      {"4", "6", "inf", "1", 4, 6, false, 0},
      {"4", "6", "-inf", "1", 4, 6, false, 0},
      {"4", "6", "seven", "1", 4, 6, false, 0},
      {"4", "6", "7px", "1", 4, 6, false, 0},
      {"4", "6", "", "1", 4, 6, false, 0},
      {"4", "6", "0", "0", 4, 6, true, 0}, // a true 0 stays a set centre
      {"4", "17", "7", "1e9", 4, 6, false, 0},
      {"4", "16", "-100000.5", "0", 4, 16, false, 0},
  };
  for (const auto &c : cases) {
    // Failures name the row's four stored texts, since the loop runs many cases in one test.
    SCOPED_TRACE(std::string(c.mode) + " " + c.copies + " " + c.x + " " + c.y);
    // CentreSet is stored as "1" in every row, so wantCentre shows whether the centre texts were
    // taken or the centre was forgotten. Every row also states mode and copies, so nothing carries
    // over from the previous row's load.
    MemoryStore bad = Stored({{"App", "SymmetryMode", c.mode},
                              {"App", "SymmetryCopies", c.copies},
                              {"App", "SymmetryCentreSet", "1"},
                              {"App", "SymmetryCentreX", c.x},
                              {"App", "SymmetryCentreY", c.y}});
    Pass(bad, true);
    const app::SYMMETRYSTYLE &got = Session.Symmetry();
    EXPECT_EQ(c.wantMode, got.Mode);
    EXPECT_EQ(c.wantCopies, got.Copies);
    EXPECT_EQ(c.wantCentre, got.CentreSet);
    // Only x is checked. A forgotten centre must also reset x to 0 rather than keep what the last
    // row loaded.
    EXPECT_EQ(c.wantX, got.CentreX);
  }
}
