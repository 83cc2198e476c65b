/*
 * Checks the pure layout functions a view relies on: the id and value lookup tables, zoom
 * stepping, where the picture sits in the content area with its 30 and 40 pixel margins, the
 * mapping between content and picture coordinates, and the composing of an RGBA picture over a mat
 * into a 3-byte back buffer. Composition tests build a small patterned picture, compose an area
 * with ComposeArea, and compare each blue, green, red triple against a blend worked out here or
 * against another composition of the same pixels. The later tests cover which screen pixels a
 * changed picture rectangle touches, and the scroll that keeps the pixel under the pointer when
 * zooming.
 */
#include "ui/ViewLayout.h"

#include "engine/Core.h"
#include "foundation/Image.h"
#include "services/Options.h"
#include "resources/ids.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include <algorithm>
#include <array>
#include <cstring>
#include <stdexcept>
#include <vector>

namespace {

using app::CONTENT_RECT;
using app::VIEW_LAYOUT;

// Each case must round-trip: the id gives the value, the value gives back the id, and the value's
// position in the table is Index. The mat table lists check, white, black, so its values are not
// their positions.
TEST(ViewLookup, TablesAnswerByIdAndByValue) {
  struct Case {
    const app::LOOKUP_PAIR *Table;
    int32_t Id, Value, Index;
  } cases[] = {
      {app::ZoomTable, IDM_ZOOM_25, 25, 0},   {app::ZoomTable, IDM_ZOOM_100, 100, 3},
      {app::ZoomTable, IDM_ZOOM_400, 400, 7}, {app::MatTable, IDM_MAT_CHECK, 0, 0},
      {app::MatTable, IDM_MAT_WHITE, 2, 1},   {app::MatTable, IDM_MAT_BLACK, 1, 2},
      {app::ToolTable, IDM_TOOL_PAINT, 0, 0}, {app::ToolTable, IDM_TOOL_BLUR, 2, 2},
  };
  for (const Case &c : cases) {
    EXPECT_EQ(c.Value, app::FindValue(c.Table, c.Id)) << c.Id;
    EXPECT_EQ(c.Id, app::FindId(c.Table, c.Value)) << c.Id;
    EXPECT_EQ(c.Index, app::FindIndex(c.Table, c.Value)) << c.Id;
  }
  // Absent ids and values, including the terminator's own 0 id.
  EXPECT_EQ(-1, app::FindValue(app::ZoomTable, IDM_ZOOM_IN));
  // 0 is no real id, so it must not match the entry that ends the table; value 0 and 120 are no
  // zoom steps, so they get -1 too.
  EXPECT_EQ(-1, app::FindValue(app::ZoomTable, 0));
  EXPECT_EQ(-1, app::FindId(app::ZoomTable, 0));
  EXPECT_EQ(-1, app::FindIndex(app::ZoomTable, 120));
}

TEST(ViewLookup, ZoomStepsStopAtBothEnds) {
  const std::array<int32_t, 8> steps = {25, 50, 75, 100, 150, 200, 300, 400};
  for (size_t k = 0; k < steps.size(); ++k) {
    // ZoomOut of the first step and ZoomIn of the last return that same step, so repeated clicks
    // stop at 25 and 400.
    EXPECT_EQ(steps[k == 0 ? 0 : k - 1], app::ZoomOut(steps[k]));
    EXPECT_EQ(steps[k + 1 == steps.size() ? k : k + 1], app::ZoomIn(steps[k]));
  }
  // A value that is no step (a damaged state) goes back to the first step either way.
  EXPECT_EQ(25, app::ZoomIn(120));
  EXPECT_EQ(25, app::ZoomOut(120));
}

TEST(ViewLayout, SmallPictureIsCentredLargeOneSitsOneMarginIn) {
  VIEW_LAYOUT layout;
  layout.PictureWidth = 100;
  layout.PictureHeight = 50;
  layout.ClientWidth = 401;
  layout.ClientHeight = 300;
  // Content is the picture plus a 30 pixel margin left and right and 40 above and below: 100 + 60
  // = 160 and 50 + 80 = 130.
  EXPECT_EQ(160, app::GetContentSize(layout).X);
  EXPECT_EQ(130, app::GetContentSize(layout).Y);
  EXPECT_EQ(150, app::GetPictureOrigin(layout).X); // (401 - 100) / 2
  // Centred vertically as well: (300 - 50) / 2 = 125.
  EXPECT_EQ(125, app::GetPictureOrigin(layout).Y);

  layout.Zoom = 300; // 300 x 150 zoomed: 360 fits in 401, 230 fits in 300
  // Still centred when it fits: (401 - 300) / 2 = 50 and (300 - 150) / 2 = 75.
  EXPECT_EQ(50, app::GetPictureOrigin(layout).X);
  EXPECT_EQ(75, app::GetPictureOrigin(layout).Y);
  layout.Zoom = 400; // 400 + 60 > 401 and 200 + 80 fits in 300
  // Too wide for 401, so X falls back to the 30 pixel margin, while Y is still centred at (300 -
  // 200) / 2 = 50.
  EXPECT_EQ(30, app::GetPictureOrigin(layout).X);
  EXPECT_EQ(50, app::GetPictureOrigin(layout).Y);
  // 280 no longer fits in 279, so Y also falls back to the 40 pixel margin.
  layout.ClientHeight = 279;
  EXPECT_EQ(40, app::GetPictureOrigin(layout).Y);
  // The picture area runs from the origin over the zoomed size: 30 + 400 = 430 and 40 + 200 = 240.
  const CONTENT_RECT area = app::GetPictureArea(layout);
  EXPECT_EQ(430, area.Right);
  EXPECT_EQ(240, area.Bottom);
}

TEST(ViewLayout, MappingBetweenContentAndPicture) {
  VIEW_LAYOUT layout;
  layout.PictureWidth = 1000;
  layout.PictureHeight = 1000;
  // A 1000 pixel picture never fits the 200 pixel client, so at every zoom here the origin is the
  // margin corner (30, 40).
  layout.ClientWidth = 200;
  layout.ClientHeight = 200;
  struct Case {
    int32_t Zoom, ContentX, PictureX;
  } cases[] = {
      {100, 30, 0}, {100, 29, -1}, {200, 35, 2}, {200, 29, 0}, // -0.5 truncates toward zero
      {300, 32, 0}, {300, 33, 1},  {75, 33, 4},  {25, 31, 4},  {25, 10, -80},
  };
  // Picture X is (content X - 30) scaled by 100 / Zoom: at 75, 3 * 100 / 75 = 4; at 25, (10 - 30)
  // * 4 = -80; at 300, 2 / 3 gives 0 and 3 / 3 gives 1.
  for (const Case &c : cases) {
    layout.Zoom = c.Zoom;
    EXPECT_EQ(c.PictureX, app::ContentToPicture(layout, c.ContentX, 40).X) << c.Zoom;
    EXPECT_EQ(0, app::ContentToPicture(layout, c.ContentX, 40).Y) << c.Zoom;
  }
  layout.Zoom = 75;
  EXPECT_EQ(30 + 7, app::PictureToContent(layout, 10, 0).X); // 10 x 75 / 100 = 7
  // Rows scale the same way: 40 + 100 * 75 / 100 = 115.
  EXPECT_EQ(40 + 75, app::PictureToContent(layout, 0, 100).Y);
}

// A picture of 4 x 3 pixels, every pixel its own colour, with a transparent, a half and an
// opaque alpha in each row.
struct Fixture {
  app::Image Picture;
  // Red rises with the column, blue falls with it and green rises with the row, so every pixel
  // differs and a wrong column or row shows up in the compare.
  Fixture() {
    Picture.Create(4, 3, 4);
    const uint8_t alphas[4] = {255, 0, 127, 255};
    for (int32_t y = 0; y < 3; ++y)
      for (int32_t x = 0; x < 4; ++x) {
        uint8_t *p = Picture.GetWritableRow(y) + 4 * x;
        p[0] = static_cast<uint8_t>(10 + 60 * x); // red
        p[1] = static_cast<uint8_t>(20 + 70 * y); // green
        p[2] = static_cast<uint8_t>(200 - 40 * x);
        p[3] = alphas[x];
      }
  }
  VIEW_LAYOUT Layout(int32_t zoom) const {
    VIEW_LAYOUT layout;
    layout.PictureWidth = 4;
    layout.PictureHeight = 3;
    layout.Zoom = zoom;
    return layout; // client 0 x 0: origin at the margins (30, 40)
  }
};

// Reads one back buffer pixel, three bytes each, in the buffer's stored order.
std::array<uint8_t, 3> Pixel(const app::Image &image, int32_t x, int32_t y) {
  const uint8_t *p = image.GetRow(y) + 3 * x;
  return {p[0], p[1], p[2]};
}

// The expected screen pixel (blue, green, red) of picture pixel (px, py) over a mat grey.
std::array<uint8_t, 3> Over(const app::Image &picture, int32_t px, int32_t py, int32_t mat) {
  const uint8_t *p = picture.GetPixel(px, py);
  // Weight is alpha + 1 except when the pixel is transparent: 255 gives 256 and the picture colour
  // exactly, 0 leaves the mat grey, and 127 gives an even 128 / 128 split.
  const int32_t w = p[3] == 0 ? 0 : p[3] + 1;
  auto blend = [&](int32_t c) { return static_cast<uint8_t>((w * c + (256 - w) * mat) / 256); };
  return {blend(p[2]), blend(p[1]), blend(p[0])};
}

// The composed back buffer of one area.
struct Composed {
  app::Image Buffer;
  Composed(const VIEW_LAYOUT &layout, const app::Image &picture, int32_t mat,
           const CONTENT_RECT &area) {
    // The buffer is exactly the area's size, three bytes for each content pixel it covers.
    Buffer.Create(area.Right - area.Left, area.Bottom - area.Top, 3);
    app::ComposeArea(layout, picture, mat, area, Buffer);
  }
};

TEST(ViewCompose, EachScreenColumnShowsItsPictureColumn) {
  Fixture f;
  // Picture column (and row) of each screen offset from the picture's corner. At 300 % the
  // truncated step 21845 makes the first column cover four screen columns, the next ones three;
  // at 75 % column 3 is never shown.
  struct Case {
    int32_t Zoom;
    std::vector<int32_t> Columns;
  } cases[] = {
      {100, {0, 1, 2, 3}},
      {200, {0, 0, 1, 1, 2, 2, 3, 3}},
      {300, {0, 0, 0, 0, 1, 1, 1, 2, 2, 2, 3, 3}},
      {400, {0, 0, 0, 0, 1, 1, 1, 1, 2, 2, 2, 2, 3, 3, 3, 3}},
      {75, {0, 1, 2}},
      {50, {0, 2}},
  };
  for (const Case &c : cases) {
    const VIEW_LAYOUT layout = f.Layout(c.Zoom);
    const CONTENT_RECT area = app::GetPictureArea(layout);
    // The area's width is the zoomed width: 4 columns at 100, 12 at 300, 3 at 75 (4 * 0.75
    // truncated) and 2 at 50.
    ASSERT_EQ(static_cast<int32_t>(c.Columns.size()), area.Right - area.Left) << c.Zoom;
    Composed composed(layout, f.Picture, app::ViewMatBlack, area);
    const app::Image &shown = composed.Buffer;
    // The black mat has grey 0, so each expected pixel is just the picture colour weighted by its
    // alpha; row i reuses the entry for column i because both axes step alike.
    for (int32_t i = 0; i < area.Bottom - area.Top; ++i)
      for (int32_t j = 0; j < area.Right - area.Left; ++j) {
        // Rows follow the same steps as columns (the picture is only 3 rows high).
        const int32_t row = c.Columns[static_cast<size_t>(i)] < 3 ? c.Columns[i] : 2;
        EXPECT_EQ(Over(f.Picture, c.Columns[static_cast<size_t>(j)], row, 0), Pixel(shown, j, i))
            << "zoom " << c.Zoom << " at " << j << "," << i;
      }
  }
}

TEST(ViewCompose, AlphaOverEachMat) {
  Fixture f;
  const VIEW_LAYOUT layout = f.Layout(100);
  const CONTENT_RECT area = app::GetPictureArea(layout); // content (30, 40) to (34, 43)
  struct Case {
    int32_t Mat;
    uint8_t Dark, Light; // content (31, 40) is a dark square, (32, 41) a light one
  } cases[] = {{app::ViewMatCheck, 150, 180},
               {app::ViewMatBlack, 0, 0},
               {app::ViewMatWhite, 255, 255},
               {7, 150, 180}};
  // Mat 7 is none of the named mats and is expected to look like the check mat.
  for (const Case &c : cases) {
    Composed composed(layout, f.Picture, c.Mat, area);
    const app::Image &shown = composed.Buffer;
    // Transparent: the mat unchanged; opaque: the picture exactly; alpha 127: weight 128.
    EXPECT_EQ((std::array<uint8_t, 3>{c.Dark, c.Dark, c.Dark}), Pixel(shown, 1, 0));
    // Column 0 is opaque with red 10, green 20 and blue 200, so it comes out exactly as 200, 20,
    // 10.
    EXPECT_EQ((std::array<uint8_t, 3>{200, 20, 10}), Pixel(shown, 0, 0));
    // Column 2 of row 1 holds red 130, green 90 and blue 120; with weight 128 each channel is the
    // truncated mean of picture and mat.
    const int32_t m = c.Light;
    EXPECT_EQ((std::array<uint8_t, 3>{static_cast<uint8_t>((128 * 120 + 128 * m) / 256),
                                      static_cast<uint8_t>((128 * 90 + 128 * m) / 256),
                                      static_cast<uint8_t>((128 * 130 + 128 * m) / 256)}),
              Pixel(shown, 2, 1))
        << c.Mat;
  }
}

TEST(ViewCompose, CheckSquaresAreAnchoredToTheContentNotThePicture) {
  app::Image clear;
  clear.Create(64, 64, 4);
  clear.Clear(); // fully transparent: the mat shows everywhere
  for (int32_t zoom : {100, 300}) {
    VIEW_LAYOUT layout;
    layout.PictureWidth = 64;
    layout.PictureHeight = 64;
    layout.Zoom = zoom;
    const CONTENT_RECT area = app::GetPictureArea(layout);
    Composed composed(layout, clear, app::ViewMatCheck, area);
    const app::Image &shown = composed.Buffer;
    for (int32_t y = area.Top; y < area.Bottom; y += 5)
      for (int32_t x = area.Left; x < area.Right; x += 3) {
        // Squares are 16 content pixels wide: a pixel is dark when bit 4 of x and of y differ, so
        // (31, 40) is dark and (32, 41) light, at 300 % just as at 100 %.
        const bool dark = ((x >> 4) & 1) != ((y >> 4) & 1);
        EXPECT_EQ(dark ? 150 : 180, Pixel(shown, x - area.Left, y - area.Top)[0])
            << zoom << " at content " << x << "," << y;
      }
  }
}

TEST(ViewCompose, PartOfTheViewMatchesTheSamePartOfAWholeRedraw) {
  app::Image picture;
  picture.Create(37, 23, 4);
  for (int32_t y = 0; y < 23; ++y)
    for (int32_t x = 0; x < 37 * 4; ++x)
      picture.GetWritableRow(y)[x] = static_cast<uint8_t>(x * 7 + y * 13);
  for (int32_t zoom : {25, 50, 75, 100, 150, 200, 300, 400}) {
    VIEW_LAYOUT layout;
    layout.PictureWidth = 37;
    layout.PictureHeight = 23;
    layout.Zoom = zoom;
    // A 500 pixel client centres the smaller zoomed pictures, so the area's left edge moves with
    // the zoom, while the zero client height keeps the top at the margin.
    layout.ClientWidth = 500;
    const CONTENT_RECT whole = app::GetPictureArea(layout);
    Composed composed(layout, picture, app::ViewMatCheck, whole);
    const app::Image &full = composed.Buffer;
    const CONTENT_RECT parts[] = {
        {whole.Left + 1, whole.Top + 1, whole.Left + 2, whole.Top + 2},
        {whole.Left + 5, whole.Top + 3, whole.Right, whole.Bottom - 1},
        {whole.Right - 7, whole.Top, whole.Right, whole.Bottom},
    };
    for (const CONTENT_RECT &part : parts) {
      // Small zooms give a small picture area, so a part cut from it can come out empty; such
      // parts are skipped.
      if (part.IsEmpty())
        continue;
      Composed pieceComposed(layout, picture, app::ViewMatCheck, part);
      const app::Image &piece = pieceComposed.Buffer;
      for (int32_t y = part.Top; y < part.Bottom; ++y)
        for (int32_t x = part.Left; x < part.Right; ++x)
          ASSERT_EQ(Pixel(full, x - whole.Left, y - whole.Top),
                    Pixel(piece, x - part.Left, y - part.Top))
              << zoom << " at content " << x << "," << y;
    }
  }
}

TEST(ViewCompose, RowPaddingIsZeroAndBadAreasAreRefused) {
  Fixture f;
  const VIEW_LAYOUT layout = f.Layout(100);
  const CONTENT_RECT area = app::GetPictureArea(layout);
  app::Image buffer;
  buffer.Create(3, 2, 3); // 9 bytes a row, 3 of padding
  std::memset(buffer.GetWritableBits(), 0xEE, static_cast<size_t>(buffer.GetByteSize()));
  // The three-pixel area matches the buffer, and the 3 bytes past the 9 used in each 12-byte row
  // must come out zero, not left at 0xEE.
  app::ComposeArea(layout, f.Picture, 0, {area.Left, area.Top, area.Left + 3, area.Top + 2},
                   buffer);
  for (int32_t y = 0; y < 2; ++y)
    for (int32_t k = 9; k < 12; ++k)
      EXPECT_EQ(0, buffer.GetRow(y)[k]);
  // Refused because the area starts one column left of the picture area, though its width matches
  // the buffer.
  EXPECT_THROW(app::ComposeArea(layout, f.Picture, 0,
                                {area.Left - 1, area.Top, area.Left + 2, area.Top + 2}, buffer),
               std::invalid_argument);
  // Refused because the area is four pixels wide while the buffer holds three.
  EXPECT_THROW(app::ComposeArea(layout, f.Picture, 0,
                                {area.Left, area.Top, area.Left + 4, area.Top + 2}, buffer),
               std::invalid_argument);
}

TEST(ViewLayout, ChangedPictureRectCoversExactlyTheScreenPixelsShowingIt) {
  VIEW_LAYOUT layout;
  layout.PictureWidth = 41;
  layout.PictureHeight = 19;
  for (int32_t zoom : {25, 50, 75, 100, 150, 200, 300, 400}) {
    layout.Zoom = zoom;
    const CONTENT_RECT whole = app::GetPictureArea(layout);
    // The step for this zoom is passed to ShownPixel, so the brute force below finds, for each
    // content pixel, the picture pixel shown there.
    const int32_t step = app::ZoomStep(zoom);
    const app::PICTURE_RECT rects[] = {
        {0, 0, 41, 19}, {3, 2, 4, 3},   {10, 5, 27, 18}, {40, 18, 41, 19},
        {-5, -5, 2, 2}, {39, 0, 60, 5}, {5, 5, 5, 9},
    };
    // Rects such as (-5, -5, 2, 2) and (39, 0, 60, 5) reach past the picture, so only their shown
    // parts can be covered.
    for (const app::PICTURE_RECT &rect : rects) {
      const CONTENT_RECT got = app::PictureRectToContent(layout, rect);
      // Brute force along each axis: the content pixels whose shown pixel lies in the rect.
      auto expect = [&](int32_t from, int32_t to, int32_t lo, int32_t hi, int32_t extent,
                        int32_t gotFrom, int32_t gotTo) {
        // first starts past the end and last before the start, so a rect touching no shown pixel
        // leaves first >= last and expects an empty result.
        int32_t first = to, last = from;
        for (int32_t c = from; c < to; ++c) {
          const int32_t p = app::ShownPixel(c - from, step, extent);
          if (p >= lo && p < hi) {
            first = std::min(first, c);
            last = c + 1;
          }
        }
        if (first < last) {
          EXPECT_EQ(first, gotFrom) << zoom;
          EXPECT_EQ(last, gotTo) << zoom;
        } else {
          EXPECT_GE(gotFrom, gotTo) << zoom;
        }
      };
      // A zero-width rect such as (5, 5, 5, 9) that maps to nothing is skipped, since its rows
      // alone would still find shown pixels.
      if (!got.IsEmpty() || rect.Left < rect.Right) {
        expect(whole.Left, whole.Right, rect.Left, rect.Right, 41, got.Left, got.Right);
        expect(whole.Top, whole.Bottom, rect.Top, rect.Bottom, 19, got.Top, got.Bottom);
      }
    }
  }
}

TEST(ViewCompose, BaselineInstructionsComposeTheSameBytes) {
  app::Image picture;
  picture.Create(83, 29, 4);
  for (int32_t y = 0; y < 29; ++y)
    for (int32_t x = 0; x < 83; ++x) {
      uint8_t *p = picture.GetWritableRow(y) + 4 * x;
      p[0] = static_cast<uint8_t>(x * 3);
      p[1] = static_cast<uint8_t>(y * 9);
      p[2] = static_cast<uint8_t>(x ^ y);
      // Runs of opaque, transparent and partial alphas of every length up to a group and more.
      p[3] = static_cast<uint8_t>((x / (1 + y % 7)) % 3 == 0 ? 255 : (x / 5) % 2 == 0 ? 0 : x + y);
    }
  for (int32_t zoom : {75, 100, 300}) {
    VIEW_LAYOUT layout;
    layout.PictureWidth = 83;
    layout.PictureHeight = 29;
    layout.Zoom = zoom;
    const CONTENT_RECT whole = app::GetPictureArea(layout);
    // The area starts one column inside the picture area, so composition begins part way into it.
    const CONTENT_RECT area = {whole.Left + 1, whole.Top, whole.Right, whole.Bottom};
    Composed best(layout, picture, app::ViewMatCheck, area);
    // UseBaselineCompose changes how every later compose runs, so it is switched off again
    // straight away to keep the tests after this one on the default path.
    app::UseBaselineCompose(true);
    Composed baseline(layout, picture, app::ViewMatCheck, area);
    app::UseBaselineCompose(false);
    // Compares the whole buffers, row padding included.
    EXPECT_EQ(0, std::memcmp(best.Buffer.GetBits(), baseline.Buffer.GetBits(),
                             static_cast<size_t>(best.Buffer.GetByteSize())))
        << zoom;
  }
}

} // namespace

