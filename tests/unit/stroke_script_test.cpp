#include "document/Session.h"
#include "document/Tools.h"
#include "engine/ColorStyle.h"
#include "engine/GeneralStyle.h"
#include "engine/PenStyle.h"
#include "engine/SprayStyle.h"
#include "foundation/Image.h"
#include "foundation/Random.h"
#include "tools/picture/PictureFile.h"
#include "ui/SprayCatalog.h"
#include "ui/StrokeScript.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <sstream>
#include <string>

namespace {

// FNV-1a over the picture's pixel bytes, row by row.
uint64_t PixelHash(const app::Image &picture) {
  uint64_t hash = 14695981039346656037ull;
  for (int32_t y = 0; y < picture.GetHeight(); ++y) {
    const unsigned char *row = picture.GetRow(y);
    for (int32_t i = 0; i < picture.GetWidth() * picture.GetBytesPerPixel(); ++i) {
      hash ^= row[i];
      hash *= 1099511628211ull;
    }
  }
  return hash;
}

std::string HashText(uint64_t hash) {
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  return text;
}

// Each run plays on a session of its own; the tests read what the last run left in it.
class StrokeScript : public ::testing::Test {
protected:
  app::Session &Fresh() {
    Played = std::make_unique<app::Session>();
    return *Played;
  }

  uint64_t Render(const std::string &script, app::STROKE_RESULT *result = nullptr) {
    app::StrokeScript s;
    s.Parse(script);
    app::Image picture;
    if (!s.HasCanvas())
      app::MakeDefaultPicture(picture);
    const app::STROKE_RESULT r = s.Run(picture, Fresh());
    if (result != nullptr)
      *result = r;
    return PixelHash(picture);
  }

