// Painting in symmetry: the pictures of scripted strokes against their own mirror images and
// turns, the maps' geometry, the symmetry's script commands and the engine's cost in random
// numbers.
#include "engine/Core.h"
#include "engine/GeneralStyle.h"
#include "engine/SymmetryMaps.h"
#include "engine/SymmetryStyle.h"
#include "foundation/Buffer.h"
#include "foundation/Exception.h"
#include "foundation/Image.h"
#include "tests/unit/engine_test_support.h"
#include "ui/StrokeScript.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

namespace {

void Render(const std::string &script, app::Image &picture) {
  app::StrokeScript s;
  s.Parse(script);
  s.Run(picture);
}

bool SamePixels(const app::Image &a, const app::Image &b) {
  for (int32_t y = 0; y < a.GetHeight(); ++y)
    if (std::memcmp(a.GetRow(y), b.GetRow(y), static_cast<size_t>(a.GetRowLength())) != 0)
      return false;
  return a.GetSize() == b.GetSize();
}

uint32_t Pixel(const app::Image &picture, int32_t x, int32_t y) {
  uint32_t value;
  std::memcpy(&value, picture.GetRow(y) + 4 * x, 4);
  return value;
}

// The largest difference of one byte between two pixels.
int32_t Difference(uint32_t a, uint32_t b) {
  int32_t worst = 0;
  for (int32_t k = 0; k < 32; k += 8) {
    const int32_t d =
        std::abs(static_cast<int32_t>(a >> k & 0xFF) - static_cast<int32_t>(b >> k & 0xFF));
    worst = d > worst ? d : worst;
  }
  return worst;
}

// The pixels that differ from their image under the pixel map (those whose image lies outside
// the picture are not compared), and how many pixels the picture has of another colour than
// the canvas's white: a test picture must have some.
struct COMPARISON {
  int64_t Mismatches;
  int64_t Painted;
};

using PixelMap = std::function<void(int32_t x, int32_t y, int32_t &mx, int32_t &my)>;

COMPARISON Compare(const app::Image &picture, const PixelMap &map) {
  COMPARISON result = {0, 0};
  for (int32_t y = 0; y < picture.GetHeight(); ++y)
    for (int32_t x = 0; x < picture.GetWidth(); ++x) {
      int32_t mx, my;
      map(x, y, mx, my);
      result.Painted += Pixel(picture, x, y) != 0xFFFFFFFFu;
      if (mx >= 0 && my >= 0 && mx < picture.GetWidth() && my < picture.GetHeight())
        result.Mismatches += Pixel(picture, x, y) != Pixel(picture, mx, my);
    }
  return result;
}

// A stroke of changing colours that crosses the axes and runs off the picture's edge, then
// (for Erase and Blur) the same tool stroking across what was painted.
std::string Strokes(int32_t width, int32_t height, const std::string &symmetry,
                    const std::string &tool) {
  std::string s = "canvas " + std::to_string(width) + " " + std::to_string(height) + "\n" +
                  symmetry +
                  "\ncoloring gradation\ncolor back #1030E0\nspray Size 12\n"
                  "down 30 40\ndrag 75 75 15\ndrag 110 30 15\ndrag -10 70 20\nup\nsettle\n";
  if (tool != "paint")
    s += "tool " + tool + "\ndown 20 60\ndrag 120 90 25\nup\n";
  return s;
}

TEST(Symmetry, MirrorsAndQuarterTurnsPaintExactly) {
  const struct {
    int32_t width, height;
    const char *symmetry;
    PixelMap map;
  } cases[] = {
      {160, 120, "symmetry vertical",
       [](int32_t x, int32_t y, int32_t &mx, int32_t &my) { mx = 159 - x, my = y; }},
      {161, 121, "symmetry vertical",
       [](int32_t x, int32_t y, int32_t &mx, int32_t &my) { mx = 160 - x, my = y; }},
      // Axes through a pixel's middle and along pixel edges, away from the picture's centre.
      {160, 120, "symmetry vertical\nsymmetry-centre 60.5 0",
       [](int32_t x, int32_t y, int32_t &mx, int32_t &my) { mx = 120 - x, my = y; }},
      {160, 120, "symmetry horizontal\nsymmetry-centre 0 50",
       [](int32_t x, int32_t y, int32_t &mx, int32_t &my) { mx = x, my = 99 - y; }},
      {160, 121, "symmetry both",
       [](int32_t x, int32_t y, int32_t &mx, int32_t &my) { mx = 159 - x, my = y; }},
      {160, 121, "symmetry both",
       [](int32_t x, int32_t y, int32_t &mx, int32_t &my) { mx = x, my = 120 - y; }},
      // Quarter turns need a square picture about its centre (or a centre whose two
      // coordinates are both whole or both half numbers, away from the edges).
      {140, 140, "symmetry radial 4",
       [](int32_t x, int32_t y, int32_t &mx, int32_t &my) { mx = 139 - y, my = x; }},
      {141, 141, "symmetry radial 4",
       [](int32_t x, int32_t y, int32_t &mx, int32_t &my) { mx = 140 - y, my = x; }},
      {140, 140, "symmetry radial 8 mirror",
       [](int32_t x, int32_t y, int32_t &mx, int32_t &my) { mx = y, my = x; }},
      {160, 120, "symmetry radial 4\nsymmetry-centre 70.5 60.5",
       [](int32_t x, int32_t y, int32_t &mx, int32_t &my) { mx = 70 + 60 - y, my = 60 + x - 70; }},
  };
  for (const auto &c : cases)
    for (const char *tool : {"paint", "erase", "blur"}) {
      SCOPED_TRACE(std::string(c.symmetry) + " on " + std::to_string(c.width) + " x " +
                   std::to_string(c.height) + ", " + tool);
      app::Image picture;
      Render(Strokes(c.width, c.height, c.symmetry, tool), picture);
      const COMPARISON result = Compare(picture, c.map);
      EXPECT_EQ(0, result.Mismatches);
      EXPECT_GT(result.Painted, 1000);
    }
}

// A kaleidoscope whose turns by 60° cannot land on whole pixels: each copy of a dab lies within
// an eighth of a pixel of its exact place along each axis (the next test). On the pixels, a
// pixel's exact image falls anywhere inside some pixel, and the turned grid samples the steep
// edge of the paint elsewhere than the upright one: the measure is how far each pixel is from
// the pixels around each of its exact images. The mirrors and the half turn among the twelve
// maps are exact; the bounds hold the measured figures with room, and a copy misplaced by half
// a pixel or more already fails them.
TEST(Symmetry, SixfoldMirrorPaintsWithinItsRounding) {
  const int32_t side = 161;
  app::Image picture;
  Render(Strokes(side, side, "symmetry radial 6 mirror", "paint"), picture);
  app::SYMMETRYSTYLE style = app::DefaultSymmetryStyle();
  style.Mode = app::SymmetryRadial;
  style.Copies = 6;
  style.Mirror = true;
  const app::SYMMETRY symmetry = app::MakeSymmetry(style, side, side);
  ASSERT_EQ(12, symmetry.Count);
  int32_t worstNearest = 0;   // against the pixel nearest the exact image
  int32_t worstWithinOne = 0; // against the best pixel within one pixel of it
  int64_t compared = 0, painted = 0;
  int64_t exact = 0; // equal to the pixel nearest the exact image
  int64_t far = 0;   // more than 16 from every pixel within one pixel of it
  for (int32_t y = 0; y < side; ++y)
    for (int32_t x = 0; x < side; ++x) {
      const uint32_t value = Pixel(picture, x, y);
      painted += value != 0xFFFFFFFFu;
      app::PICTURE_POINT images[app::SymmetryMaxImages];
      app::SymmetryImagesOf(symmetry, {x + 0.5, y + 0.5}, images);
      for (int32_t k = 1; k < symmetry.Count; ++k) {
        const int32_t ix = static_cast<int32_t>(std::floor(images[k].x));
        const int32_t iy = static_cast<int32_t>(std::floor(images[k].y));
        if (ix < 1 || iy < 1 || ix >= side - 1 || iy >= side - 1)
          continue;
        ++compared;
        const int32_t nearest = Difference(value, Pixel(picture, ix, iy));
        int32_t best = nearest;
        for (int32_t dy = -1; dy <= 1; ++dy)
          for (int32_t dx = -1; dx <= 1; ++dx) {
            const int32_t d = Difference(value, Pixel(picture, ix + dx, iy + dy));
            best = d < best ? d : best;
          }
        far += best > 16;
        exact += nearest == 0;
        worstNearest = nearest > worstNearest ? nearest : worstNearest;
        worstWithinOne = best > worstWithinOne ? best : worstWithinOne;
      }
    }
  std::printf("radial 6 mirror on %d x %d: %lld pixel images compared, %.2f %% equal to the "
              "nearest pixel, %.3f %% more than 16 from every pixel within one; worst byte "
              "difference %d at the nearest pixel, %d within one pixel\n",
              side, side, static_cast<long long>(compared), 100.0 * exact / compared,
              100.0 * far / compared, worstNearest, worstWithinOne);
  EXPECT_GT(painted, 3000);
  EXPECT_GT(exact, compared / 3);
  EXPECT_LT(far, compared / 40);
  EXPECT_LE(worstWithinOne, 128);
}

// The rounding itself, on one dab far from every axis: each copy's middle (the centroid of the
// paint it lays) lies within an eighth of a pixel of the exact image of the original's, plus
// the little the brush's phases differ in shape.
TEST(Symmetry, EachCopyOfADabLiesWithinAnEighthOfAPixel) {
  app::SYMMETRYSTYLE style = app::DefaultSymmetryStyle();
  style.Mode = app::SymmetryRadial;
  style.Copies = 6;
  style.Mirror = true;
  const int32_t side = 200;
  const app::SYMMETRY symmetry = app::MakeSymmetry(style, side, side);
  double worst = 0;
  // Between two mirror axes (15° from each), at several quarter-pixel phases.
  for (double shift : {0.0, 0.3, 0.55, 0.8}) {
    app::Image picture;
    picture.Reset(side, side, 4);
    for (int32_t y = 0; y < side; ++y)
      std::memset(picture.GetWritableRow(y), 0xFF, static_cast<size_t>(picture.GetRowLength()));
    app::Core engine;
    engine.SetPictureSize(side, side);
    engine.SetSymmetry(style);
    const int32_t index = engine.RegisterSettings(enginetest::QuietStyle());
    // Four particles at one picture position.
    const app::PICTURE_POINT at = {134.8 + shift, 90.7 + shift * 0.7};
    const double gx = (engine.GetOffsetX() + at.x) / 16, gy = (engine.GetOffsetY() + at.y) / 16;
    const app::PARTICLE particle =
        enginetest::MakeParticle(index, static_cast<uint16_t>((gx - std::floor(gx)) * 32768),
                                 static_cast<uint16_t>((gy - std::floor(gy)) * 32768));
    for (int32_t k = 0; k < 4; ++k)
      engine.InsertParticle(static_cast<int32_t>(gx), static_cast<int32_t>(gy), particle);
    engine.Draw(picture);
    // The centroid of the paint (what the red took from the green byte) within 7 pixels.
    const auto centroid = [&](app::PICTURE_POINT around) {
      double sum = 0, sx = 0, sy = 0;
      for (int32_t y = static_cast<int32_t>(around.y) - 7; y <= around.y + 7; ++y)
        for (int32_t x = static_cast<int32_t>(around.x) - 7; x <= around.x + 7; ++x) {
          const double w = 255 - (Pixel(picture, x, y) >> 8 & 0xFF);
          sum += w;
          sx += w * (x + 0.5);
          sy += w * (y + 0.5);
        }
      EXPECT_GT(sum, 500.0);
      return app::PICTURE_POINT{sx / sum, sy / sum};
    };
    const app::PICTURE_POINT original = centroid({133, 89});
    // Where the view will draw the brush outline's copies from (the phases differ a little in
    // shape, and the paint thresholds their sum).
    EXPECT_NEAR(app::DabMiddle(at).x, original.x, 0.1);
    EXPECT_NEAR(app::DabMiddle(at).y, original.y, 0.1);
    app::PICTURE_POINT images[app::SymmetryMaxImages];
    app::SymmetryImagesOf(symmetry, original, images);
    for (int32_t k = 1; k < symmetry.Count; ++k) {
      const app::PICTURE_POINT got = centroid(images[k]);
      const double error =
          std::fmax(std::fabs(got.x - images[k].x), std::fabs(got.y - images[k].y));
      worst = std::fmax(worst, error);
    }
  }
  std::printf("radial 6 mirror: a copy's centroid at most %.3f pixel from its exact place along "
              "an axis\n",
              worst);
  EXPECT_LE(worst, 0.125 + 0.05);
}

TEST(Symmetry, UndoAfterASymmetricStrokeGivesTheBytesBack) {
  const std::string stroke = "canvas 120 90 #336699\nsymmetry radial 5 mirror\n"
                             "down 20 20\ndrag 100 70 30\nup\nsettle\n";
  app::Image painted, undone, blank;
  Render(stroke, painted);
  Render(stroke + "record\nundo\n", undone);
  Render("canvas 120 90 #336699\n", blank);
  EXPECT_FALSE(SamePixels(painted, blank));
  EXPECT_TRUE(SamePixels(undone, blank));
}

// The maps' geometry, as the view will draw the guides and the brush outline's copies.
TEST(Symmetry, ImagesOfAPoint) {
  app::SYMMETRYSTYLE style = app::DefaultSymmetryStyle();
  app::PICTURE_POINT images[app::SymmetryMaxImages];
  style.Mode = app::SymmetryBoth;
  app::SYMMETRY s = app::MakeSymmetry(style, 200, 101);
  ASSERT_EQ(4, app::SymmetryImagesOf(s, {10, 20}, images));
  EXPECT_EQ(100.0, app::SymmetryCentrePoint(s).x);
  EXPECT_EQ(50.5, app::SymmetryCentrePoint(s).y);
  EXPECT_EQ(10.0, images[0].x);
  EXPECT_EQ(190.0, images[1].x);
  EXPECT_EQ(20.0, images[1].y);
  EXPECT_EQ(10.0, images[2].x);
  EXPECT_EQ(81.0, images[2].y);
  EXPECT_EQ(190.0, images[3].x);
  EXPECT_EQ(81.0, images[3].y);

  // A set centre; turns by 90° carry pixels onto pixels only when the centre's coordinates
  // are both whole or both half numbers.
  style.Mode = app::SymmetryRadial;
  style.Copies = 4;
  style.CentreSet = true;
  style.CentreX = 30;
  style.CentreY = 40.5;
  s = app::MakeSymmetry(style, 200, 101);
  ASSERT_EQ(4, app::SymmetryImagesOf(s, {40, 40.5}, images));
  EXPECT_NEAR(30.0, images[1].x, 1e-12);
  EXPECT_NEAR(50.5, images[1].y, 1e-12);
  EXPECT_TRUE(s.Maps[2].Exact);  // the half turn
  EXPECT_FALSE(s.Maps[1].Exact); // the quarter turns
  style.CentreY = 40;
  EXPECT_TRUE(app::MakeSymmetry(style, 200, 101).Maps[1].Exact);

  // Radial with mirror: twice the copies, every image at the centre's distance.
  style.Copies = 7;
  style.Mirror = true;
  s = app::MakeSymmetry(style, 200, 101);
  ASSERT_EQ(14, app::SymmetryImagesOf(s, {45, 32}, images));
  for (int32_t k = 0; k < 14; ++k)
    EXPECT_NEAR(17.0, std::hypot(images[k].x - 30, images[k].y - 40), 1e-9) << k;

  double c, sn;
  app::TurnCosSin(1, 6, c, sn);
  EXPECT_NEAR(0.5, c, 1e-15);
  EXPECT_NEAR(std::sqrt(3.0) / 2, sn, 1e-15);
  app::TurnCosSin(3, 4, c, sn);
  EXPECT_EQ(0.0, c);
  EXPECT_EQ(-1.0, sn);
}

// The copies are drawn, not simulated: a symmetric turn moves the particles exactly as a plain
// one and draws no random number of its own.
TEST(Symmetry, ATurnMovesTheParticlesOnceAndDrawsNoExtraRandomNumbers) {
  app::SYMMETRYSTYLE radial = app::DefaultSymmetryStyle();
  radial.Mode = app::SymmetryRadial;
  radial.Copies = 16;
  radial.Mirror = true;
  app::Image pictures[2];
  app::Core engines[2];
  const app::GENERALSTYLE general = app::DefaultGeneralStyle();
  for (int32_t i = 0; i < 2; ++i) {
    pictures[i].Reset(96, 80, 4);
    pictures[i].Clear();
    engines[i].SetPictureSize(96, 80);
    if (i == 1)
      engines[i].SetSymmetry(radial);
    const int32_t index = engines[i].RegisterSettings(enginetest::EngineStyle());
    app::RandomGenerator random(5);
    for (int32_t k = 0; k < 60; ++k)
      engines[i].AddParticle(
          {{(random.Next() % 200 - 100) / 400.0, (random.Next() % 200 - 100) / 400.0},
           {20.0 + random.Next() % 50, 20.0 + random.Next() % 40},
           &pictures[i],
           index,
           0});
    const int64_t before = app::GetBufferHeapStatistics().Allocations;
    for (int32_t t = 0; t < 8; ++t)
      engines[i].Turn(pictures[i], general);
    EXPECT_EQ(before, app::GetBufferHeapStatistics().Allocations); // the planes are made once
  }
  EXPECT_EQ(engines[0].GetRandom().Next(), engines[1].GetRandom().Next());
  ASSERT_EQ(engines[0].GetParticleCount(), engines[1].GetParticleCount());
  for (int32_t r = 0; r < engines[0].GetRows(); ++r)
    for (int32_t c = 0; c < engines[0].GetColumns(); ++c) {
      const app::CELL &a = engines[0].GetCell(c, r);
      const app::CELL &b = engines[1].GetCell(c, r);
      ASSERT_EQ(a.Count, b.Count);
      EXPECT_EQ(0, std::memcmp(a.Slots, b.Slots, sizeof(app::PARTICLE) * a.Count));
    }
  EXPECT_FALSE(SamePixels(pictures[0], pictures[1]));
}

// The shipped kaleidoscope, its hash taken from a render checked by eye: the turned copies
// land on the same pixels in every build (native and cross-built alike).
TEST(Symmetry, KaleidoscopeExampleRendersItsGoldenPicture) {
  app::StrokeScript script;
  script.ParseFile(std::string(BRUSHMOTE_TEST_SOURCE_DIR) + "/examples/strokes/kaleidoscope.txt");
  app::Image picture;
  script.Run(picture);
  uint64_t hash = 14695981039346656037ull; // FNV-1a over the pixel bytes, row by row
  for (int32_t y = 0; y < picture.GetHeight(); ++y)
    for (int32_t i = 0; i < picture.GetRowLength(); ++i) {
      hash ^= picture.GetRow(y)[i];
      hash *= 1099511628211ull;
    }
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(hash));
  EXPECT_STREQ("78447e3489c36433", text);
}

