#include "ui/PainterKeys.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace {

using app::PICTURE_POINT;

TEST(PainterKeys, BrushSizeStepsByAboutATenthWithinItsBounds) {
  struct Case {
    int32_t Size;
    bool Larger;
    int32_t Expected;
  } cases[] = {
      {10, true, 11}, {10, false, 9},   {1, true, 2},     {1, false, 1},  // at the floor
      {4, false, 3},  {64, false, 58},  {58, true, 64},   {64, true, 64}, // at the ceiling
      {60, true, 64}, {200, true, 200}, {200, false, 64},                 // beyond the ceiling
      {0, true, 1},   {0, false, 0},    {15, true, 17},   {14, false, 13},
  };
  for (const Case &c : cases)
    EXPECT_EQ(c.Expected, app::StepBrushSize(c.Size, c.Larger, 1, 64))
        << c.Size << (c.Larger ? " larger" : " smaller");
  // Five presses of ] from the default size make it half as large again.
  int32_t size = 10;
  for (int i = 0; i < 5; ++i)
    size = app::StepBrushSize(size, true, 1, 64);
  EXPECT_EQ(15, size);
}

TEST(PainterKeys, FitIsTheLargestZoomStepAtWhichPictureAndMarginsFit) {
  struct Case {
    int32_t Width, Height, ClientWidth, ClientHeight, Expected;
  } cases[] = {
      {320, 240, 1000, 800, 200},  // 960 + 60 > 1000 at 300 %, though the height would allow it
      {320, 240, 1340, 1040, 400}, // the last step fits exactly
      {4000, 3000, 1060, 830, 25}, // exactly with the margins
      {4000, 3000, 1059, 830, 25}, // nothing fits: the smallest step
      {2400, 1800, 1260, 980, 50}, // 1200 + 60 and 900 + 80
      {2400, 1800, 1259, 980, 25}, {1, 1, 0, 0, 25},
  };
  for (const Case &c : cases) {
    app::VIEW_LAYOUT layout;
    layout.PictureWidth = c.Width;
    layout.PictureHeight = c.Height;
    layout.ClientWidth = c.ClientWidth;
    layout.ClientHeight = c.ClientHeight;
    layout.Zoom = 400; // not read
    EXPECT_EQ(c.Expected, app::FitZoom(layout))
        << c.Width << "x" << c.Height << " in " << c.ClientWidth << "x" << c.ClientHeight;
  }
}

TEST(PainterKeys, ALineMovesAtHalfTheBrushSizeATurnAndEndsOnItsPoint) {
  const PICTURE_POINT from{10, 20}, to{310, 420}; // 500 pixels long
  struct Case {
    int32_t Size, Turns;
  } cases[] = {{10, 100}, {1, 125}, {8, 125}, {20, 50}, {64, 16}, {1000, 1}};
  for (const Case &c : cases)
    EXPECT_EQ(c.Turns, app::LineTurns(from, to, c.Size)) << c.Size;
  EXPECT_EQ(1, app::LineTurns(from, from, 10)); // a line of no length is one turn
  EXPECT_EQ(app::LineMaxTurns, app::LineTurns({0, 0}, {100000, 0}, 1));
  // Even steps: every turn moves the point by the same distance, and the last lands on the end.
  const int32_t turns = app::LineTurns(from, to, 8);
  PICTURE_POINT before = app::LinePoint(from, to, 0, turns);
  EXPECT_EQ(from.x, before.x);
  for (int32_t turn = 1; turn <= turns; ++turn) {
    const PICTURE_POINT at = app::LinePoint(from, to, turn, turns);
    EXPECT_NEAR(4.0, std::hypot(at.x - before.x, at.y - before.y), 1e-9) << turn;
    before = at;
  }
  EXPECT_EQ(to.x, before.x);
  EXPECT_EQ(to.y, before.y);
}

TEST(PainterKeys, ALineStartsWhereTheLastStrokeEndedAndEndsWhereItWasAskedTo) {
  app::STRAIGHT_LINE line;
  EXPECT_FALSE(app::BeginLine(line, {100, 0}, 10)) << "no earlier stroke: a plain click";
  EXPECT_FALSE(line.Active);
  line.HasStart = true;
  line.Start = {0, 0};
  ASSERT_TRUE(app::BeginLine(line, {20, 0}, 10)); // 20 pixels at 5 a turn: four turns
  std::vector<double> xs;
  bool last = false;
  while (!last)
    xs.push_back(app::NextLinePoint(line, last).x);
  EXPECT_EQ((std::vector<double>{5, 10, 15, 20}), xs);
  EXPECT_FALSE(line.Active);
  // The next line goes on from this one's end.
  ASSERT_TRUE(app::BeginLine(line, {20, 8}, 10));
  EXPECT_EQ(20, line.From.x);
  EXPECT_EQ(0, line.From.y);
  EXPECT_EQ(2, line.Turns);
}

} // namespace
