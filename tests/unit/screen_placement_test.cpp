// Where windows go on the screen: a window brought back into the work area, the main window's
// first size and the panel column beside it.
#include "framework/ScreenPlacement.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using app::SCREEN_RECT;

bool Inside(const SCREEN_RECT &r, const SCREEN_RECT &area) {
  return r.Left >= area.Left && r.Top >= area.Top && r.Right <= area.Right &&
         r.Bottom <= area.Bottom;
}

TEST(ScreenPlacement, FitInsideMovesAWindowBackKeepingItsSize) {
  const SCREEN_RECT area = {0, 0, 1280, 1024};
  struct Case {
    SCREEN_RECT Rect, Expected;
  } cases[] = {
      {{100, 100, 300, 400}, {100, 100, 300, 400}},         // already inside
      {{-30000, -20000, -29800, -19700}, {0, 0, 200, 300}}, // off to the upper left
      {{5000, 900, 5200, 1200}, {1080, 724, 1280, 1024}},   // off to the lower right
      {{1200, 10, 1400, 60}, {1080, 10, 1280, 60}},         // half off one edge
      {{-50, -50, 1500, 1100}, {0, 0, 1550, 1150}},         // larger: the corner inside
  };
  for (const Case &c : cases) {
    const SCREEN_RECT r = app::FitInside(c.Rect, area);
    EXPECT_EQ(c.Expected.Left, r.Left) << c.Rect.Left;
    EXPECT_EQ(c.Expected.Top, r.Top) << c.Rect.Left;
    EXPECT_EQ(c.Rect.Width(), r.Width());
    EXPECT_EQ(c.Rect.Height(), r.Height());
  }
}

// The four panels at the sizes Wine gives their templates, on the two screens painters use
// most: a first run's main window leaves room for them, and they cover neither it nor one
// another.
TEST(ScreenPlacement, AFirstRunsPanelsStandInAColumnBesideTheMainWindow) {
  const std::vector<SCREEN_RECT> sizes = {
      {0, 0, 156, 78}, {0, 0, 156, 246}, {0, 0, 156, 191}, {0, 0, 156, 175}};
  for (const SCREEN_RECT area : {SCREEN_RECT{0, 0, 1280, 1024}, SCREEN_RECT{0, 0, 1024, 768},
                                 SCREEN_RECT{0, 30, 800, 600}}) {
    const SCREEN_RECT frame = app::FirstFrameRect(area, app::ColumnsWidth(area, sizes.data(), 4));
    EXPECT_TRUE(Inside(frame, area));
    EXPECT_LE(frame.Width(), app::FirstFrameMaxWidth);
    std::vector<SCREEN_RECT> placed(sizes.size());
    app::StackBeside(frame, area, sizes.data(), 4, placed.data());
    for (size_t i = 0; i < placed.size(); ++i) {
      EXPECT_TRUE(Inside(placed[i], area)) << area.Right << " panel " << i;
      EXPECT_EQ(sizes[i].Width(), placed[i].Width());
      EXPECT_FALSE(app::Overlaps(placed[i], frame)) << area.Right << " panel " << i;
      for (size_t j = 0; j < i; ++j) {
        EXPECT_FALSE(app::Overlaps(placed[i], placed[j])) << area.Right << " " << i << " " << j;
      }
    }
  }
}

TEST(ScreenPlacement, WithoutRoomBesideTheFrameTheColumnGoesInsideItsRightEdge) {
  const SCREEN_RECT area = {0, 0, 1024, 768};
  const SCREEN_RECT maximized = {0, 0, 1024, 768};
  const SCREEN_RECT sizes[] = {{0, 0, 150, 400}, {0, 0, 150, 300}, {0, 0, 120, 200}};
  SCREEN_RECT placed[3];
  app::StackBeside(maximized, area, sizes, 3, placed);
  EXPECT_EQ(0, placed[0].Top);
  EXPECT_EQ(400, placed[1].Top);
  // The third no longer fits below the second: a second column, from the top; both columns
  // end at the area's right edge.
  EXPECT_EQ(724, placed[0].Left);
  EXPECT_EQ(874, placed[2].Left);
  EXPECT_EQ(0, placed[2].Top);
  EXPECT_FALSE(app::Overlaps(placed[2], placed[0]));
}

} // namespace