  std::unique_ptr<app::Session> Played;
};

// The shipped examples on the default picture. The hashes were taken from renders checked by
// eye; a change means every painted pixel must be looked at again.
TEST_F(StrokeScript, ExamplesRenderTheirGoldenPictures) {
  const struct {
    const char *name;
    const char *hash;
  } golden[] = {
      {"paint", "bb03bc105f7b161b"},
      {"erase", "f9a901064a92e233"},
      {"blur", "3077833590e31d8d"},
  };
  for (const auto &g : golden) {
    app::StrokeScript script;
    script.ParseFile(std::string(BRUSHMOTE_TEST_SOURCE_DIR) + "/examples/strokes/" + g.name +
                     ".txt");
    app::Image picture;
    app::MakeDefaultPicture(picture);
    const uint64_t untouched = PixelHash(picture);
    script.Run(picture);
    EXPECT_NE(PixelHash(picture), untouched) << g.name;
    EXPECT_EQ(HashText(PixelHash(picture)), g.hash) << g.name;
  }
}

TEST_F(StrokeScript, TheSameSeededStrokeReplaysToIdenticalPixels) {
  const std::string stroke = "spray Count 12\n"
                             "spray VelocityMode 3\n" // random swing
                             "spray VelocityWiggle 0.5\n"
                             "coloring random\n"
                             "color back #2040ffff\n"
                             "down 10 30\n"
                             "drag 80 40 10\n"
                             "up\n";
  const std::string canvas = "canvas 96 64 #00000000\n";
  app::STROKE_RESULT first{}, second{};
  const uint64_t a = Render(canvas + "seed 5\n" + stroke, &first);
  const uint64_t b = Render(canvas + "seed 5\n" + stroke, &second);
  EXPECT_EQ(a, b);
  EXPECT_EQ(first.Turns, second.Turns);
  EXPECT_EQ(first.Particles, 1 + 12 * 10);
  EXPECT_EQ(second.Particles, first.Particles);
  EXPECT_NE(Render(canvas + "seed 6\n" + stroke), a); // the seed really matters
}

TEST_F(StrokeScript, CanvasToolsAndSettingsApply) {
  // Paint on a transparent canvas, then erase the left half of it: only the right half keeps
  // opaque pixels, and nothing outside the stroke's band is touched.
  app::StrokeScript script;
  script.Parse("canvas 120 60 #00000000\n"
               "# one horizontal stroke, then erasing its left part\n"
               "general GravityY 0   # no falling\n"
               "color fore #10ff20ff\n"
               "spray Count 20\n"
               "down 10 30\n"
               "drag 110 30 20\n"
               "up\n"
               "settle\n"
               "tool erase\n"
               "spray Size 20\n"
               "down 0 30\n"
               "drag 55 30 20\n");
  ASSERT_TRUE(script.HasCanvas());
  app::Image picture;
  script.Run(picture, Fresh());
  ASSERT_EQ(picture.GetWidth(), 120);
  ASSERT_EQ(picture.GetHeight(), 60);
  int32_t opaqueLeft = 0, opaqueRight = 0, touchedFar = 0;
  for (int32_t y = 0; y < 60; ++y) {
    for (int32_t x = 0; x < 120; ++x) {
      const unsigned char *p = picture.GetPixel(x, y);
      if (y < 5 || y > 55)
        touchedFar += p[3] != 0;
      if (p[3] == 255 && x < 40)
        ++opaqueLeft;
      if (p[3] == 255 && x > 70) {
        ++opaqueRight;
        EXPECT_EQ(p[1], 255); // the fore colour's green
      }
    }
  }
  EXPECT_GT(opaqueRight, 100);
  EXPECT_LT(opaqueLeft * 10, opaqueRight); // at most a few specks at the eraser's fringe
  EXPECT_EQ(touchedFar, 0);
  EXPECT_EQ(Played->Tool(), app::ToolIndexErase);
}

TEST_F(StrokeScript, SettingsAreClampedAsThePanelsClampThem) {
  // A burst of two thousand million particles would emit for minutes every turn.
  app::STROKE_RESULT result{};
  Render("canvas 64 64\nspray Count 2000000000\ndown 32 32\nturn\nup\n", &result);
  EXPECT_EQ(result.Particles, 1 + app::SprayCountMax);
  EXPECT_EQ(Played->Spray(app::ToolIndexPaint).Count, app::SprayCountMax);

  // Each half of a point setting reaches its own component.
  app::StrokeScript script;
  script.Parse("canvas 8 8\nspray VelocityY -3\nspray VelocityX 2\ngeneral GravityX 0.25\n");
  app::Image picture;
  script.Run(picture, Fresh());
  EXPECT_EQ(Played->Spray(app::ToolIndexPaint).Velocity.x, 2);
  EXPECT_EQ(Played->Spray(app::ToolIndexPaint).Velocity.y, -3);
  EXPECT_EQ(Played->General().GravityX, 0.25);
  EXPECT_EQ(Played->General().GravityY, 0.5);
}

TEST_F(StrokeScript, BadScriptsNameTheLineAndKeepTheScript) {
  const struct {
    const char *text;
    int32_t line;
    const char *message;
  } cases[] = {
      {"seed 1\nfly 3 4\n", 2, "unknown command \"fly\""},
      {"down 1\n", 1, "usage: down X Y"},
      {"\n\ndown 1 x\n", 3, "\"x\" is not a number"},
      {"down 1 nan\n", 1, "\"nan\" is not a number"},
      {"down 1e9 0\n", 1, "too far outside"},
      {"turn 2.5\n", 1, "not a whole number"},
      {"turn 100001\n", 1, "outside 0 to 100000"},
      {"drag 1 2 0\n", 1, "outside 1 to 100000"},
      {"tool smudge\n", 1, "unknown tool \"smudge\""},
      {"color fore red\n", 1, "is not a colour"},
      {"color fore #12345g\n", 1, "is not a colour"},
      {"color side #123456\n", 1, "neither fore nor back"},
      {"coloring plaid\n", 1, "unknown coloring"},
      {"usefore maybe\n", 1, "not on or off"},
      {"spray Speed 3\n", 1, "unknown spray setting \"Speed\""},
      {"spray Velocity 3\n", 1, "unknown spray setting \"Velocity\""}, // VelocityX or Y
      {"general Gravity 1\n", 1, "unknown general setting"},
      {"spray Count 2.5\n", 1, "not a whole number"},
      {"spray UseSpin 2\n", 1, "not on or off"},
      {"general Lively 2\n", 1, "between 0 and 1"},
      {"general GravityType 2\n", 1, "outside 0 to 1"},
      {"down 1 1\ncanvas 10 10\n", 2, "canvas must come before the pointer"},
      {"seed 1\nup\ncanvas 10 10\n", 3, "canvas must come before the pointer"},
      {"canvas 10 10\nseed 1\ncanvas 10 10\n", 3, "and only once"},
      {"canvas 0 10\n", 1, "outside 1 to 4096"},
      {"up now\n", 1, "usage: up"},
      {"pressure 1.5\n", 1, "between 0 and 1"},
      {"pressure -0.1\n", 1, "between 0 and 1"},
      {"pen CountFloor 101\n", 1, "outside 0 to 100"},
      {"pen PressureSize maybe\n", 1, "not on or off"},
      {"pen Floor 3\n", 1, "unknown pen setting \"Floor\""},
  };
  for (const auto &c : cases) {
    app::StrokeScript script;
    script.Parse("canvas 8 8\ndown 4 4\n");
    try {
      script.Parse(c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const app::StrokeScriptError &e) {
      EXPECT_EQ(e.GetLine(), c.line) << c.text;
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.text << " -> " << e.what();
      EXPECT_EQ(std::string(e.what()).rfind("line " + std::to_string(c.line) + ": ", 0), 0u)
          << e.what();
    }
    EXPECT_TRUE(script.HasCanvas()); // the previous script is kept
  }

  app::StrokeScript missing;
  EXPECT_THROW(missing.ParseFile("/nonexistent/strokes.txt"), app::StrokeScriptError);

  // Settling with the button still down can never finish.
  app::StrokeScript stuck;
  stuck.Parse("canvas 16 16\ndown 8 8\nsettle\n");
  app::Image picture;
  try {
    stuck.Run(picture, Fresh());
    ADD_FAILURE() << "settled";
  } catch (const app::StrokeScriptError &e) {
    EXPECT_EQ(e.GetLine(), 3);
  }
  EXPECT_FALSE(Played->IsToolBusy()); // the stroke was cancelled with its engine
}

// A preset line loads the whole named entry into the current tool, names with blanks included,
// and a file or name that is not there is an error of its line.
TEST_F(StrokeScript, PresetLoadsACatalogEntryIntoTheCurrentTool) {
  namespace fs = std::filesystem;
  const fs::path folder = fs::temp_directory_path() / "brushmote_stroke_script_preset";
  fs::remove_all(folder);
  fs::create_directories(folder);
  const std::string path = (folder / "mine.spr").string();
  const std::string bad = (folder / "bad.spr").string();
  app::SPRAYSTYLE wash = app::DefaultSprayStyle();
  wash.Count = 7;
  wash.Size = 31;
  wash.UseSpin = true;
  wash.Velocity = {1.5, -2.25};
  app::SPRAYSTYLE other = app::DefaultSprayStyle();
  other.Count = 99;
  {
    app::SprayCatalog catalog;
    catalog.Add("Wet  Wash", other); // two blanks: not the name the script asks for
    catalog.Add("Wet Wash", wash);
    catalog.Write(path.c_str());
    std::ofstream(bad, std::ios::binary) << "SPRY\x02";
  }

  Render("canvas 8 8\ntool erase\nspray Count 3\npreset " + path + "   Wet   Wash  \n");
  const app::SPRAYSTYLE &erase = Played->Spray(app::ToolIndexErase);
  EXPECT_EQ(erase.Count, 7);
  EXPECT_EQ(erase.Size, 31);
  EXPECT_TRUE(erase.UseSpin);
  EXPECT_EQ(erase.Velocity.y, -2.25);
  EXPECT_EQ(Played->Spray(app::ToolIndexPaint).Count,
            app::DefaultSprayStyle().Count); // only the current tool

  const struct {
    std::string text;
    const char *message;
  } cases[] = {
      {"preset " + path + "\n", "usage: preset FILE NAME"},
      {"preset " + path + " Dry Wash\n", "no entry \"Dry Wash\""},
      {"preset " + (folder / "none.spr").string() + " Wet Wash\n", "none.spr"},
      {"preset " + bad + " Wet Wash\n", "is an invalid file"},
  };
  for (const auto &c : cases) {
    app::StrokeScript script;
    try {
      script.Parse("seed 2\n" + c.text);
      ADD_FAILURE() << "accepted: " << c.text;
    } catch (const app::StrokeScriptError &e) {
      EXPECT_EQ(e.GetLine(), 2) << c.text;
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos)
          << c.text << " -> " << e.what();
    }
  }
  fs::remove_all(folder);
}

// The writer writes what the reader reads back: the text of a read script is a fixed point, and
// the script read back paints the same picture. True when the script painted anything.
bool ExpectRoundTrip(const app::StrokeScript &script, const std::string &name) {
  const std::string written = script.Write();
  app::StrokeScript read;
  read.Parse(written);
  EXPECT_EQ(read.Write(), written) << name;
  app::Image before, after;
  if (!script.HasCanvas()) {
    app::MakeDefaultPicture(before);
    app::MakeDefaultPicture(after);
  }
  const uint64_t untouched = PixelHash(before);
  script.Run(before);
  read.Run(after);
  EXPECT_EQ(PixelHash(after), PixelHash(before)) << name << "\n" << written;
  if (!script.HasCanvas())
    return PixelHash(before) != untouched;
  app::StrokeScript canvas; // the canvas alone
  canvas.Parse(written.substr(0, written.find('\n')));
  app::Image blank;
  canvas.Run(blank);
  return PixelHash(before) != PixelHash(blank);
}

// A value for a spray or general row that the reader takes: whole numbers for whole fields,
// any fraction between the row's bounds otherwise.
double AnyValue(app::RandomGenerator &dice, const app::FIELD &row) {
  switch (row.Type) {
  case app::FieldBool:
    return dice.Next() % 2;
  case app::FieldInt:
    return row.Check == app::CheckRange || row.Check == app::CheckReset
               ? row.Lower + dice.Next() % static_cast<int32_t>(row.Upper - row.Lower + 1)
               : row.Lower + dice.Next() % 40;
  case app::FieldByte:
    return dice.Next() % 256;
  default: {
    const double share = dice.Next() / static_cast<double>(app::RandomMax);
    if (row.Check == app::CheckRange || row.Check == app::CheckReset)
      return row.Lower + share * (row.Upper - row.Lower);
    const double least = row.Check == app::CheckLower ? row.Lower : row.RangeLower;
    return least + share * (row.RangeUpper - row.RangeLower) + share / 3;
  }
  }
}

TEST_F(StrokeScript, WrittenScriptsReadBackToTheSameCommandsAndPaintTheSamePicture) {
  for (const char *name : {"paint", "erase", "blur"}) {
    app::StrokeScript script;
    script.ParseFile(std::string(BRUSHMOTE_TEST_SOURCE_DIR) + "/examples/strokes/" + name + ".txt");
    EXPECT_TRUE(ExpectRoundTrip(script, name));
  }

  // Scripts built command by command, as a recording builds them.
  app::RandomGenerator dice(11);
  int32_t painted = 0;
  for (int32_t n = 0; n < 12; ++n) {
    app::StrokeScript script;
    script.SetCanvas(40 + dice.Next() % 60, 30 + dice.Next() % 50,
                     static_cast<uint32_t>(dice.Next()) << 17 | static_cast<uint32_t>(dice.Next()));
    script.AppendSeed(static_cast<uint32_t>(dice.Next()) * 131071u);
    bool down = false;
    for (int32_t k = 0; k < 14; ++k) {
      const double x = dice.Next() % 120 - 10 + dice.Next() / 32768.0;
      const double y = dice.Next() % 90 - 10 + 1.0 / (1 + dice.Next());
      switch (dice.Next() % 9) {
      case 0:
        if (!down)
          script.AppendTool(dice.Next() % app::ToolCount);
        break;
      case 1:
        script.AppendColor(dice.Next() % 2, static_cast<uint32_t>(dice.Next()) * 131073u);
        script.AppendColoring(dice.Next() % app::ColoringCount);
        script.AppendUseFore(dice.Next() % 2 == 0);
        script.AppendCycleLength(1 + dice.Next() % 30);
        break;
      case 2: {
        const int32_t row = dice.Next() % app::SprayValueCount;
        if (row != app::SprayCount) // a few particles keep the runs short
          script.AppendSpray(row, dice.Next() % 2 == 0, AnyValue(dice, app::SprayFields[row]));
        break;
      }
      case 3: {
        const int32_t row = dice.Next() % app::GeneralValueCount;
        script.AppendGeneral(row, dice.Next() % 2 == 0, AnyValue(dice, app::GeneralFields[row]));
        break;
      }
      case 4:
        script.AppendDown(x, y);
        down = true;
        break;
      case 5:
        script.AppendMove(x, y);
        break;
      case 6:
        script.AppendTurn(dice.Next() % 4);
        break;
      case 7:
        script.AppendDrag(x, y, 1 + dice.Next() % 5);
        break;
      default:
        script.AppendUp();
        down = false;
        break;
      }
    }
    painted += ExpectRoundTrip(script, "generated " + std::to_string(n));
  }
  EXPECT_GE(painted, 6); // the scripts do paint
}

TEST_F(StrokeScript, AppendingRefusesWhatTheReaderRefusesAndKeepsTheScript) {
  app::StrokeScript script;
  script.AppendLine("tool ERASE"); // the tool table's names, in any case
  script.AppendSpray(app::SprayCount, false, 12);
  const std::string kept = script.Write();
  EXPECT_EQ(kept, "tool erase\nspray Count 12\n");
  EXPECT_THROW(script.AppendSpray(app::SprayCount, false, 2.5), app::StrokeScriptError);
  EXPECT_THROW(script.AppendGeneral(app::GeneralLively, false, 2), app::StrokeScriptError);
  EXPECT_THROW(script.AppendTool(3), app::StrokeScriptError);
  EXPECT_THROW(script.AppendColoring(4), app::StrokeScriptError);
  EXPECT_THROW(script.AppendLine("down 1 2\nup"), app::StrokeScriptError);
  EXPECT_THROW(script.AppendDown(1e9, 0), app::StrokeScriptError);
  EXPECT_EQ(script.Write(), kept);

  // A canvas may follow settings, but not the pointer.
  script.AppendDown(1, 2);
  const std::string pointed = script.Write();
  EXPECT_THROW(script.SetCanvas(10, 10, 0), app::StrokeScriptError);
  EXPECT_EQ(script.Write(), pointed);
}

} // namespace

