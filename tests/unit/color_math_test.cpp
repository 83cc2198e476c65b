// The colour panel's arithmetic: the table picture and its picks, the squares of the current
// colour control and the level setting's range.
#include "foundation/Image.h"
#include "ui/ColorMath.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <utility>

namespace {

using app::COLOR_BOX;

uint32_t Rgb(uint32_t r, uint32_t g, uint32_t b) { return r | g << 8 | b << 16; }

TEST(ColorTable, CornersMiddleAndLevelOfAPaddedPicture) {
  app::Image picture;
  picture.Create(5, 3, 3); // 15 bytes a row, one filler byte
  std::memset(picture.GetWritableBits(), 0xAB, static_cast<size_t>(picture.GetByteSize()));
  app::FillColorTable(picture, 77);
  struct Case {
    int32_t X, Y;
    uint32_t Color;
  } cases[] = {
      {0, 0, Rgb(77, 0, 0)},     // top left: no blue, no green
      {4, 2, Rgb(77, 255, 255)}, // bottom right: both full
      {2, 1, Rgb(77, 127, 127)}, // integer division: 2 * 255 / 4, 1 * 255 / 2
      {4, 0, Rgb(77, 255, 0)},   // green grows to the right
      {0, 2, Rgb(77, 0, 255)},   // blue grows downwards
  };
  for (const Case &c : cases) {
    uint32_t color = 0xFFFFFFFFu;
    ASSERT_TRUE(app::PickTableColor(picture, c.X, c.Y, color)) << c.X << "," << c.Y;
    EXPECT_EQ(c.Color, color) << c.X << "," << c.Y;
  }
  for (int32_t y = 0; y < 3; ++y) {
    EXPECT_EQ(0, picture.GetRow(y)[15]) << "filler of row " << y;
  }
  // Refilling at another level changes only red.
  app::FillColorTable(picture, 300);
  uint32_t color = 0;
  ASSERT_TRUE(app::PickTableColor(picture, 4, 2, color));
  EXPECT_EQ(Rgb(255, 255, 255), color);
}

TEST(ColorTable, PicksOutsideThePictureOrFromASinglePixelAreHandled) {
  app::Image picture;
  picture.Create(1, 1, 3);
  app::FillColorTable(picture, 9);
  uint32_t color = 0;
  ASSERT_TRUE(app::PickTableColor(picture, 0, 0, color));
  EXPECT_EQ(Rgb(9, 0, 0), color); // no division by zero
  for (auto [x, y] : {std::pair{-1, 0}, {0, -1}, {1, 0}, {0, 1}}) {
    color = 123;
    EXPECT_FALSE(app::PickTableColor(picture, x, y, color));
    EXPECT_EQ(123u, color);
  }
}

TEST(ColorTable, APickChangesTheEditedColourKeepingItsAlpha) {
  app::COLORSTYLE style{{0x80000000u | Rgb(1, 2, 3), 0x40000000u | Rgb(4, 5, 6)}, true, 0, 6};
  app::ApplyPickedColor(style, Rgb(10, 20, 30));
  EXPECT_EQ(0x80000000u | Rgb(10, 20, 30), style.Colors[0]);
  EXPECT_EQ(0x40000000u | Rgb(4, 5, 6), style.Colors[1]);
  style.useFore = false;
  app::ApplyPickedColor(style, 0xFF000000u | Rgb(7, 8, 9)); // stray high bits are dropped
  EXPECT_EQ(0x40000000u | Rgb(7, 8, 9), style.Colors[1]);
  EXPECT_EQ(0x80000000u | Rgb(10, 20, 30), style.Colors[0]);
}

TEST(CurrentColorSquares, GeometryAndWhichSquareAClickChooses) {
  const COLOR_BOX client{0, 0, 40, 30};
  const COLOR_BOX back = app::BackColorSquare(client);
  const COLOR_BOX front = app::FrontColorSquare(client);
  EXPECT_EQ((std::array{13, 10, 40, 30}),
            (std::array{back.Left, back.Top, back.Right, back.Bottom}));
  EXPECT_EQ((std::array{0, 0, 27, 20}),
            (std::array{front.Left, front.Top, front.Right, front.Bottom}));
  struct Case {
    int32_t X, Y, Square;
  } cases[] = {
      {0, 0, 0},    {26, 19, 0}, // the front square's corners
      {20, 15, 0},               // the overlap: the front wins
      {27, 20, 1},  {39, 29, 1}, // only the back square
      {35, 5, -1},  {5, 25, -1}, // the uncovered corners
      {40, 29, -1}, {-1, 0, -1},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.Square, app::ColorSquareAt(client, c.X, c.Y)) << c.X << "," << c.Y;
  }
}

TEST(ColorLevel, LoadedLevelsAreBroughtIntoRange) {
  for (auto [stored, loaded] :
       {std::pair{-5, 0}, {0, 0}, {128, 128}, {255, 255}, {256, 255}, {300, 255}}) {
    EXPECT_EQ(loaded, app::ClampColorLevel(stored)) << stored;
  }
}

} // namespace
