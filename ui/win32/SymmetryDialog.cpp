/*
 * Edits the session's symmetry settings in a modal dialog. A working copy is taken from the
 * session when the dialog opens, moved to and from the controls, and written back by Validate only
 * after its checks pass and only if it differs. The mode combo box is filled and read through two
 * free helpers that use the list index as the mode value. SetPictureSize must be called before the
 * dialog opens, since OnInitDialog uses it to show a centre that is not yet set.
 */
#include "ui/win32/SymmetryDialog.h"

#include "document/Session.h"
#include "framework/win32/ErrorReport.h"
#include "framework/win32/UpdateControl.h"
#include "services/String.h"

#include <initializer_list>

namespace app {

void FillSymmetryModes(HWND comboBox) {
  SendMessageA(comboBox, CB_RESETCONTENT, 0, 0);
  // One entry per mode, loaded from consecutive string resources starting at IDS_SYMMETRY_OFF, so
  // each entry's position follows the mode's order.
  for (int32_t mode = SymmetryOff; mode <= SymmetryRadial; ++mode) {
    String name;
    name.Load(static_cast<uint32_t>(IDS_SYMMETRY_OFF + mode));
    SendMessageA(comboBox, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(name.GetText()));
  }
}

void ExchangeSymmetryMode(UpdateControl &exchange, HWND comboBox, int32_t &mode) {
  if (exchange.IsToControls()) {
    SendMessageA(comboBox, CB_SETCURSEL, static_cast<WPARAM>(mode), 0);
    return;
  }
  // CB_GETCURSEL returns CB_ERR (-1) when nothing is selected; the range check then leaves mode as
  // it was.
  const LRESULT selected = SendMessageA(comboBox, CB_GETCURSEL, 0, 0);
  if (selected >= SymmetryOff && selected <= SymmetryRadial) {
    mode = static_cast<int32_t>(selected);
  }
}

struct SymmetryDialogMember {
  explicit SymmetryDialogMember(app::Session &session) : Session(session) {}

  app::Session &Session;
  // Working is the only copy the controls touch; the session is read in OnInitDialog and written
  // only by Validate.
  SYMMETRYSTYLE Working{};
  int32_t PictureWidth = 0;
  int32_t PictureHeight = 0;
};

SymmetryDialog::SymmetryDialog(Session &session)
    : Dialog(IDD_SYMMETRY), Member(std::make_unique<SymmetryDialogMember>(session)) {}

SymmetryDialog::~SymmetryDialog() = default;

void SymmetryDialog::SetPictureSize(int32_t width, int32_t height) {
  Member->PictureWidth = width;
  Member->PictureHeight = height;
}

void SymmetryDialog::OnInitDialog() {
  FillSymmetryModes(GetDlgItem(GetHandle(), IDC_SYMMETRY_MODE));
  Member->Working = Member->Session.Symmetry();
  // For example, an 800 by 600 picture shows the centre as 400, 300; with no size set it shows 0,
  // 0.
  if (!Member->Working.CentreSet) { // shown as the picture's centre until set
    Member->Working.CentreX = Member->PictureWidth / 2.0;
    Member->Working.CentreY = Member->PictureHeight / 2.0;
  }
}

void SymmetryDialog::OnCommand(int32_t id, int32_t code, HWND control) {
  // Store the controls and show them again, so the copies, mirror and centre boxes enable or
  // disable at once.
  if ((id == IDC_SYMMETRY_MODE && code == CBN_SELCHANGE) ||
      (id == IDC_SYMMETRY_CENTRE_SET && code == BN_CLICKED)) {
    UpdateData(false);
    UpdateData(true);
    return;
  }
  Dialog::OnCommand(id, code, control);
}

void SymmetryDialog::DoDataExchange(UpdateControl &exchange) {
  SYMMETRYSTYLE &s = Member->Working;
  ExchangeSymmetryMode(exchange, GetDlgItem(GetHandle(), IDC_SYMMETRY_MODE), s.Mode);
  exchange.ExchangeEditInt(IDC_SYMMETRY_COPIES, s.Copies);
  exchange.ExchangeCheck(IDC_SYMMETRY_MIRROR, s.Mirror);
  exchange.ExchangeCheck(IDC_SYMMETRY_CENTRE_SET, s.CentreSet);
  exchange.ExchangeEditDouble(IDC_SYMMETRY_CENTRE_X, s.CentreX);
  exchange.ExchangeEditDouble(IDC_SYMMETRY_CENTRE_Y, s.CentreY);
  const bool radial = s.Mode == SymmetryRadial;
  exchange.EnableControl(IDC_SYMMETRY_COPIES, radial);
  exchange.EnableControl(IDC_SYMMETRY_MIRROR, radial);
  for (int32_t id : {IDC_SYMMETRY_CENTRE_X, IDC_SYMMETRY_CENTRE_Y}) {
    exchange.EnableControl(id, s.CentreSet);
  }
}

bool SymmetryDialog::Validate() {
  SYMMETRYSTYLE s = Member->Working;
  // Copies are checked in every mode, even while their box is disabled.
  if (s.Copies < SymmetryMinCopies || s.Copies > SymmetryMaxCopies) {
    ShowErrorMessage(GetHandle(), IDS_SYMMETRY_COPIES_RANGE, double(SymmetryMinCopies),
                     double(SymmetryMaxCopies));
    return false;
  }
  // The negated form also refuses a NaN centre, since every comparison with NaN is false.
  if (s.CentreSet && !(s.CentreX >= -SymmetryMaxCentre && s.CentreX <= SymmetryMaxCentre &&
                       s.CentreY >= -SymmetryMaxCentre && s.CentreY <= SymmetryMaxCentre)) {
    ShowErrorMessage(GetHandle(), IDS_SYMMETRY_CENTRE_RANGE, double(-SymmetryMaxCentre),
                     double(SymmetryMaxCentre));
    return false;
  }
  // Validate works on a copy, so zeroing an unset centre changes what is stored but not what the
  // dialog shows after Apply.
  if (!s.CentreSet) {
    s.CentreX = s.CentreY = 0;
  }
  // SetSymmetry is called only when the result differs from the session's current symmetry.
  if (!SameSymmetry(s, Member->Session.Symmetry())) {
    Member->Session.SetSymmetry(s);
  }
  return true;
}

} // namespace app
