/*
 * Keeps the session's general style and the painting's symmetry shown in the panel's controls.
 * DoDataExchange moves the style both ways: UpdateData(true) fills the controls from the session,
 * and UpdateData(false) reads them back and stores the style. The Storing flag is held while the
 * panel's own store runs, so the replace notification it causes does not refill the controls. The
 * symmetry row is handled outside the exchange by ShowSymmetry and StoreSymmetry, with the Showing
 * flag telling the panel's own writes apart from the painter's typing. The gravity slider's upper
 * limit is a panel setting, edited through LimitDialog and saved by ExchangeSettings.
 */
#include "ui/win32/GeneralPanel.h"

#include "document/AppDoc.h"
#include "document/Session.h"
#include "engine/GeneralStyle.h"
#include "foundation/FlagScope.h"
#include "framework/win32/DC.h"
#include "framework/win32/Frame.h"
#include "framework/win32/UpdateControl.h"
#include "services/Registry.h"
#include "services/String.h"
#include "ui/ControlMath.h"
#include "ui/win32/AngleControl.h"
#include "ui/win32/AppView.h"
#include "ui/win32/AppWiring.h"
#include "ui/win32/LimitDialog.h"
#include "ui/win32/Messages.h"
#include "ui/win32/SymmetryDialog.h"
#include "ui/win32/VolumeControl.h"

#include <cmath>

namespace app {

namespace {

const char PanelKey[] = "Panel\\General";
const char LimitSection[] = "Panel\\General\\Limit";

// Both details buttons use IDB_DETAILS; each entry gets its own GdiObject in
// GeneralPanelMember::Bitmaps.
const BUTTON_BITMAP Bitmaps[] = {
    {IDC_GRAVITY_PARALLEL, IDB_GRAVITY_PARALLEL},
    {IDC_GRAVITY_RADIAL, IDB_GRAVITY_RADIAL},
    {IDC_GRAVITY_DETAILS, IDB_DETAILS},
    {IDC_SYMMETRY_DETAILS, IDB_DETAILS},
};
const int32_t BitmapCount = static_cast<int32_t>(sizeof Bitmaps / sizeof Bitmaps[0]);

// Pairs each type button with the GravityType value it stands for; the list closes with a zero
// entry.
const RADIO_ITEM GravityTypes[] = {
    {IDC_GRAVITY_PARALLEL, GravityParallel},
    {IDC_GRAVITY_RADIAL, GravityRadial},
    {0, 0},
};

// The rows the panel edits.
const FIELD &GravityRow = GeneralFields[GeneralGravity];
const FIELD &LivelyRow = GeneralFields[GeneralLively];

// The painted picture's size, (0, 0) without a view.
std::pair<int32_t, int32_t> PictureSize() {
  Frame *frame = GetMainFrame();
  // The dynamic_cast yields null when the frame's view is not an AppView; that also gives (0, 0).
  AppView *view = frame != nullptr ? dynamic_cast<AppView *>(frame->GetView()) : nullptr;
  return view != nullptr ? view->GetAppDoc().GetPictureSize() : std::pair<int32_t, int32_t>{0, 0};
}

} // namespace

struct GeneralPanelMember {
  explicit GeneralPanelMember(app::Session &session) : Session(session) {}

  app::Session &Session;
  AngleControl GravityDial;
  VolumeControl GravitySlider;
  VolumeControl LivelySlider;
  GdiObject Bitmaps[BitmapCount];
  // The limit starts at the field's default until ExchangeSettings loads a stored one.
  double GravityLimit = GravityRow.LimitDefault;
  bool Storing = false; // the panel is storing its own controls' values
  // Held while ShowSymmetry writes into the row, so the EN_CHANGE that SetDlgItemInt raises is not
  // stored as typing.
  bool Showing = false; // the symmetry row is being filled
};

GeneralPanel::GeneralPanel(Session &session)
    : Panel(PanelKey, IDD_GENERAL_PANEL), Member(std::make_unique<GeneralPanelMember>(session)) {}

GeneralPanel::~GeneralPanel() = default;

LRESULT GeneralPanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_APP_GENERALREPLACED: // a general style stored elsewhere
    if (!Member->Storing)      // the panel's own store shows what the controls show already
      UpdateData(true);
    return TRUE;
  case WM_APP_SYMMETRYCHANGED: // the symmetry row shows the painting's symmetry
    // After the panel's own store, the copies box is left as typed, so text such as "1" on the way
    // to "12" is not overwritten.
    ShowSymmetry(!Member->Storing);
    return TRUE;
  default:
    return Panel::WindowProc(message, wParam, lParam);
  }
}

