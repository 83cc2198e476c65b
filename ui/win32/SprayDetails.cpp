/*
 * Detail dialogs opened from the spray panel's buttons. Each one loads its fields from the
 * session's current spray style in OnInitDialog and moves them to and from the controls in
 * DoDataExchange. In Validate it copies the spray style, writes its own fields into the copy and
 * hands the copy back with SetSpray. AreaDetail serves the three force dialogs, which differ only
 * in template, slider control, field row and whether the inherited limit box takes part.
 * VelocityDetail edits four velocity fields, and any refused check returns false before the style
 * is touched.
 */
#include "ui/win32/SprayDetails.h"

#include "document/Session.h"
#include "framework/win32/DC.h"
#include "framework/win32/ErrorReport.h"
#include "framework/win32/UpdateControl.h"
#include "ui/SprayChecks.h"
#include "ui/win32/VolumeControl.h"

namespace app {

// Row refers into SprayFields, picked by the row index given to the constructor. It supplies the
// slider's range and display mode and names the field that is read and written. Area holds the
// working value between OnInitDialog and Validate.
struct AreaDetailMember {
  Session &TheSession;
  VolumeControl AreaSlider;
  int32_t AreaId;
  const FIELD &Row;
  bool EditsLimit;
  double Area = 0.0;
};

AreaDetail::AreaDetail(Session &session, int32_t templateId, int32_t areaId, int32_t areaRow,
                       bool editsLimit)
    : LimitDialog(templateId),
      Member(new AreaDetailMember{session, {}, areaId, SprayFields[areaRow], editsLimit}) {}

AreaDetail::~AreaDetail() = default;

void AreaDetail::OnInitDialog() {
  Member->AreaSlider.AttachDlgItem(GetHandle(), Member->AreaId);
  Member->AreaSlider.SetRange(Member->Row.RangeLower, Member->Row.RangeUpper);
  Member->AreaSlider.SetDisplayMode(Member->Row.Display);
  // The area is read from the session once, here; later edits live only in Area until Validate
  // stores them.
  Member->Area = GetFieldValue(&Member->TheSession.Spray(), Member->Row);
}

void AreaDetail::DoDataExchange(UpdateControl &exchange) {
  // Without the limit box (as for Viscosity) the inherited limit fields are not exchanged at all.
  if (Member->EditsLimit) {
    LimitDialog::DoDataExchange(exchange);
  }
  exchange.ExchangeSlider(Member->AreaId, Member->Area);
}

bool AreaDetail::Validate() {
  if (Member->EditsLimit && !LimitDialog::Validate()) {
    return false;
  }
  // A full copy of the current style is taken so that only this one field changes; on Gravity, for
  // example, only the gravity area is replaced before SetSpray.
  SPRAYSTYLE style = Member->TheSession.Spray();
  SetFieldValue(&style, Member->Row, Member->Area);
  Member->TheSession.SetSpray(style);
  return true;
}

RepulsionDetail::RepulsionDetail(Session &session)
    : AreaDetail(session, IDD_REPULSION_DETAIL, IDC_REPULSION_AREA, SprayRepulsionArea, true) {}

GravityDetail::GravityDetail(Session &session)
    : AreaDetail(session, IDD_GRAVITY_DETAIL, IDC_GRAVITY_AREA, SprayGravityArea, true) {}

// false: this dialog has no limit box, so DoDataExchange and Validate skip LimitDialog's parts.
ViscosityDetail::ViscosityDetail(Session &session)
    : AreaDetail(session, IDD_VISCOSITY_DETAIL, IDC_VISCOSITY_AREA, SprayViscosityArea, false) {}

namespace {

const BUTTON_BITMAP ModeBitmaps[] = {
    {IDC_VELOCITY_LEFT_SPIN, IDB_VELOCITY_LEFT_SPIN},
    {IDC_VELOCITY_RIGHT_SPIN, IDB_VELOCITY_RIGHT_SPIN},
    {IDC_VELOCITY_WIPER, IDB_VELOCITY_WIPER},
    {IDC_VELOCITY_RANDOM, IDB_VELOCITY_RANDOM},
};
// The element count of ModeBitmaps (4); it also sizes the member's GdiObject array.
const int32_t ModeBitmapCount = static_cast<int32_t>(sizeof ModeBitmaps / sizeof ModeBitmaps[0]);

// Each mode button is paired with its VelocityMode value. Unlike ModeBitmaps, whose length is
// passed as a count, this list closes with a {0, 0} entry.
const RADIO_ITEM Modes[] = {
    {IDC_VELOCITY_LEFT_SPIN, VelocityLeftSpin},
    {IDC_VELOCITY_RIGHT_SPIN, VelocityRightSpin},
    {IDC_VELOCITY_WIPER, VelocityWiper},
    {IDC_VELOCITY_RANDOM, VelocityRandom},
    {0, 0},
};

const FIELD &WiggleRow = SprayFields[SprayVelocityWiggle];

} // namespace

struct VelocityDetailMember {
  explicit VelocityDetailMember(app::Session &session) : Session(session) {}

