#include "document/Session.h"
#include "engine/ColorStyle.h"
#include "engine/SprayStyle.h"
#include "foundation/Image.h"
#include "ui/SprayPreview.h"
#include "ui/StrokeScript.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

size_t FieldSize(const app::FIELD &f) {
  switch (f.Type) {
  case app::FieldPoint:
    return 16;
  case app::FieldDouble:
    return 8;
  case app::FieldInt:
    return 4;
  case app::FieldByte:
    return 1;
  case app::FieldBool:
    return sizeof(bool);
  }
  return 0;
}

// A spray far from the defaults, with values that need every digit to read back.
app::SPRAYSTYLE OddSpray() {
  app::SPRAYSTYLE s = app::DefaultSprayStyle();
  s.Count = 7;
  s.Size = 9;
  s.Life = 33;
  s.Velocity = {1.0 / 3.0, -2.718281828459045};
  s.VelocityWidth = 77.7;
  s.Repulsion = 0.1;
  s.Viscosity = 0.65;
  s.UseSpin = true;
  s.SpinAngle = 0.30000000000000004;
  s.UseSplit = true;
  s.SplitGenerations = 3;
  s.SplitRate = 0.45;
  return s;
}

app::COLORSTYLE OddColor() {
  app::COLORSTYLE c = app::DefaultColorStyle();
  c.Colors[0] = 0x80123456u;
  c.Colors[1] = 0xff00ff00u;
  c.Coloring = app::ColoringCycle;
  c.useFore = false;
  c.CycleLength = 11;
  return c;
}

bool SameStrip(const app::Image &a, const app::Image &b) {
  if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight())
    return false;
  for (int32_t y = 0; y < a.GetHeight(); ++y) {
    if (std::memcmp(a.GetRow(y), b.GetRow(y), static_cast<size_t>(a.GetWidth()) * 4) != 0)
      return false;
  }
  return true;
}

} // namespace

// The settings lines make exactly the given records the current tool's, every field to the
// last bit, so the strip shows these settings and no rounded neighbour of them.
TEST(SprayPreview, SettingsLinesReadBackToTheSameRecords) {
  const app::SPRAYSTYLE spray = OddSpray();
  const app::COLORSTYLE color = OddColor();
  app::StrokeScript script;
  script.Parse(app::PreviewSettingsText(spray, color));
  app::Session session;
  app::Image picture;
  picture.Reset(4, 4, 4);
  script.Run(picture, session);
  for (const app::FIELD &f : app::SprayFields) {
    EXPECT_EQ(std::memcmp(reinterpret_cast<const char *>(&session.Spray(0)) + f.Offset,
                          reinterpret_cast<const char *>(&spray) + f.Offset, FieldSize(f)),
              0)
        << f.Name;
  }
  const app::COLORSTYLE &read = session.Color(0);
  EXPECT_EQ(read.Colors[0], color.Colors[0]);
  EXPECT_EQ(read.Colors[1], color.Colors[1]);
  EXPECT_EQ(read.Coloring, color.Coloring);
  EXPECT_EQ(read.useFore, color.useFore);
  EXPECT_EQ(read.CycleLength, color.CycleLength);
}

// The strip: the stroke's own canvas (its size and an opaque background where nothing was
// painted), painted the same every time, and a different mark for a changed setting.
TEST(SprayPreview, TheStripIsTheSameMarkEveryTimeAndFollowsTheSettings) {
  const app::COLORSTYLE color = app::DefaultColorStyle();
  app::SPRAYSTYLE spray = app::DefaultSprayStyle();
  app::Image first, again, fewer;
  const app::STROKE_RESULT result = app::PaintPreview(spray, color, first);
  EXPECT_GT(result.Particles, 0);
  ASSERT_EQ(first.GetWidth(), 200);
  ASSERT_EQ(first.GetHeight(), 56);
  const unsigned char *corner = first.GetRow(0);
  EXPECT_EQ(corner[3], 255);
  EXPECT_EQ(corner[0], corner[1]); // neutral grey
  EXPECT_EQ(corner[1], corner[2]);

  bool painted = false;
  for (int32_t y = 0; y < first.GetHeight() && !painted; ++y) {
    for (int32_t x = 0; x < first.GetWidth(); ++x)
      painted = painted || std::memcmp(first.GetRow(y) + 4 * x, corner, 4) != 0;
  }
  EXPECT_TRUE(painted);

  app::PaintPreview(spray, color, again);
  EXPECT_TRUE(SameStrip(first, again));
  spray.Count -= 1;
  app::PaintPreview(spray, color, fewer);
  EXPECT_FALSE(SameStrip(first, fewer));
}

// The preview stroke brings its canvas after the settings lines; written alone it still reads.
TEST(SprayPreview, ThePreviewStrokeReadsAloneAndAfterSettings) {
  app::StrokeScript alone;
  alone.Parse(app::PreviewStrokeText());
  EXPECT_TRUE(alone.HasCanvas());
  app::StrokeScript whole;
  whole.Parse(app::PreviewScriptText(OddSpray(), OddColor()));
  EXPECT_TRUE(whole.HasCanvas());
  // What the writer makes of it reads back and paints the same strip.
  app::StrokeScript written;
  written.Parse(whole.Write());
  app::Image a, b;
  whole.Run(a);
  written.Run(b);
  EXPECT_TRUE(SameStrip(a, b));
}

