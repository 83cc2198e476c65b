// Opening and closing a document on a big host picture, against a memcpy of the picture's
// bytes in the same run.
//
// BM_PictureMemcpy/<side>: one memcpy of side x side x 4 bytes between two buffers already in
// memory: the floor any whole-picture pass stands on.
// BM_PictureCopy/<side>: the same memcpy into a new block (allocated, written, freed): what a
// copy of the picture costs where its memory is written for the first time, as every new
// picture's is.
// BM_OpenPicture/<side>: a new document takes the host's picture (its rows served from memory,
// as an editor keeps them: 3-byte colour rows and an alpha plane) until it is ready to paint:
// picture, recorded state and engine.
// BM_ClosePicture/<side>: the document hands the picture back to the host's rows and goes away.
//
// Open and close also time both memcpys once an iteration, untimed by the benchmark itself, and
// give their own time as a multiple of each: x_memcpy and x_copy. resident_x is the memory the
// open left resident, as a multiple of the picture's 4-byte size (Linux only).
#include "document/AppDoc.h"
#include "document/Session.h"
#include "foundation/Image.h"
#include "services/HostPicture.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#if defined(__linux__)
#include <unistd.h>
#endif

namespace {

// The host's picture: colour rows (blue, green, red) and an alpha plane, filled with a pattern.
struct HostRows {
  int32_t Side = 0;
  std::vector<unsigned char> Color, Alpha;
};
HostRows Host;

void PrepareHost(int32_t side) {
  if (Host.Side == side)
    return;
  Host.Side = side;
  Host.Color.assign(size_t(side) * side * 3, 0);
  Host.Alpha.assign(size_t(side) * side, 0);
  for (size_t i = 0; i < Host.Color.size(); ++i)
    Host.Color[i] = static_cast<unsigned char>(i * 7 + i / 4099);
  for (size_t i = 0; i < Host.Alpha.size(); ++i)
    Host.Alpha[i] = static_cast<unsigned char>(255 - i % 13);
}

int32_t ReadColor(int32_t row, int32_t, int32_t count, unsigned char *buffer, int32_t) {
  std::memcpy(buffer, &Host.Color[size_t(row) * count * 3], size_t(count) * 3);
  return 1;
}
int32_t ReadAlpha(int32_t row, int32_t, int32_t count, unsigned char *buffer, int32_t, int32_t) {
  std::memcpy(buffer, &Host.Alpha[size_t(row) * count], size_t(count));
  return 1;
}
int32_t WriteColor(int32_t row, int32_t, int32_t count, unsigned char *buffer, int32_t) {
  std::memcpy(&Host.Color[size_t(row) * count * 3], buffer, size_t(count) * 3);
  return 1;
}
int32_t WriteAlpha(int32_t row, int32_t, int32_t count, unsigned char *buffer, int32_t, int32_t) {
  std::memcpy(&Host.Alpha[size_t(row) * count], buffer, size_t(count));
  return 1;
}

app::HostPictureInfo Info;
const app::HostRowChannel Source{&ReadColor, &ReadAlpha};
const app::HostRowChannel Destination{&WriteColor, &WriteAlpha};

void Accept(int32_t side) {
  PrepareHost(side);
  Info = {side, side, 24};
  app::AcceptHostRecords(&Info, &Destination, &Source, nullptr);
}

// Resident bytes of the process (0 where unknown).
int64_t ResidentBytes() {
#if defined(__linux__)
  long pages = 0, resident = 0;
  if (FILE *f = std::fopen("/proc/self/statm", "r")) {
    if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
      resident = 0;
    std::fclose(f);
  }
  return int64_t(resident) * sysconf(_SC_PAGESIZE);
#else
  return 0;
#endif
}

double PictureBytes(int32_t side) { return double(side) * side * 4; }

using Clock = std::chrono::steady_clock;

double Seconds(Clock::time_point from) {
  return std::chrono::duration<double>(Clock::now() - from).count();
}

// The two ways of copying the picture's bytes, each timed once.
struct Baselines {
  std::vector<unsigned char> From, To;
  double Memcpy = 0, Copy = 0;

  explicit Baselines(int32_t side) : From(size_t(PictureBytes(side)), 1), To(From.size(), 0) {}

