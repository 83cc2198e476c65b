// Costs of a turn with symmetry: the particles move once and each dab is drawn at every image.
//
// - BM_SymmetryTurn/<images>: 1024 particles, 4 to a cell, in a block of 16 x 16 cells away
//   from the centre of a 1024 x 1024 picture (a stroke's worth), kept in place (Lively 0).
//   Images 1 is symmetry off, 2 the vertical mirror, 4 both mirrors, 8 radial 8 (turns by 45°,
//   six of them rounded to quarter pixels) and 16 radial 8 with mirror. The counter turns is
//   the turn rate, dabs the dabs drawn a second (particles times images).
// - BM_SymmetryDrawPass/<images>: the same scene's draw pass alone.
#include "engine/ColorStyle.h"
#include "engine/Core.h"
#include "engine/GeneralStyle.h"
#include "engine/SprayStyle.h"
#include "engine/SymmetryStyle.h"
#include "foundation/Image.h"
#include "foundation/Random.h"

#include <benchmark/benchmark.h>

namespace {

app::SYMMETRYSTYLE SymmetryOfImages(int64_t images) {
  app::SYMMETRYSTYLE style = app::DefaultSymmetryStyle();
  switch (images) {
  case 2:
    style.Mode = app::SymmetryVertical;
    break;
  case 4:
    style.Mode = app::SymmetryBoth;
    break;
  case 8:
  case 16:
    style.Mode = app::SymmetryRadial;
    style.Copies = 8;
    style.Mirror = images == 16;
    break;
  default:
    break;
  }
  return style;
}

struct Scene {
  app::Image Picture;
  app::Core Engine;
  app::GENERALSTYLE General = app::DefaultGeneralStyle();

  explicit Scene(int64_t images) {
    const int32_t side = 1024;
    General.Lively = 0;
    Picture.Create(side, side, 4);
    Picture.Clear();
    Engine.SetPictureSize(side, side);
    Engine.SetSymmetry(SymmetryOfImages(images));
    app::SPRAYSTYLE style = app::DefaultSprayStyle();
    style.Color = app::DefaultColorStyle();
    style.Life = 1 << 30;
    app::ToEngineUnits(style);
    const int32_t index = Engine.RegisterSettings(style);
    app::RandomGenerator dice(1);
    for (int32_t r = 8; r < 24; ++r)
      for (int32_t c = 40; c < 56; ++c)
        for (int32_t k = 0; k < 4; ++k) {
          app::PARTICLE p = {};
          p.FractionX = static_cast<uint16_t>(dice.Next());
          p.FractionY = static_cast<uint16_t>(dice.Next());
          p.SettingsIndex = index;
          Engine.InsertParticle(c, r, p);
        }
  }
};

template <typename Step> void Measure(benchmark::State &state, Step step) {
  Scene scene(state.range(0));
  int64_t turns = 0;
  for (auto _ : state) {
    step(scene);
    ++turns;
  }
  state.counters["turns"] =
      benchmark::Counter(static_cast<double>(turns), benchmark::Counter::kIsRate);
  state.counters["dabs"] = benchmark::Counter(
      static_cast<double>(turns * scene.Engine.GetParticleCount() * state.range(0)),
      benchmark::Counter::kIsRate);
  state.counters["particles"] = scene.Engine.GetParticleCount();
}

void BM_SymmetryTurn(benchmark::State &state) {
  Measure(state, [](Scene &scene) { scene.Engine.Turn(scene.Picture, scene.General); });
}
BENCHMARK(BM_SymmetryTurn)->Arg(1)->Arg(2)->Arg(4)->Arg(8)->Arg(16)->Unit(benchmark::kMicrosecond);

void BM_SymmetryDrawPass(benchmark::State &state) {
  Measure(state, [](Scene &scene) { scene.Engine.Draw(scene.Picture); });
}
BENCHMARK(BM_SymmetryDrawPass)->Arg(1)->Arg(8)->Unit(benchmark::kMicrosecond);

} // namespace
