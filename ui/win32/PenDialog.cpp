/*
 * Edits a working copy of the pen settings: three switches, each with a floor box that is enabled
 * only while its switch is on. A timer set in OnInitDialog refreshes the pressure line every 100
 * ms until WM_DESTROY kills it. Validate checks each floor against the range of its row in
 * PenFields and stores the whole working copy only when all three pass.
 */
#include "ui/win32/PenDialog.h"

#include "document/Session.h"
#include "framework/win32/ErrorReport.h"
#include "framework/win32/UpdateControl.h"
#include "resources/ids.h"
#include "services/String.h"
#include "ui/win32/TabletPen.h"

namespace app {

namespace {

// The pressure line is read again this often while the dialog is open.
const UINT PressureTimer = 1;
const UINT PressureTimerMs = 100;

// Each switch with its floor.
struct PEN_ROW {
  int32_t SwitchId;
  int32_t FloorId;
  // Pointers to members let one loop exchange and check all three rows.
  bool PENSTYLE::*Use;
  int32_t PENSTYLE::*Floor;
  // The floor's row in PenFields, which gives the range Validate checks.
  int32_t FloorRow; // in PenFields
};

const PEN_ROW Rows[] = {
    {IDC_PEN_USE_COUNT, IDC_PEN_COUNT_FLOOR, &PENSTYLE::UseCount, &PENSTYLE::CountFloor,
     PenCountFloor},
    {IDC_PEN_USE_SIZE, IDC_PEN_SIZE_FLOOR, &PENSTYLE::UseSize, &PENSTYLE::SizeFloor, PenSizeFloor},
    {IDC_PEN_USE_OPACITY, IDC_PEN_OPACITY_FLOOR, &PENSTYLE::UseOpacity, &PENSTYLE::OpacityFloor,
     PenOpacityFloor},
};

} // namespace

struct PenDialogMember {
  explicit PenDialogMember(app::Session &session) : Session(session) {}

  app::Session &Session;
  PENSTYLE Working{};
};

PenDialog::PenDialog(Session &session)
    : Dialog(IDD_PEN), Member(std::make_unique<PenDialogMember>(session)) {}

PenDialog::~PenDialog() = default;

LRESULT PenDialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // Only this dialog's timer id is handled here; other WM_TIMER messages go to Dialog.
  if (message == WM_TIMER && wParam == PressureTimer) { // the pressure line follows the pen
    ShowPressure();
    return TRUE;
  }
  if (message == WM_DESTROY)
    KillTimer(GetHandle(), PressureTimer);
  return Dialog::WindowProc(message, wParam, lParam);
}

void PenDialog::OnInitDialog() {
  // The working copy is taken once, so Apply and OK store the edits made since the dialog opened.
  Member->Working = Member->Session.Pen();
  ShowPressure();
  // ShowPressure runs first so the line is filled before the first tick, 100 ms later.
  SetTimer(GetHandle(), PressureTimer, PressureTimerMs, nullptr);
}

void PenDialog::OnCommand(int32_t id, int32_t code, HWND control) {
  for (const PEN_ROW &row : Rows) {
    if (id == row.SwitchId && code == BN_CLICKED) { // the floor's box follows its switch
      // Reading the switch into the working copy and writing it back reruns EnableControl for its
      // floor.
      UpdateData(false);
      UpdateData(true);
      return;
    }
  }
  Dialog::OnCommand(id, code, control);
}

void PenDialog::DoDataExchange(UpdateControl &exchange) {
  PENSTYLE &pen = Member->Working;
  for (const PEN_ROW &row : Rows) {
    exchange.ExchangeCheck(row.SwitchId, pen.*row.Use);
    exchange.ExchangeEditInt(row.FloorId, pen.*row.Floor);
    exchange.EnableControl(row.FloorId, pen.*row.Use);
  }
}

bool PenDialog::Validate() {
  const PENSTYLE &pen = Member->Working;
  for (const PEN_ROW &row : Rows) {
    const FIELD &field = PenFields[row.FloorRow];
    // The first floor out of range stops the check, and nothing is stored.
    if (pen.*row.Floor < field.RangeLower || pen.*row.Floor > field.RangeUpper) {
      ShowErrorMessage(GetHandle(), IDS_PEN_FLOOR, static_cast<double>(field.RangeLower),
                       static_cast<double>(field.RangeUpper));
      return false;
    }
  }
  Member->Session.SetPen(pen);
  return true;
}

void PenDialog::ShowPressure() {
  // Starts at 1; the line shows it only when LastPressed returns true.
  double pressure = 1;
  String text;
  if (TabletPen::LastPressed(pressure))
    text.FormatResource(IDS_PEN_PRESSURE, pressure * 100);
  else
    text.FormatResource(IDS_PEN_NOT_HEARD);
  SetDlgItemTextA(GetHandle(), IDC_PEN_PRESSURE, text.GetText());
}

} // namespace app