namespace {

// The pixels with any alpha in each third of the columns 50 to 349, where the stroke below runs.
std::array<int32_t, 3> PaintedThirds(const app::Image &picture) {
  std::array<int32_t, 3> thirds{};
  for (int32_t y = 0; y < picture.GetHeight(); ++y) {
    for (int32_t x = 50; x < 350; ++x)
      thirds[(x - 50) / 100] += picture.GetPixel(x, y)[3] != 0;
  }
  return thirds;
}

// A horizontal stroke of 300 pixels over a transparent canvas, 30 pixels a turn, its pressure
// rising in ten steps from 0.1 to 1, with the pen's lines put in before it.
std::string RisingStroke(const std::string &pen) {
  std::string script =
      "canvas 400 200 #00000000\ngeneral GravityY 0\n" + pen + "pressure 0.1\ndown 50 100\n";
  for (int32_t i = 1; i <= 10; ++i)
    script += "pressure " + std::to_string(0.1 * i) + "\ndrag " + std::to_string(50 + 30 * i) +
              " 100 1\n";
  return script + "up\n";
}

} // namespace

TEST_F(StrokeScript, FullPressureAndSwitchedOffPensPaintAsTheMouseDoes) {
  // The paint example's stroke, with its pressure stated and the pen's settings every which
  // way that must change nothing: each paints the example's bytes.
  std::ifstream file(std::string(BRUSHMOTE_TEST_SOURCE_DIR) + "/examples/strokes/paint.txt");
  std::ostringstream text;
  text << file.rdbuf();
  const uint64_t mouse = Render(text.str());
  const std::string off = "pen PressureCount off\npen PressureSize off\npen PressureOpacity off\n";
  for (const std::string &prefix :
       {std::string("pressure 1\n"),
        std::string("pen PressureOpacity on\npen CountFloor 0\npressure 1\n"),
        off + "pressure 0.1\n", off + "pressure 0\n"})
    EXPECT_EQ(HashText(Render(prefix + text.str())), HashText(mouse)) << prefix;
}