  void Run() {
    auto start = Clock::now();
    std::memcpy(To.data(), From.data(), From.size());
    benchmark::ClobberMemory();
    Memcpy += Seconds(start);
    start = Clock::now();
    auto *fresh = static_cast<unsigned char *>(std::malloc(From.size()));
    std::memcpy(fresh, From.data(), From.size());
    benchmark::ClobberMemory();
    std::free(fresh);
    Copy += Seconds(start);
  }

  void Report(benchmark::State &state, double measured) const {
    state.counters["x_memcpy"] = measured / Memcpy;
    state.counters["x_copy"] = measured / Copy;
  }
};

void BM_PictureMemcpy(benchmark::State &state) {
  const auto side = static_cast<int32_t>(state.range(0));
  std::vector<unsigned char> from(size_t(PictureBytes(side)), 1), to(from.size(), 0);
  for (auto _ : state) {
    std::memcpy(to.data(), from.data(), from.size());
    benchmark::ClobberMemory();
  }
  state.SetBytesProcessed(state.iterations() * int64_t(from.size()));
}

void BM_PictureCopy(benchmark::State &state) {
  const auto side = static_cast<int32_t>(state.range(0));
  std::vector<unsigned char> from(size_t(PictureBytes(side)), 1);
  for (auto _ : state) {
    auto *to = static_cast<unsigned char *>(std::malloc(from.size()));
    std::memcpy(to, from.data(), from.size());
    benchmark::ClobberMemory();
    std::free(to);
  }
  state.SetBytesProcessed(state.iterations() * int64_t(from.size()));
}

void BM_OpenPicture(benchmark::State &state) {
  const auto side = static_cast<int32_t>(state.range(0));
  Accept(side);
  Baselines baselines(side);
  app::Session session;
  int64_t added = 0;
  double measured = 0;
  for (auto _ : state) {
    state.PauseTiming();
    baselines.Run();
    const int64_t before = ResidentBytes();
    state.ResumeTiming();
    const auto start = Clock::now();
    auto doc = std::make_unique<app::AppDoc>(session);
    doc->OnCreateDocument();
    benchmark::DoNotOptimize(doc->GetPicture().GetBits());
    measured += Seconds(start);
    state.PauseTiming();
    added = ResidentBytes() - before;
    doc.reset();
    state.ResumeTiming();
  }
  baselines.Report(state, measured);
  state.counters["resident_x"] = double(added) / PictureBytes(side);
  state.SetBytesProcessed(state.iterations() * int64_t(PictureBytes(side)));
}

void BM_ClosePicture(benchmark::State &state) {
  const auto side = static_cast<int32_t>(state.range(0));
  Accept(side);
  Baselines baselines(side);
  app::Session session;
  double measured = 0;
  for (auto _ : state) {
    state.PauseTiming();
    baselines.Run();
    auto doc = std::make_unique<app::AppDoc>(session);
    doc->OnCreateDocument();
    state.ResumeTiming();
    const auto start = Clock::now();
    doc->OnCloseDocument();
    doc.reset();
    measured += Seconds(start);
  }
  baselines.Report(state, measured);
  state.SetBytesProcessed(state.iterations() * int64_t(PictureBytes(side)));
}

// Each size's three benchmarks run together, so that they see the machine alike.
void Sizes(benchmark::internal::Benchmark *b) {
  b->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
}

} // namespace

BENCHMARK(BM_PictureMemcpy)->Arg(2048)->Apply(Sizes);
BENCHMARK(BM_PictureCopy)->Arg(2048)->Apply(Sizes);
BENCHMARK(BM_OpenPicture)->Arg(2048)->Apply(Sizes);
BENCHMARK(BM_ClosePicture)->Arg(2048)->Apply(Sizes);
BENCHMARK(BM_PictureMemcpy)->Arg(4096)->Apply(Sizes);
BENCHMARK(BM_PictureCopy)->Arg(4096)->Apply(Sizes);
BENCHMARK(BM_OpenPicture)->Arg(4096)->Apply(Sizes);
BENCHMARK(BM_ClosePicture)->Arg(4096)->Apply(Sizes);
BENCHMARK(BM_PictureMemcpy)->Arg(8000)->Apply(Sizes);
BENCHMARK(BM_PictureCopy)->Arg(8000)->Apply(Sizes);
BENCHMARK(BM_OpenPicture)->Arg(8000)->Apply(Sizes);
BENCHMARK(BM_ClosePicture)->Arg(8000)->Apply(Sizes);