// The planes of a symmetric pass are made when symmetry comes on or the picture's size changes;
// without memory for them nothing changes.
TEST(Symmetry, WithoutMemoryForThePlanesNothingChanges) {
  app::Core engine;
  engine.SetPictureSize(64, 48);
  app::SYMMETRYSTYLE both = app::DefaultSymmetryStyle();
  both.Mode = app::SymmetryBoth;
  int32_t failures = 0;
  for (int64_t countdown = 0;; ++countdown) {
    app::GetBufferHeapStatistics().FailCountdown = countdown;
    try {
      engine.SetSymmetry(both);
    } catch (const app::Exception &e) {
      app::GetBufferHeapStatistics().FailCountdown = -1;
      ++failures;
      EXPECT_EQ(app::ErrorOutOfMemory, e.GetCode());
      EXPECT_EQ(app::SymmetryOff, engine.GetSymmetry().Mode);
      continue;
    }
    app::GetBufferHeapStatistics().FailCountdown = -1;
    break;
  }
  EXPECT_GT(failures, 1);
  EXPECT_EQ(app::SymmetryBoth, engine.GetSymmetry().Mode);
  int32_t sizeFailures = 0;
  for (int64_t countdown = 0;; ++countdown) {
    app::GetBufferHeapStatistics().FailCountdown = countdown;
    try {
      engine.SetPictureSize(640, 480);
    } catch (const app::Exception &) {
      app::GetBufferHeapStatistics().FailCountdown = -1;
      ++sizeFailures;
      EXPECT_EQ(64, engine.GetPictureWidth());
      continue;
    }
    app::GetBufferHeapStatistics().FailCountdown = -1;
    break;
  }
  EXPECT_GT(sizeFailures, failures + 1); // the engine's own buffers and the planes
  // The planes fit the new size.
  app::Image picture;
  picture.Reset(640, 480, 4);
  picture.Clear();
  const int32_t index = engine.RegisterSettings(enginetest::EngineStyle());
  for (int32_t k = 0; k < 4; ++k)
    engine.InsertParticle(5, 5, enginetest::MakeParticle(index));
  engine.Draw(picture);
  const app::PICTURE_RECT written = engine.GetWrittenRect();
  EXPECT_LT(written.Left, 100);
  EXPECT_GT(written.Right, 540); // the mirror image
}

