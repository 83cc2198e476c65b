// Seedable pseudo-random generators: uniform integers 0 to RandomMax.
//
// Every random decision of the engine and the tools draws from the generator of the engine it
// paints into, so that a stroke replays identically from the same seed in tests, benchmarks and
// both builds (the generator does not depend on the run-time library's rand), and two engines
// never disturb each other's sequence.
#pragma once

#include <cstdint>

namespace app {

enum { RandomMax = 32767 };

// One sequence. A four-byte value, held inline by its owner (the engine draws from it for
// every particle), so it keeps its state itself rather than in a member record.
class RandomGenerator {
public:
  // Starts the sequence as if seeded with the seed (1 unless given).
  explicit RandomGenerator(uint32_t seed = 1) : State(seed) {}
  void Seed(uint32_t seed) { State = seed; }
  // The next value of the sequence, 0 to RandomMax.
  int32_t Next() {
    // A linear congruential step; the high bits of the state are the better ones.
    State = State * 214013u + 2531011u;
    return static_cast<int32_t>((State >> 16) & 0x7fffu);
  }

private:
  uint32_t State;
};

} // namespace app
