/*
 * Two modal dialogs that each edit one group of the spray style: the spin fields and the split
 * fields. Each one attaches its dials and sliders in OnInitDialog and takes a working copy of the
 * whole spray style, of which its DoDataExchange binds only its own fields. Validate reads the
 * session's current style again, checks the edited steps against that style's Life through
 * CheckSpin or CheckSplit, copies only its own fields in and stores the result with SetSpray. A
 * refusal shows the verdict's message and leaves the dialog open.
 */
#include "ui/win32/SpinSplitDialogs.h"

#include "document/Session.h"
#include "framework/win32/DC.h"
#include "framework/win32/ErrorReport.h"
#include "framework/win32/UpdateControl.h"
#include "ui/SprayChecks.h"
#include "ui/win32/AngleControl.h"
#include "ui/win32/VolumeControl.h"

#include <initializer_list>

namespace app {

namespace {

// A slider of the dialogs takes its ends and display from its field's row.
void SetUpSlider(VolumeControl &slider, HWND dialog, int32_t id, int32_t row) {
  slider.AttachDlgItem(dialog, id);
  // The slider's ends and display mode come from the field's row in SprayFields, so dialog and
  // table agree.
  slider.SetRange(SprayFields[row].RangeLower, SprayFields[row].RangeUpper);
  slider.SetDisplayMode(SprayFields[row].Display);
}

void SetUpDial(AngleControl &dial, HWND dialog, int32_t id) {
  dial.AttachDlgItem(dialog, id);
  // Signed display: the dial shows its angle with a sign.
  dial.SetSignedDisplay(true);
}

// The split modes: one branch, a fork of two, a branch to each side on two schedules.
enum : int32_t { SplitOneBranch = 0, SplitFork = 1, SplitBothSides = 2 };

// The values match the SplitMode enum above, and the list closes with a zero entry.
const RADIO_ITEM SplitModes[] = {
    {IDC_SPLIT_ONE_BRANCH, SplitOneBranch},
    {IDC_SPLIT_FORK, SplitFork},
    {IDC_SPLIT_BOTH_SIDES, SplitBothSides},
    {0, 0},
};

const BUTTON_BITMAP SplitBitmaps[] = {
    {IDC_SPLIT_ONE_BRANCH, IDB_SPLIT_ONE_BRANCH},
    {IDC_SPLIT_FORK, IDB_SPLIT_FORK},
    {IDC_SPLIT_BOTH_SIDES, IDB_SPLIT_BOTH_SIDES},
};
const int32_t SplitBitmapCount = static_cast<int32_t>(sizeof SplitBitmaps / sizeof SplitBitmaps[0]);

bool Refused(HWND dialog, const DETAIL_VERDICT &verdict) {
  // A zero message means the check passed; otherwise the message is shown with the verdict's two
  // numbers.
  if (verdict.Message == 0) {
    return false;
  }
  ShowErrorMessage(dialog, verdict.Message, verdict.First, verdict.Second);
  return true;
}

} // namespace

struct SpinDialogMember {
  explicit SpinDialogMember(app::Session &session) : Session(session) {}

  app::Session &Session;
  AngleControl AngleDial;
  VolumeControl WiggleSlider;
  SPRAYSTYLE Working{}; // the spin fields are the ones edited
};

SpinDialog::SpinDialog(Session &session)
    : Dialog(IDD_SPIN), Member(std::make_unique<SpinDialogMember>(session)) {}

SpinDialog::~SpinDialog() = default;

void SpinDialog::OnInitDialog() {
  SetUpDial(Member->AngleDial, GetHandle(), IDC_SPIN_ANGLE);
  SetUpSlider(Member->WiggleSlider, GetHandle(), IDC_SPIN_ANGLE_WIGGLE, SpraySpinAngleWiggle);
  // Only the spin fields of this copy are exchanged and copied back.
  Member->Working = Member->Session.Spray();
}

void SpinDialog::OnCommand(int32_t id, int32_t code, HWND control) {
  if (id == IDC_USE_SPIN && code == BN_CLICKED) { // the enabled states follow the check box
    // Reading the check box in and writing it back reruns the EnableControl calls in
    // DoDataExchange.
    UpdateData(false);
    UpdateData(true);
    return;
  }
  Dialog::OnCommand(id, code, control);
}

void SpinDialog::DoDataExchange(UpdateControl &exchange) {
  SPRAYSTYLE &spin = Member->Working;
  exchange.ExchangeCheck(IDC_USE_SPIN, spin.UseSpin);
  exchange.ExchangeEditInt(IDC_SPIN_STEP, spin.SpinStep);
  exchange.ExchangeAngle(IDC_SPIN_ANGLE, spin.SpinAngle);
  exchange.ExchangeSlider(IDC_SPIN_ANGLE_WIGGLE, spin.SpinAngleWiggle);
  // Spin off disables its three controls; the check box itself stays enabled.
  for (int32_t id : {IDC_SPIN_STEP, IDC_SPIN_ANGLE, IDC_SPIN_ANGLE_WIGGLE}) {
    exchange.EnableControl(id, spin.UseSpin);
  }
}

bool SpinDialog::Validate() {
  // A fresh copy, so spray fields changed elsewhere while the dialog was open are not overwritten
  // by the older working copy.
  SPRAYSTYLE style = Member->Session.Spray();
  const SPRAYSTYLE &spin = Member->Working;
  // The spin step is judged against the Life of the style being stored.
  if (Refused(GetHandle(), CheckSpin(spin.SpinStep, style.Life))) {
    return false;
  }
  // Only the four spin fields are taken over; the other spray fields keep the session's current
  // values.
  style.UseSpin = spin.UseSpin;
  style.SpinStep = spin.SpinStep;
  style.SpinAngle = spin.SpinAngle;
  style.SpinAngleWiggle = spin.SpinAngleWiggle;
  Member->Session.SetSpray(style);
  return true;
}

struct SplitDialogMember {
  explicit SplitDialogMember(app::Session &session) : Session(session) {}

