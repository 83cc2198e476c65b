#include "ui/win32/GeneralPanel.h"

#include "document/Session.h"
#include "engine/GeneralStyle.h"
#include "foundation/FlagScope.h"
#include "framework/win32/DC.h"
#include "framework/win32/UpdateControl.h"
#include "services/Registry.h"
#include "ui/ControlMath.h"
#include "ui/win32/AngleControl.h"
#include "ui/win32/LimitDialog.h"
#include "ui/win32/Messages.h"
#include "ui/win32/VolumeControl.h"

#include <cmath>

namespace app {

namespace {

const char PanelKey[] = "Panel\\General";
const char LimitSection[] = "Panel\\General\\Limit";

const BUTTON_BITMAP Bitmaps[] = {
    {IDC_GRAVITY_PARALLEL, IDB_GRAVITY_PARALLEL},
    {IDC_GRAVITY_RADIAL, IDB_GRAVITY_RADIAL},
    {IDC_GRAVITY_DETAILS, IDB_DETAILS},
};
const int32_t BitmapCount = static_cast<int32_t>(sizeof Bitmaps / sizeof Bitmaps[0]);

const RADIO_ITEM GravityTypes[] = {
    {IDC_GRAVITY_PARALLEL, GravityParallel},
    {IDC_GRAVITY_RADIAL, GravityRadial},
    {0, 0},
};

// The rows the panel edits.
const FIELD &GravityRow = GeneralFields[GeneralGravity];
const FIELD &LivelyRow = GeneralFields[GeneralLively];

} // namespace

struct GeneralPanelMember {
  explicit GeneralPanelMember(app::Session &session) : Session(session) {}

  app::Session &Session;
  AngleControl GravityDial;
  VolumeControl GravitySlider;
  VolumeControl LivelySlider;
  GdiObject Bitmaps[BitmapCount];
  double GravityLimit = GravityRow.LimitDefault;
  bool Storing = false; // the panel is storing its own controls' values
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
  default:
    return Panel::WindowProc(message, wParam, lParam);
  }
}

void GeneralPanel::OnCommand(int32_t id, int32_t code, HWND control) {
  switch (id) {
  case IDC_GRAVITY_PARALLEL: // a type button was pressed
  case IDC_GRAVITY_RADIAL:
    if (code == BN_CLICKED) {
      UpdateData(false);
    }
    return;
  case IDC_GRAVITY_DETAILS: // the gravity slider's upper limit
    return EditGravityLimit();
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
  Member->LivelySlider.SetRange(LivelyRow.RangeLower, LivelyRow.RangeUpper);
}

void GeneralPanel::OnControlNotify(int32_t id, int32_t code, LPARAM) {
  if (code != ControlCommitted) {
    return;
  }
  if (id == IDC_GRAVITY_ANGLE || id == IDC_GRAVITY || id == IDC_LIVELY) {
    UpdateData(false);
  }
}

void GeneralPanel::DoDataExchange(UpdateControl &exchange) {
  GENERALSTYLE style = Member->Session.General();
  DPOINT gravity{style.GravityX, style.GravityY};
  exchange.ExchangeVector(IDC_GRAVITY, IDC_GRAVITY_ANGLE, gravity);
  exchange.ExchangeSlider(IDC_LIVELY, style.Lively);
  exchange.ExchangeRadio(GravityTypes, style.GravityType);
  if (exchange.IsToControls()) {
    Member->GravitySlider.SetRange(std::trunc(GravityRow.LimitMinimum), Member->GravityLimit);
  } else {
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

void GeneralPanel::EditGravityLimit() {
  LimitDialog dialog;
  dialog.Initialize(Member->GravityLimit, GravityRow.LimitMinimum);
  dialog.DoModal(GetHandle());
  Member->GravityLimit = dialog.GetResult();
  UpdateData(true);
}

} // namespace app