  app::Session &Session;
  VolumeControl WiggleSlider;
  GdiObject Bitmaps[ModeBitmapCount];
  double Wiggle = 0.0;
  double Width = 0.0;
  double RotationSpeed = 0.0;
  int32_t Mode = 0;
};

VelocityDetail::VelocityDetail(Session &session)
    : LimitDialog(IDD_VELOCITY_DETAIL), Member(std::make_unique<VelocityDetailMember>(session)) {}

VelocityDetail::~VelocityDetail() = default;

void VelocityDetail::OnInitDialog() {
  SetButtonBitmaps(Member->Bitmaps, ModeBitmaps, ModeBitmapCount);
  Member->WiggleSlider.AttachDlgItem(GetHandle(), IDC_VELOCITY_WIGGLE);
  Member->WiggleSlider.SetRange(WiggleRow.RangeLower, WiggleRow.RangeUpper);
  Member->WiggleSlider.SetDisplayMode(WiggleRow.Display);
  const SPRAYSTYLE &style = Member->Session.Spray();
  Member->Wiggle = style.VelocityWiggle;
  Member->Width = style.VelocityWidth;
  Member->RotationSpeed = style.VelocityRotationSpeed;
  Member->Mode = style.VelocityMode;
}

void VelocityDetail::OnCommand(int32_t id, int32_t code, HWND control) {
  switch (id) {
  case IDC_VELOCITY_LEFT_SPIN: // a mode button: the rotation box follows at once
  case IDC_VELOCITY_RIGHT_SPIN:
  case IDC_VELOCITY_WIPER:
  case IDC_VELOCITY_RANDOM:
    // Reading the controls first puts the clicked mode into Mode. Showing them again runs the
    // EnableControl step, so choosing Random disables the rotation box at once.
    if (code == BN_CLICKED) {
      UpdateData(false);
      UpdateData(true);
    }
    return;
  default:
    return LimitDialog::OnCommand(id, code, control);
  }
}

void VelocityDetail::DoDataExchange(UpdateControl &exchange) {
  LimitDialog::DoDataExchange(exchange);
  exchange.ExchangeSlider(IDC_VELOCITY_WIGGLE, Member->Wiggle);
  exchange.ExchangeEditDouble(IDC_VELOCITY_WIDTH, Member->Width);
  exchange.ExchangeEditDouble(IDC_VELOCITY_ROTATION_SPEED, Member->RotationSpeed);
  exchange.ExchangeRadio(Modes, Member->Mode);
  exchange.EnableControl(IDC_VELOCITY_ROTATION_SPEED, Member->Mode != VelocityRandom);
}

bool VelocityDetail::Validate() {
  if (!LimitDialog::Validate()) {
    return false;
  }
  // Width and rotation speed are checked together. A nonzero Message names the error text, First
  // and Second fill it in, and nothing is stored.
  const DETAIL_VERDICT verdict = CheckVelocityDetail(Member->Width, Member->RotationSpeed);
  if (verdict.Message != 0) {
    ShowErrorMessage(GetHandle(), verdict.Message, verdict.First, verdict.Second);
    return false;
  }
  // Only the four velocity fields change; the rest of the current style is kept as it is.
  SPRAYSTYLE style = Member->Session.Spray();
  style.VelocityWiggle = Member->Wiggle;
  style.VelocityWidth = Member->Width;
  style.VelocityRotationSpeed = Member->RotationSpeed;
  style.VelocityMode = Member->Mode;
  Member->Session.SetSpray(style);
  return true;
}

} // namespace app
