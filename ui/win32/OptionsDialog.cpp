/*
 * Edits working copies of three option values and stores them in the session on OK or Apply.
 * OnInitDialog takes the copies and clears Changed. Any notification from the three edit boxes
 * sets Changed and enables Apply. Validate checks each copy against its lower bound through the
 * Bounds table, then writes all three into a fresh copy of the options and stores it.
 */
#include "ui/win32/OptionsDialog.h"

#include "document/Session.h"
#include "framework/win32/ErrorReport.h"
#include "framework/win32/UpdateControl.h"
#include "framework/win32/Window.h"
#include "resources/ids.h"
#include "services/Options.h"

namespace app {

struct OptionsDialogMember {
  explicit OptionsDialogMember(app::Session &session) : Session(session) {}

  app::Session &Session;
  int32_t TurnInterval = 0;
  int32_t DisplayingInterval = 0;
  int32_t HistoryMax = 0;
  // Set by any notification, so retyping the same value still counts as a change.
  bool Changed = false; // an edit box has reported anything since the dialog began
};

namespace {

// One lower bound of the dialog: the field, the least value and the message that refuses less.
struct BOUND {
  // A pointer to member, so one loop can read each working value.
  int32_t OptionsDialogMember::*Field;
  int32_t Least;
  uint32_t MessageId;
  int32_t ControlId;
};

// Checked in this order; the first value below its bound is reported and its box focused, and the
// rest are not checked.
const BOUND Bounds[] = {
    {&OptionsDialogMember::TurnInterval, 1, IDS_TURN_INTERVAL_TOO_LOW, IDC_TURN_INTERVAL},
    {&OptionsDialogMember::DisplayingInterval, 1, IDS_DISPLAYING_INTERVAL_TOO_LOW,
     IDC_DISPLAYING_INTERVAL},
    {&OptionsDialogMember::HistoryMax, 0, IDS_HISTORY_MAX_TOO_LOW, IDC_HISTORY_MAX},
};

} // namespace

OptionsDialog::OptionsDialog(Session &session)
    : Dialog(IDD_OPTIONS), Member(std::make_unique<OptionsDialogMember>(session)) {}

OptionsDialog::~OptionsDialog() = default;

void OptionsDialog::OnInitDialog() {
  const OPTIONS &options = Member->Session.Options();
  Member->TurnInterval = options.TurnInterval;
  Member->DisplayingInterval = options.DisplayingInterval;
  Member->HistoryMax = options.HistoryMax;
  Member->Changed = false;
}

void OptionsDialog::OnCommand(int32_t id, int32_t code, HWND control) {
  switch (id) {
  case IDC_TURN_INTERVAL:
  case IDC_DISPLAYING_INTERVAL:
  case IDC_HISTORY_MAX:
    Member->Changed = true;
    EnableItem(IDC_APPLY, true);
    return;
  default:
    return Dialog::OnCommand(id, code, control);
  }
}

void OptionsDialog::DoDataExchange(UpdateControl &exchange) {
  exchange.ExchangeEditInt(IDC_TURN_INTERVAL, Member->TurnInterval);
  exchange.ExchangeEditInt(IDC_DISPLAYING_INTERVAL, Member->DisplayingInterval);
  exchange.ExchangeEditInt(IDC_HISTORY_MAX, Member->HistoryMax);
  exchange.EnableControl(IDC_APPLY, Member->Changed);
}

bool OptionsDialog::Validate() {
  // Without any edit, OK passes and nothing is stored.
  if (!Member->Changed) {
    return true;
  }
  for (const BOUND &bound : Bounds) {
    // For example, a turn interval of 0 is refused against its least value of 1, while a history
    // size of 0 passes.
    if ((*Member).*bound.Field < bound.Least) {
      ShowErrorMessage(GetHandle(), bound.MessageId, static_cast<double>(bound.Least));
      SetFocus(GetItem(bound.ControlId));
      return false;
    }
  }
  // A fresh copy, so any other option fields keep their current values.
  OPTIONS options = Member->Session.Options();
  options.TurnInterval = Member->TurnInterval;
  options.DisplayingInterval = Member->DisplayingInterval;
  options.HistoryMax = Member->HistoryMax;
  Member->Session.SetOptions(options); // the windows hear of it through the session

  return true;
}

bool OptionsDialog::IsChanged() const { return Member->Changed; }

} // namespace app