TEST_F(StrokeScript, LowPressureScalesCountSizeAndOpacity) {
  // Count: the down's particle, then 20 a turn at full pressure and the floor's 10 % at none.
  app::STROKE_RESULT full{}, none{};
  Render("canvas 64 64\ndown 32 32\nturn 5\nup\n", &full);
  Render("canvas 64 64\npressure 0\ndown 32 32\nturn 5\nup\n", &none);
  EXPECT_EQ(full.Particles, 1 + 20 * 5);
  EXPECT_EQ(none.Particles, 1 + 2 * 5);
  Render("canvas 64 64\npressure 0.5\npen CountFloor 50\ndown 32 32\nturn 4\nup\n", &none);
  EXPECT_EQ(none.Particles, 1 + 15 * 4); // level 32 of 63 with half the count as floor

  // Opacity: with a floor of 0 a weightless pen paints nothing, a full one paints.
  const std::string opacity = "canvas 64 64 #00000000\npen PressureOpacity on\n"
                              "pen OpacityFloor 0\n";
  EXPECT_EQ(Render(opacity + "pressure 0\ndown 32 32\ndrag 40 32 10\nup\n"),
            Render("canvas 64 64 #00000000\n"));
  EXPECT_NE(Render(opacity + "down 32 32\ndrag 40 32 10\nup\n"),
            Render("canvas 64 64 #00000000\n"));
}

