/*
 * Binds an edited limit to the dialog's edit box and accepts it only when CheckSliderLimit lets it
 * through. ResultLimit moves only on acceptance, so it keeps the initial value or the last
 * accepted one.
 */
#include "ui/win32/LimitDialog.h"

#include "framework/win32/ErrorReport.h"
#include "framework/win32/UpdateControl.h"
#include "ui/ControlMath.h"

namespace app {

struct LimitDialogMember {
  double EditedLimit = 0.0;
  // Starts at the initial value and changes only in Validate.
  double ResultLimit = 0.0;
  double Minimum = 0.0;
  // 0 by default, which the header describes as no maximum.
  double Maximum = 0.0;
};

LimitDialog::LimitDialog(int32_t templateId)
    : Dialog(templateId), Member(std::make_unique<LimitDialogMember>()) {}

LimitDialog::~LimitDialog() = default;

void LimitDialog::Initialize(double value, double minimum) {
  Member->EditedLimit = value;
  Member->ResultLimit = value;
  Member->Minimum = minimum;
}

void LimitDialog::SetMaximum(double maximum) { Member->Maximum = maximum; }

void LimitDialog::DoDataExchange(UpdateControl &exchange) {
  exchange.ExchangeEditDouble(IDC_LIMIT, Member->EditedLimit);
}

bool LimitDialog::Validate() {
  switch (CheckSliderLimit(Member->EditedLimit, Member->Minimum, Member->Maximum)) {
  case LimitTooLow:
    ShowErrorMessage(GetHandle(), IDS_LIMIT_TOO_LOW, Member->Minimum);
    return false;
  case LimitTooHigh:
    ShowErrorMessage(GetHandle(), IDS_LIMIT_TOO_HIGH, Member->Maximum);
    return false;
  default:
    // Any verdict other than too low or too high accepts the limit.
    Member->ResultLimit = Member->EditedLimit;
    return true;
  }
}

double LimitDialog::GetResult() const { return Member->ResultLimit; }

double LimitDialog::GetEditedLimit() const { return Member->EditedLimit; }

} // namespace app
