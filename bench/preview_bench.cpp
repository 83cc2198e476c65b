// The preview strip of each preset spray: the time to paint it whole (median of repeated runs),
// and the slowest preset's median, named in the label. The strip is painted while the painter
// waits for it, so every preset must stay well under a frame's worth of waiting.
#include "engine/ColorStyle.h"
#include "foundation/Image.h"
#include "ui/SprayCatalog.h"
#include "ui/SprayPreview.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

namespace {

const int Repeats = 9;

std::vector<app::CATALOG_ENTRY> Presets() {
  app::SprayCatalog catalog;
  std::vector<app::CATALOG_ENTRY> entries;
  if (!catalog.Read(BRUSHMOTE_PRESET_CATALOG)) {
    std::fprintf(stderr, "%s: cannot be opened\n", BRUSHMOTE_PRESET_CATALOG);
    return entries;
  }
  for (int32_t i = 0; i < catalog.GetCount(); ++i)
    entries.push_back(catalog.GetEntry(i));
  return entries;
}

void BM_Preview(benchmark::State &state, const app::CATALOG_ENTRY &entry) {
  const app::COLORSTYLE color = app::DefaultColorStyle();
  app::Image strip;
  int64_t turns = 0;
  for (auto _ : state) {
    turns = app::PaintPreview(entry.Style, color, strip).Turns;
    benchmark::DoNotOptimize(strip.GetRow(0));
  }
  state.counters["turns"] = static_cast<double>(turns);
}

double MedianMilliseconds(const app::CATALOG_ENTRY &entry) {
  const app::COLORSTYLE color = app::DefaultColorStyle();
  app::Image strip;
  std::vector<double> times;
  for (int i = 0; i < Repeats; ++i) {
    const auto start = std::chrono::steady_clock::now();
    app::PaintPreview(entry.Style, color, strip);
    times.push_back(
        std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start)
            .count());
  }
  std::nth_element(times.begin(), times.begin() + Repeats / 2, times.end());
  return times[Repeats / 2];
}

// Every preset's median once; the label names the slowest.
void BM_PreviewSlowestPreset(benchmark::State &state) {
  const std::vector<app::CATALOG_ENTRY> presets = Presets();
  std::string slowest;
  double slowestMs = 0;
  for (auto _ : state) {
    for (const app::CATALOG_ENTRY &entry : presets) {
      const double ms = MedianMilliseconds(entry);
      if (ms > slowestMs) {
        slowestMs = ms;
        slowest = entry.Name;
      }
    }
  }
  state.counters["slowest_median_ms"] = slowestMs;
  state.counters["presets"] = static_cast<double>(presets.size());
  state.SetLabel(slowest);
}

// One benchmark per preset, registered before main runs.
const int Registered = [] {
  static const std::vector<app::CATALOG_ENTRY> presets = Presets();
  for (const app::CATALOG_ENTRY &entry : presets) {
    std::string name = "BM_Preview/" + entry.Name;
    std::replace(name.begin(), name.end(), ' ', '_');
    benchmark::RegisterBenchmark(name.c_str(), BM_Preview, entry)
        ->Unit(benchmark::kMillisecond)
        ->Repetitions(Repeats)
        ->ReportAggregatesOnly(true);
  }
  benchmark::RegisterBenchmark("BM_PreviewSlowestPreset", BM_PreviewSlowestPreset)
      ->Unit(benchmark::kMillisecond)
      ->Iterations(1);
  return 0;
}();

} // namespace