void GeneralPanel::OnCommand(int32_t id, int32_t code, HWND control) {
  switch (id) {
  case IDC_GRAVITY_PARALLEL: // a type button was pressed
  case IDC_GRAVITY_RADIAL:
    if (code == BN_CLICKED) {
      // Reads the radio buttons, with the other controls, back into the style and stores it.
      UpdateData(false);
    }
    return;
  case IDC_GRAVITY_DETAILS: // the gravity slider's upper limit
    return EditGravityLimit();
  case IDC_SYMMETRY_MODE:
    if (code == CBN_SELCHANGE)
      StoreSymmetry();
    return;
  case IDC_SYMMETRY_MIRROR:
    if (code == BN_CLICKED)
      StoreSymmetry();
    return;
  case IDC_SYMMETRY_COPIES: // a number of copies in bounds is stored as it is typed
    // EN_CHANGE while Showing is set comes from ShowSymmetry itself and is ignored.
    if (code == EN_CHANGE && !Member->Showing)
      StoreSymmetry();
    else if (code == EN_KILLFOCUS) // what was refused shows the stored number again
      ShowSymmetry(true);
    return;
  case IDC_SYMMETRY_DETAILS:
    return EditSymmetry();
  default:
    return Panel::OnCommand(id, code, control);
  }
}

void GeneralPanel::OnInitDialog() {
  SetButtonBitmaps(Member->Bitmaps, Bitmaps, BitmapCount);
  HWND self = GetHandle();
  Member->GravityDial.AttachDlgItem(self, IDC_GRAVITY_ANGLE);
  Member->GravitySlider.AttachDlgItem(self, IDC_GRAVITY);
  Member->LivelySlider.AttachDlgItem(self, IDC_LIVELY);
  Member->GravitySlider.SetDisplayMode(GravityRow.Display);
  Member->LivelySlider.SetDisplayMode(LivelyRow.Display);
  // The lively range is fixed here, while the gravity range depends on the editable limit and is
  // set on every fill in DoDataExchange.
  Member->LivelySlider.SetRange(LivelyRow.RangeLower, LivelyRow.RangeUpper);
  FillSymmetryModes(GetDlgItem(self, IDC_SYMMETRY_MODE));
}

void GeneralPanel::OnControlNotify(int32_t id, int32_t code, LPARAM) {
  // Only a commit stores; a control sends one on button release.
  if (code != ControlCommitted) {
    return;
  }
  if (id == IDC_GRAVITY_ANGLE || id == IDC_GRAVITY || id == IDC_LIVELY) {
    UpdateData(false);
  }
}

void GeneralPanel::DoDataExchange(UpdateControl &exchange) {
  // The gravity is exchanged as one vector, split between the strength slider IDC_GRAVITY and the
  // direction dial IDC_GRAVITY_ANGLE.
  GENERALSTYLE style = Member->Session.General();
  DPOINT gravity{style.GravityX, style.GravityY};
  exchange.ExchangeVector(IDC_GRAVITY, IDC_GRAVITY_ANGLE, gravity);
  exchange.ExchangeSlider(IDC_LIVELY, style.Lively);
  exchange.ExchangeRadio(GravityTypes, style.GravityType);
  if (exchange.IsToControls()) {
    ShowSymmetry(true);
    // The lower end is the minimum truncated toward zero: a minimum of 2.7 gives 2, and -1.5 gives
    // -1.
    Member->GravitySlider.SetRange(std::trunc(GravityRow.LimitMinimum), Member->GravityLimit);
  } else {
    // The vector was exchanged in a separate DPOINT, so its parts are copied back into the style
    // before storing.
    style.GravityX = gravity.x;
    style.GravityY = gravity.y;
    FlagScope storing(Member->Storing);
    Member->Session.SetGeneral(style);
  }
}

