// The input checks of the spray's detail dialogs, free of the window system: what the user
// typed is held against the ranges of the spray settings table and against the spray's own
// `Life` (a step or lag longer than a particle lives could never come round).
#pragma once

#include <cstdint>

namespace app {

// The outcome of a check: Message 0 when the values pass, otherwise the string-table entry to
// show, formatted with First (and Second where the text has two numbers).
struct DETAIL_VERDICT {
  uint32_t Message;
  double First;
  double Second;
};

// The sweep of the velocity: width, then rotation speed, each in the range of its row.
DETAIL_VERDICT CheckVelocityDetail(double width, double rotationSpeed);
// The spin step: at least the step row's lower end, at most `life`.
DETAIL_VERDICT CheckSpin(int32_t step, int32_t life);
// The split schedules, in this order: both steps within [lower end, life], the lag within
// [lower end, life], the generations at least their lower end.
DETAIL_VERDICT CheckSplit(int32_t step1, int32_t step2, int32_t lag, int32_t generations,
                          int32_t life);

} // namespace app