TEST(Symmetry, ScriptLinesReadBackAndBadOnesAreRefused) {
  const std::string text = "symmetry off\nsymmetry vertical\nsymmetry horizontal\nsymmetry both\n"
                           "symmetry radial 2\nsymmetry radial 16 mirror\n"
                           "symmetry-centre 12.5 -3\nsymmetry-centre picture\n";
  app::StrokeScript script;
  script.Parse(text);
  EXPECT_EQ(text, script.Write());

  app::SYMMETRYSTYLE style = app::DefaultSymmetryStyle();
  style.Mode = app::SymmetryRadial;
  style.Copies = 9;
  style.Mirror = true;
  style.CentreSet = true;
  style.CentreX = 7.5;
  style.CentreY = 300;
  EXPECT_EQ("symmetry radial 9 mirror", app::StrokeScript::SymmetryLine(style));
  EXPECT_EQ("symmetry-centre 7.5 300", app::StrokeScript::SymmetryCentreLine(style));
  script.AppendSymmetry(style);
  EXPECT_EQ(text + "symmetry radial 9 mirror\nsymmetry-centre 7.5 300\n", script.Write());

  for (const char *bad :
       {"symmetry", "symmetry spiral", "symmetry vertical 4", "symmetry radial",
        "symmetry radial 1", "symmetry radial 17", "symmetry radial 4.5", "symmetry radial 4 twice",
        "symmetry-centre 3", "symmetry-centre 1e9 0", "symmetry-centre middle"}) {
    app::StrokeScript s;
    EXPECT_THROW(s.Parse(std::string("canvas 10 10\n") + bad + "\n"), app::StrokeScriptError)
        << bad;
  }
}

} // namespace
