/*
 * Maps raw pressure linearly onto 0..1: raw 300 on axis 0..1023 gives about 0.29.
 */
#include "ui/PenInput.h"

namespace app {

double PacketPressure(int64_t raw, int32_t low, int32_t high, uint32_t buttons) {
  if (buttons == 0 || high <= low)
    return 1;
  if (raw <= low)
    return 0;
  if (raw >= high)
    return 1;
  return static_cast<double>(raw - low) / (static_cast<double>(high) - low);
}

} // namespace app