namespace {

// Zooming about the pointer: the picture pixel under it before is under it after, give or take
// one pixel at the new zoom, whatever the scroll, the zoom step and the centring.
TEST(ViewLayout, ZoomAboutThePointerKeepsThePictureUnderIt) {
  // Cases include shrinking zooms, large scrolls, a pointer at the client's corner and a 2000
  // pixel client large enough to centre the picture.
  struct Case {
    int32_t From, To;
    app::CONTENT_POINT Scroll, Pointer;
    int32_t Client; // square client extent
  } cases[] = {
      {100, 150, {0, 0}, {330, 240}, 700},     {150, 100, {150, 200}, {330, 240}, 700},
      {100, 400, {500, 300}, {10, 600}, 700},  {25, 50, {0, 0}, {350, 300}, 700},
      {300, 200, {2000, 1000}, {699, 0}, 700}, {75, 100, {0, 0}, {100, 100}, 2000},
  };
  for (const Case &c : cases) {
    app::VIEW_LAYOUT before;
    before.PictureWidth = 1600;
    before.PictureHeight = 1200;
    before.ClientWidth = before.ClientHeight = c.Client;
    before.Zoom = c.From;
    app::VIEW_LAYOUT after = before;
    after.Zoom = c.To;
    // The scroll returned is for the new zoom; the content point under the pointer is pointer plus
    // scroll, both before and after.
    const app::CONTENT_POINT scroll = app::ScrollToKeepPoint(before, c.Scroll, after, c.Pointer);
    const app::CONTENT_POINT was =
        app::ContentToPicture(before, c.Pointer.X + c.Scroll.X, c.Pointer.Y + c.Scroll.Y);
    const app::CONTENT_POINT now =
        app::ContentToPicture(after, c.Pointer.X + scroll.X, c.Pointer.Y + scroll.Y);
    EXPECT_LE(std::abs(was.X - now.X), 1) << c.From << " to " << c.To;
    EXPECT_LE(std::abs(was.Y - now.Y), 1) << c.From << " to " << c.To;
  }
  // The brush outline's diameter follows the zoom.
  EXPECT_EQ(10, app::BrushOnScreen(10, 100));
  EXPECT_EQ(30, app::BrushOnScreen(10, 300));
  // At 25 %, 10 * 25 / 100 = 2.5 truncates to 2.
  EXPECT_EQ(2, app::BrushOnScreen(10, 25));
}

} // namespace