  app::Session &Session;
  AngleControl Angle1Dial;
  AngleControl Angle2Dial;
  VolumeControl WiggleSlider;
  VolumeControl RateSlider;
  GdiObject Bitmaps[SplitBitmapCount];
  SPRAYSTYLE Working{}; // the split fields are the ones edited
};

SplitDialog::SplitDialog(Session &session)
    : Dialog(IDD_SPLIT), Member(std::make_unique<SplitDialogMember>(session)) {}

SplitDialog::~SplitDialog() = default;

void SplitDialog::OnInitDialog() {
  HWND self = GetHandle();
  SetButtonBitmaps(Member->Bitmaps, SplitBitmaps, SplitBitmapCount);
  SetUpDial(Member->Angle1Dial, self, IDC_SPLIT_ANGLE1);
  SetUpDial(Member->Angle2Dial, self, IDC_SPLIT_ANGLE2);
  SetUpSlider(Member->WiggleSlider, self, IDC_SPLIT_ANGLE_WIGGLE, SpraySplitAngleWiggle);
  SetUpSlider(Member->RateSlider, self, IDC_SPLIT_RATE, SpraySplitRate);
  Member->Working = Member->Session.Spray();
}

void SplitDialog::OnCommand(int32_t id, int32_t code, HWND control) {
  switch (id) {
  case IDC_USE_SPLIT: // the enabled states follow the check box and the mode
  case IDC_SPLIT_ONE_BRANCH:
  case IDC_SPLIT_FORK:
  case IDC_SPLIT_BOTH_SIDES:
    if (code == BN_CLICKED) {
      // A mode button or the check box changes which controls are enabled, so the data goes out
      // and back in again.
      UpdateData(false);
      UpdateData(true);
    }
    return;
  default:
    return Dialog::OnCommand(id, code, control);
  }
}

void SplitDialog::DoDataExchange(UpdateControl &exchange) {
  SPRAYSTYLE &split = Member->Working;
  exchange.ExchangeCheck(IDC_USE_SPLIT, split.UseSplit);
  exchange.ExchangeRadio(SplitModes, split.SplitMode);
  exchange.ExchangeEditInt(IDC_SPLIT_STEP1, split.SplitStep1);
  exchange.ExchangeEditInt(IDC_SPLIT_STEP2, split.SplitStep2);
  exchange.ExchangeAngle(IDC_SPLIT_ANGLE1, split.SplitAngle1);
  exchange.ExchangeAngle(IDC_SPLIT_ANGLE2, split.SplitAngle2);
  exchange.ExchangeSlider(IDC_SPLIT_ANGLE_WIGGLE, split.SplitAngleWiggle);
  exchange.ExchangeEditInt(IDC_SPLIT_LAG, split.SplitLag);
  exchange.ExchangeEditInt(IDC_SPLIT_GENERATIONS, split.SplitGenerations);
  exchange.ExchangeSlider(IDC_SPLIT_RATE, split.SplitRate);
  const bool on = split.UseSplit;
  // These controls follow the check box alone.
  for (int32_t id :
       {IDC_SPLIT_ONE_BRANCH, IDC_SPLIT_FORK, IDC_SPLIT_BOTH_SIDES, IDC_SPLIT_STEP1,
        IDC_SPLIT_ANGLE1, IDC_SPLIT_GENERATIONS, IDC_SPLIT_ANGLE_WIGGLE, IDC_SPLIT_RATE}) {
    exchange.EnableControl(id, on);
  }
  // The second step and the lag are used only in both-sides mode.
  exchange.EnableControl(IDC_SPLIT_STEP2, on && split.SplitMode == SplitBothSides);
  exchange.EnableControl(IDC_SPLIT_LAG, on && split.SplitMode == SplitBothSides);
  // The second angle is used by the fork and by both-sides mode.
  exchange.EnableControl(IDC_SPLIT_ANGLE2, on && split.SplitMode != SplitOneBranch);
}

bool SplitDialog::Validate() {
  SPRAYSTYLE style = Member->Session.Spray();
  const SPRAYSTYLE &split = Member->Working;
  // The steps, lag and generations are judged together against the current style's Life; the
  // angles and rate are not checked here.
  if (Refused(GetHandle(), CheckSplit(split.SplitStep1, split.SplitStep2, split.SplitLag,
                                      split.SplitGenerations, style.Life))) {
    return false;
  }
  // Only the split fields are taken over; the other spray fields keep the session's current
  // values.
  style.UseSplit = split.UseSplit;
  style.SplitMode = split.SplitMode;
  style.SplitStep1 = split.SplitStep1;
  style.SplitStep2 = split.SplitStep2;
  style.SplitAngle1 = split.SplitAngle1;
  style.SplitAngle2 = split.SplitAngle2;
  style.SplitAngleWiggle = split.SplitAngleWiggle;
  style.SplitLag = split.SplitLag;
  style.SplitGenerations = split.SplitGenerations;
  style.SplitRate = split.SplitRate;
  Member->Session.SetSpray(style);
  return true;
}

} // namespace app