TEST_F(StrokeScript, ARisingPressureStrokeGrowsAlongItsLength) {
  app::StrokeScript script;
  script.Parse(RisingStroke(""));
  app::Image rising;
  script.Run(rising, Fresh());
  const std::array<int32_t, 3> grown = PaintedThirds(rising);
  EXPECT_GT(grown[0], 0);
  EXPECT_GE(grown[2], 2 * grown[0]) << grown[0] << " " << grown[1] << " " << grown[2];

  // Every switch off: the pressures change nothing.
  const std::string off = "pen PressureCount off\npen PressureSize off\n";
  std::string flat = RisingStroke(off);
  for (size_t at = flat.find("pressure "); at != std::string::npos;
       at = flat.find("pressure ", at + 1))
    flat.replace(at, flat.find('\n', at) - at, "pressure 1");
  EXPECT_EQ(Render(RisingStroke(off)), Render(flat));
}

TEST_F(StrokeScript, PenAndPressureLinesReadBackAndReplay) {
  app::StrokeScript script;
  script.SetCanvas(80, 40, 0xFFFFFFFFu);
  script.AppendPen(app::PenCountFloor, 35);
  script.AppendPen(app::PenUseOpacity, 1);
  script.AppendPressure(0.3);
  script.AppendDown(10, 20);
  script.AppendPressure(0.71234567891);
  script.AppendDrag(70, 20, 8);
  script.AppendUp();
  EXPECT_NE(script.Write().find("pen CountFloor 35\npen PressureOpacity on\npressure 0."),
            std::string::npos)
      << script.Write();
  EXPECT_TRUE(ExpectRoundTrip(script, "pen"));
  EXPECT_THROW(script.AppendPen(app::PenValueCount, 1), app::StrokeScriptError);
  EXPECT_THROW(script.AppendPressure(2), app::StrokeScriptError);
}
