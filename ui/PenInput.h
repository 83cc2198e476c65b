// The pressure a tablet reports, brought to the 0..1 the tools take.
#pragma once

#include <cstdint>

namespace app {

// A packet's normal pressure `raw` on the device's axis `low`..`high`, as 0..1: a reading
// outside the axis is brought to its nearer end. A packet with no button down (the pen above
// the tablet, or the mouse in use) and an axis without range give full pressure, 1, which
// changes nothing.
double PacketPressure(int64_t raw, int32_t low, int32_t high, uint32_t buttons);

} // namespace app
