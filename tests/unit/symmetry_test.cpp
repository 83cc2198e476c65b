// Painting in symmetry: the maps' geometry, the places of a dab's copies and the engine's cost
// in random numbers.
#include "engine/Core.h"
#include "engine/GeneralStyle.h"
#include "engine/SymmetryMaps.h"
#include "engine/SymmetryStyle.h"
#include "foundation/Buffer.h"
#include "foundation/Image.h"
#include "tests/unit/engine_test_support.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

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
    for (int32_t k = 0; k < 4; ++k)
      engine.AddParticle({{0, 0}, {134.8 + shift, 90.7 + shift * 0.7}, &picture, index, 0});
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

} // namespace