void GeneralPanel::ExchangeSettings(Registry &store) {
  Panel::ExchangeSettings(store);
  store.SelectSection(LimitSection);
  store.ExchangeDouble(GravityRow.Name, Member->GravityLimit, GravityRow.LimitDefault);
  // A limit below the dialog's minimum loads as it was stored; only one that is no number at
  // all, which no slider could show, takes the default.
  if (store.IsLoading()) {
    // A stored limit below the slider's minimum loads unchanged.
    Member->GravityLimit =
        LoadedSliderLimit(Member->GravityLimit, -HUGE_VAL, 0, GravityRow.LimitDefault);
  }
}

double GeneralPanel::GetGravityLimit() const { return Member->GravityLimit; }

void GeneralPanel::ShowSymmetry(bool withCopies) {
  HWND self = GetHandle();
  if (self == nullptr)
    return;
  const SYMMETRYSTYLE &s = Member->Session.Symmetry();
  FlagScope showing(Member->Showing);
  // The list index is taken as the mode, so the list's order must match the mode values;
  // StoreSymmetry reads the index back the same way.
  SendDlgItemMessageA(self, IDC_SYMMETRY_MODE, CB_SETCURSEL, static_cast<WPARAM>(s.Mode), 0);
  if (withCopies)
    SetDlgItemInt(self, IDC_SYMMETRY_COPIES, static_cast<UINT>(s.Copies), FALSE);
  CheckDlgButton(self, IDC_SYMMETRY_MIRROR, s.Mirror ? BST_CHECKED : BST_UNCHECKED);
  const bool radial = s.Mode == SymmetryRadial;
  // Copies and mirror apply only to radial symmetry, so both are disabled for the other modes.
  EnableWindow(GetDlgItem(self, IDC_SYMMETRY_COPIES), radial);
  EnableWindow(GetDlgItem(self, IDC_SYMMETRY_MIRROR), radial);
  String centre;
  if (s.CentreSet)
    centre.FormatResource(IDS_SYMMETRY_CENTRE_AT, s.CentreX, s.CentreY);
  else
    centre.Load(IDS_SYMMETRY_CENTRE_PICTURE);
  SetDlgItemTextA(self, IDC_SYMMETRY_CENTRE, centre.GetText());
}

void GeneralPanel::StoreSymmetry() {
  HWND self = GetHandle();
  SYMMETRYSTYLE s = Member->Session.Symmetry();
  const LRESULT mode = SendDlgItemMessageA(self, IDC_SYMMETRY_MODE, CB_GETCURSEL, 0, 0);
  // An index outside the mode values keeps the stored mode.
  if (mode >= SymmetryOff && mode <= SymmetryRadial)
    s.Mode = static_cast<int32_t>(mode);
  BOOL read = FALSE;
  const UINT copies = GetDlgItemInt(self, IDC_SYMMETRY_COPIES, &read, FALSE);
  // Text that does not read as a number, or a number out of bounds, keeps the stored copies.
  // Typing "12" is refused at "1" and stored at "12".
  if (read && copies >= SymmetryMinCopies && copies <= SymmetryMaxCopies)
    s.Copies = static_cast<int32_t>(copies);
  s.Mirror = IsDlgButtonChecked(self, IDC_SYMMETRY_MIRROR) == BST_CHECKED;
  // Nothing changed: no store and no change notification.
  if (SameSymmetry(s, Member->Session.Symmetry()))
    return;
  {
    FlagScope storing(Member->Storing);
    Member->Session.SetSymmetry(s);
  }
  ShowSymmetry(false); // the enabled states follow the mode; the copies as typed
}

void GeneralPanel::EditSymmetry() {
  SymmetryDialog dialog(Member->Session);
  const auto [width, height] = PictureSize();
  dialog.SetPictureSize(width, height);
  dialog.DoModal(GetHandle());
  // The row is refreshed whatever the dialog ended with.
  ShowSymmetry(true);
}

void GeneralPanel::EditGravityLimit() {
  LimitDialog dialog;
  dialog.Initialize(Member->GravityLimit, GravityRow.LimitMinimum);
  dialog.DoModal(GetHandle());
  // GetResult is taken whatever the dialog ended with; UpdateData(true) then sets the slider's new
  // range.
  Member->GravityLimit = dialog.GetResult();
  UpdateData(true);
}

} // namespace app
