// "Slider Control Setting": the small modal dialog in which the user sets the upper limit of a
// panel's slider. The caller initialises it with the slider's current limit and the lowest
// limit it accepts, runs it, and takes GetResult as the new limit whatever the dialog ended
// with (after Cancel that is the initial limit, or the one a derived dialog's Apply accepted).
// The force and velocity detail dialogs derive from it and keep the same edit box.
#pragma once

#include "framework/win32/Dialog.h"

#include <memory>

namespace app {

struct LimitDialogMember;

class LimitDialog : public Dialog {
public:
  explicit LimitDialog(int32_t templateId = IDD_LIMIT);
  ~LimitDialog() override;

  // Before the run: the edit box and the result start with `value`; limits below `minimum`
  // are refused.
  void Initialize(double value, double minimum);
  // Limits above `maximum` are refused too (0, the default: no maximum). For sliders whose
  // field has an upper bound of its own, such as the particle count (SliderLimitMaximum).
  void SetMaximum(double maximum);

  // The edit box 1900 with the limit being edited ("%g"; text that is not a number reads 0).
  void DoDataExchange(UpdateControl &exchange) override;
  // Refuses a limit below the minimum (message 60115) or above the maximum (60127) with a
  // message owned by the dialog, which stays open; otherwise the limit becomes the result.
  // Derived dialogs call this first and stop when it fails.
  bool Validate() override;

  double GetResult() const;
  double GetEditedLimit() const;

private:
  std::unique_ptr<LimitDialogMember> Member;
};

} // namespace app