// Played a slice of turns at a time, a script paints what it paints in one go, whatever the
// slices; and a strip painted between the slices of a picture's stroke leaves that stroke's
// pixels as they were.
TEST(SprayPreview, SlicesPaintTheWholeStripAndLeaveOtherPaintingsAlone) {
  const app::SPRAYSTYLE spray = OddSpray();
  const app::COLORSTYLE color = OddColor();
  app::Image whole;
  const app::STROKE_RESULT played = app::PaintPreview(spray, color, whole);

  app::StrokeScript preview;
  preview.Parse(app::PreviewScriptText(spray, color));
  for (int32_t turns : {1, 7, 1000}) {
    app::Session session;
    app::Image sliced;
    app::StrokePlayer player(preview, sliced, session);
    int32_t slices = 1;
    while (!player.Play(turns))
      ++slices;
    EXPECT_TRUE(SameStrip(whole, sliced)) << turns << " turns a slice";
    EXPECT_EQ(player.GetResult().Turns, played.Turns);
    EXPECT_EQ(player.GetResult().Particles, played.Particles);
    EXPECT_EQ(slices, (played.Turns + turns - 1) / turns); // no slice goes unused
  }

  // A picture's stroke alone, and with a preview painted between its slices.
  app::StrokeScript stroke;
  stroke.Parse("canvas 120 80 #ffffffff\nseed 5\nspray Count 9\ndown 10 40\ndrag 110 40 12\n"
               "up\nsettle\n");
  app::Image alone, beside;
  stroke.Run(alone);
  app::Session session;
  app::StrokePlayer picture(stroke, beside, session);
  app::PreviewPainting painting;
  while (!picture.Play(3)) {
    painting.Start(spray, color);
    painting.Paint(25);
  }
  EXPECT_TRUE(SameStrip(alone, beside));
}

// A new start drops the strip being painted; only completed strips are shown.
TEST(SprayPreview, PaintingShowsOnlyCompletedStripsOfTheLatestSettings) {
  const app::COLORSTYLE color = app::DefaultColorStyle();
  app::SPRAYSTYLE first = app::DefaultSprayStyle(), second = OddSpray();
  app::PreviewPainting painting;
  EXPECT_TRUE(painting.Paint(10)); // nothing to paint
  EXPECT_EQ(painting.GetStrip().GetWidth(), 0);

  painting.Start(first, color);
  EXPECT_FALSE(painting.Paint(5));
  EXPECT_TRUE(painting.IsPainting());
  EXPECT_EQ(painting.GetStrip().GetWidth(), 0); // half a strip is never shown
  painting.Start(second, color);
  while (!painting.Paint(5)) {
  }
  EXPECT_FALSE(painting.IsPainting());
  EXPECT_EQ(painting.GetCompleted(), 1);
  app::Image expected;
  app::PaintPreview(second, color, expected);
  EXPECT_TRUE(SameStrip(painting.GetStrip(), expected));
}

// A thumbnail is the strip at half size, each pixel the rounded mean of four; it is painted once
// per settings and then found by them.
TEST(SprayPreview, ThumbnailsAreHalfStripsKeptByTheirSettings) {
  app::SPRAYSTYLE spray = OddSpray();
  app::Image strip;
  app::PaintPreview(spray, app::DefaultColorStyle(), strip);
  app::PreviewThumbnails thumbnails;
  EXPECT_EQ(thumbnails.Find(spray), nullptr);
  int32_t slices = 1;
  while (!thumbnails.Paint(spray, 5))
    ++slices;
  EXPECT_GT(slices, 1);
  const app::Image *thumbnail = thumbnails.Find(spray);
  ASSERT_NE(thumbnail, nullptr);
  ASSERT_EQ(thumbnail->GetWidth(), strip.GetWidth() / 2);
  ASSERT_EQ(thumbnail->GetHeight(), strip.GetHeight() / 2);
  for (int32_t y = 0; y < thumbnail->GetHeight(); ++y) {
    for (int32_t x = 0; x < thumbnail->GetWidth(); ++x) {
      for (int32_t k = 0; k < 4; ++k) {
        const int sum = strip.GetPixel(2 * x, 2 * y)[k] + strip.GetPixel(2 * x + 1, 2 * y)[k] +
                        strip.GetPixel(2 * x, 2 * y + 1)[k] +
                        strip.GetPixel(2 * x + 1, 2 * y + 1)[k];
        ASSERT_EQ(thumbnail->GetPixel(x, y)[k], (sum + 2) / 4) << x << "," << y;
      }
    }
  }
  EXPECT_TRUE(thumbnails.Paint(spray, 1)); // already there
  EXPECT_EQ(thumbnails.GetCount(), 1);
  spray.Count += 1; // other settings, another thumbnail
  EXPECT_EQ(thumbnails.Find(spray), nullptr);
}
