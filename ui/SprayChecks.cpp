/*
 * Checks the values typed in the spray's detail dialogs one at a time and returns the first that
 * fails, with its message and bounds, or Passed when all pass. Width and rotation speed are held
 * to both ends of their SprayFields rows, while steps and lags take only the row's lower end and
 * are capped by the caller's life.
 */
#include "ui/SprayChecks.h"

#include "engine/SprayStyle.h"
#include "resources/ids.h"

namespace app {

namespace {

const DETAIL_VERDICT Passed = {0, 0, 0};

double Lower(int32_t row) { return SprayFields[row].RangeLower; }
double Upper(int32_t row) { return SprayFields[row].RangeUpper; }

// Written as "not within" so that a value that is no number fails too.
bool Within(double value, double lower, double upper) { return value >= lower && value <= upper; }

} // namespace

// Width is checked first, so when both values are out of range only the width message comes back.
DETAIL_VERDICT CheckVelocityDetail(double width, double rotationSpeed) {
  if (!Within(width, Lower(SprayVelocityWidth), Upper(SprayVelocityWidth))) {
    return {IDS_WIDTH_RANGE, Lower(SprayVelocityWidth), Upper(SprayVelocityWidth)};
  }
  if (!Within(rotationSpeed, Lower(SprayVelocityRotationSpeed),
              Upper(SprayVelocityRotationSpeed))) {
    return {IDS_ROTATION_SPEED_RANGE, Lower(SprayVelocityRotationSpeed),
            Upper(SprayVelocityRotationSpeed)};
  }
  return Passed;
}

DETAIL_VERDICT CheckSpin(int32_t step, int32_t life) {
  // When life is below the row's lower end, no step can pass. Second is 0 because only the lower
  // end is reported.
  if (!Within(step, Lower(SpraySpinStep), life)) {
    return {IDS_SPIN_STEP_RANGE, Lower(SpraySpinStep), 0};
  }
  return Passed;
}

DETAIL_VERDICT CheckSplit(int32_t step1, int32_t step2, int32_t lag, int32_t generations,
                          int32_t life) {
  if (!Within(step1, Lower(SpraySplitStep1), life)) {
    return {IDS_SPLIT_STEP_RANGE, Lower(SpraySplitStep1), 0};
  }
  if (!Within(step2, Lower(SpraySplitStep2), life)) {
    return {IDS_SPLIT_STEP_RANGE, Lower(SpraySplitStep2), 0};
  }
  if (!Within(lag, Lower(SpraySplitLag), life)) {
    return {IDS_SPLIT_LAG_RANGE, Lower(SpraySplitLag), 0};
  }
  // Generations have no upper bound here, only the row's lower end.
  if (generations < Lower(SpraySplitGenerations)) {
    return {IDS_GENERATIONS_TOO_LOW, Lower(SpraySplitGenerations), 0};
  }
  return Passed;
}

} // namespace app
