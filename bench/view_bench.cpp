// Costs of showing the picture.
//
// - BM_ViewCompose/<zoom>: composing a 1920 x 1080 part of the view at that zoom (a painted
//   picture: runs of opaque, transparent and half-transparent pixels over the check mat).
// - BM_ViewComposeMemcpy: copying the same number of composed bytes with memcpy, the yardstick
//   (goal: 100 % within 4 times it, the scaled zooms within 6 times).
// - BM_ViewDisplayStep100/<side>: one display step of 100 living particles on a side x side
//   picture in a 1920 x 1080 view: the engine turn, the area it changed, and the compose of
//   that area alone (goal: 4096 at most 2 times 512).
#include "document/AppDoc.h"
#include "document/Session.h"
#include "engine/ColorStyle.h"
#include "engine/Core.h"
#include "engine/GeneralStyle.h"
#include "engine/SprayStyle.h"
#include "foundation/Image.h"
#include "foundation/Random.h"
#include "services/HostPicture.h"
#include "services/Options.h"
#include "ui/ViewLayout.h"

#include <benchmark/benchmark.h>

#include <cstring>
#include <vector>

namespace {

// The sequence this file's test data are drawn from.
app::RandomGenerator Dice;

enum { ViewWidth = 1920, ViewHeight = 1080 };

// A picture as painting leaves it: runs of 24 pixels that are opaque (most), transparent or
// partly transparent, in random colours.
void Paint(app::Image &picture) {
  Dice.Seed(5);
  for (int32_t y = 0; y < picture.GetHeight(); ++y) {
    uint8_t *row = picture.GetWritableRow(y);
    int32_t alpha = 255;
    for (int32_t x = 0; x < picture.GetWidth(); ++x) {
      if (x % 24 == 0) {
        const int32_t kind = Dice.Next() % 10;
        alpha = kind < 7 ? 255 : kind < 9 ? 0 : 1 + Dice.Next() % 254;
      }
      row[4 * x] = static_cast<uint8_t>(Dice.Next());
      row[4 * x + 1] = static_cast<uint8_t>(x + y);
      row[4 * x + 2] = static_cast<uint8_t>(x ^ y);
      row[4 * x + 3] = static_cast<uint8_t>(alpha);
    }
  }
}

void BM_ViewCompose(benchmark::State &state) {
  app::VIEW_LAYOUT layout;
  layout.Zoom = static_cast<int32_t>(state.range(0));
  // A picture that fills the view at this zoom; the view is scrolled into its middle.
  layout.PictureWidth = ViewWidth * 100 / layout.Zoom + 64;
  layout.PictureHeight = ViewHeight * 100 / layout.Zoom + 64;
  layout.ClientWidth = ViewWidth;
  layout.ClientHeight = ViewHeight;
  app::Image picture;
  picture.Create(layout.PictureWidth, layout.PictureHeight, 4);
  Paint(picture);
  const app::CONTENT_RECT whole = app::GetPictureArea(layout);
  const app::CONTENT_RECT area = {whole.Left + 13, whole.Top + 7, whole.Left + 13 + ViewWidth,
                                  whole.Top + 7 + ViewHeight};
  app::Image back;
  back.Create(ViewWidth, ViewHeight, 3);
  for (auto _ : state) {
    app::ComposeArea(layout, picture, app::ViewMatCheck, area, back);
    benchmark::DoNotOptimize(back.GetBits());
  }
  state.SetBytesProcessed(state.iterations() * back.GetByteSize());
}
BENCHMARK(BM_ViewCompose)->Arg(100)->Arg(200)->Arg(300)->Arg(75)->Unit(benchmark::kMillisecond);

void BM_ViewComposeMemcpy(benchmark::State &state) {
  app::Image from, to;
  from.Create(ViewWidth, ViewHeight, 3);
  to.Create(ViewWidth, ViewHeight, 3);
  std::memset(from.GetWritableBits(), 7, static_cast<size_t>(from.GetByteSize()));
  for (auto _ : state) {
    std::memcpy(to.GetWritableBits(), from.GetBits(), static_cast<size_t>(from.GetByteSize()));
    benchmark::DoNotOptimize(to.GetBits());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * to.GetByteSize());
}
BENCHMARK(BM_ViewComposeMemcpy)->Unit(benchmark::kMillisecond);

// A host picture of one colour, opaque, for the document to load.
int32_t HostSide = 0;
int32_t ReadColor(int32_t, int32_t, int32_t count, unsigned char *buffer, int32_t) {
  std::memset(buffer, 200, static_cast<size_t>(count) * 3);
  return 1;
}
int32_t ReadAlpha(int32_t, int32_t, int32_t count, unsigned char *buffer, int32_t, int32_t) {
  std::memset(buffer, 255, static_cast<size_t>(count));
  return 1;
}
int32_t Ignore(int32_t, int32_t, int32_t, unsigned char *, int32_t) { return 1; }
int32_t IgnoreAlpha(int32_t, int32_t, int32_t, unsigned char *, int32_t, int32_t) { return 1; }

void BM_ViewDisplayStep100(benchmark::State &state) {
  app::Session session;
  app::GENERALSTYLE general = app::DefaultGeneralStyle();
  general.Lively = 0; // the particles keep their places
  session.SetGeneral(general);
  Dice.Seed(1);

  HostSide = static_cast<int32_t>(state.range(0));
  const app::HostPictureInfo info{HostSide, HostSide, 24};
  const app::HostRowChannel source{&ReadColor, &ReadAlpha};
  const app::HostRowChannel destination{&Ignore, &IgnoreAlpha};
  app::AcceptHostRecords(&info, &destination, &source, nullptr);
  app::AppDoc document(session);
  document.OnCreateDocument();
  app::Core &engine = document.GetEngine();

  // 100 particles, 4 to a cell, in a block of 5 x 5 cells near the visible top-left corner.
  app::SPRAYSTYLE style = app::DefaultSprayStyle();
  style.Color = app::DefaultColorStyle();
  style.Life = 1 << 30;
  app::ToEngineUnits(style);
  const int32_t settings = engine.RegisterSettings(style);
  for (int32_t r = 10; r < 15; ++r)
    for (int32_t c = 10; c < 15; ++c)
      for (int32_t k = 0; k < 4; ++k) {
        app::PARTICLE p = {};
        p.FractionX = static_cast<uint16_t>(Dice.Next());
        p.FractionY = static_cast<uint16_t>(Dice.Next());
        p.SettingsIndex = settings;
        engine.InsertParticle(c, r, p);
      }

  app::VIEW_LAYOUT layout;
  layout.PictureWidth = HostSide;
  layout.PictureHeight = HostSide;
  layout.ClientWidth = ViewWidth;
  layout.ClientHeight = ViewHeight;
  const app::CONTENT_POINT scroll = {0, 0};
  app::Image back;
  document.TakeDisplayRect(); // the whole picture after loading
  int64_t composed = 0;
  for (auto _ : state) {
    document.Turn();
    const app::CONTENT_RECT area = app::GetChangedArea(layout, document.TakeDisplayRect(), scroll);
    if (!area.IsEmpty()) {
      back.Create(area.Right - area.Left, area.Bottom - area.Top, 3);
      app::ComposeArea(layout, document.GetPicture(), app::ViewMatCheck, area, back);
      composed += int64_t{area.Right - area.Left} * (area.Bottom - area.Top);
    }
    benchmark::DoNotOptimize(back.GetBits());
  }
  state.counters["particles"] = engine.GetParticleCount();
  state.counters["pixels_composed"] =
      static_cast<double>(composed) / static_cast<double>(state.iterations());
}
BENCHMARK(BM_ViewDisplayStep100)->Arg(512)->Arg(4096)->Unit(benchmark::kMicrosecond);

} // namespace
