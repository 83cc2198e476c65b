#include "ui/win32/SprayPanel.h"

#include "document/Session.h"
#include "foundation/Exception.h"
#include "foundation/FlagScope.h"
#include "foundation/Image.h"
#include "framework/win32/DC.h"
#include "framework/win32/UpdateControl.h"
#include "services/Registry.h"
#include "services/String.h"
#include "ui/ControlMath.h"
#include "ui/SprayPreview.h"
#include "ui/win32/AngleControl.h"
#include "ui/win32/Messages.h"
#include "ui/win32/PenDialog.h"
#include "ui/win32/SpinSplitDialogs.h"
#include "ui/win32/SprayDetails.h"
#include "ui/win32/VolumeControl.h"

#include <cmath>

namespace app {

namespace {

const char PanelKey[] = "Panel\\Spray";
const char LimitSection[] = "Panel\\Spray\\Limit";

// Which dialog a row's details button opens.
enum DetailKind : int32_t {
  DetailNone,
  DetailLimit,
  DetailRepulsion,
  DetailGravity,
  DetailViscosity,
  DetailVelocity
};

// One slider of the panel: its control, the spray field it shows (its row gives the display,
// and the limit's minimum and default), and its details button.
struct SPRAY_SLIDER {
  int32_t Id;
  int32_t Field;
  int32_t DetailsId;
  DetailKind Details;
};

const SPRAY_SLIDER Sliders[SprayRows] = {
    {IDC_SPRAY_REPULSION, SprayRepulsion, IDC_REPULSION_DETAILS, DetailRepulsion},
    {IDC_SPRAY_GRAVITY, SprayGravity, IDC_SPRAY_GRAVITY_DETAILS, DetailGravity},
    {IDC_SPRAY_BRAKE, SprayBrake, IDC_BRAKE_DETAILS, DetailNone},
    {IDC_SPRAY_VISCOSITY, SprayViscosity, IDC_VISCOSITY_DETAILS, DetailViscosity},
    {IDC_SPRAY_VELOCITY, SprayVelocity, IDC_VELOCITY_DETAILS, DetailVelocity},
    {IDC_SPRAY_LIMITED_SPEED, SprayLimitedSpeed, IDC_LIMITED_SPEED_DETAILS, DetailLimit},
    {IDC_SPRAY_COUNT, SprayCount, IDC_COUNT_DETAILS, DetailLimit},
    {IDC_SPRAY_SIZE, SpraySize, IDC_SIZE_DETAILS, DetailLimit},
    {IDC_SPRAY_LIFE, SprayLife, IDC_LIFE_DETAILS, DetailLimit},
    {IDC_SPRAY_THROWING, SprayThrowing, IDC_THROWING_DETAILS, DetailLimit},
};

const FIELD &RowOf(int32_t row) { return SprayFields[Sliders[row].Field]; }

// A row whose slider has fixed ends (Brake, Viscosity) has no limit of its own.
bool HasLimit(int32_t row) { return RowOf(row).LimitDefault != 0; }

// The lowest upper end a row accepts: the limit's minimum, or the fixed upper end's 0.
double MinimumLimit(int32_t row) { return HasLimit(row) ? RowOf(row).LimitMinimum : 0.0; }

double DefaultLimit(int32_t row) {
  return HasLimit(row) ? RowOf(row).LimitDefault : RowOf(row).RangeUpper;
}

const BUTTON_BITMAP Bitmaps[] = {
    {IDC_REPULSION_DETAILS, IDB_DETAILS},
    {IDC_SPRAY_PEN, IDB_DETAILS},
    {IDC_SPRAY_GRAVITY_DETAILS, IDB_DETAILS},
    {IDC_VISCOSITY_DETAILS, IDB_DETAILS},
    {IDC_VELOCITY_DETAILS, IDB_DETAILS},
    {IDC_LIMITED_SPEED_DETAILS, IDB_DETAILS},
    {IDC_COUNT_DETAILS, IDB_DETAILS},
    {IDC_LIFE_DETAILS, IDB_DETAILS},
    {IDC_SIZE_DETAILS, IDB_DETAILS},
    {IDC_THROWING_DETAILS, IDB_DETAILS},
    {IDC_SPRAY_SPIN, IDB_SPIN},
    {IDC_SPRAY_SPLIT, IDB_SPLIT},
};
const int32_t BitmapCount = static_cast<int32_t>(sizeof Bitmaps / sizeof Bitmaps[0]);

// The row of a slider or details button; -1 for other controls.
int32_t FindRow(int32_t id, bool details) {
  for (int32_t row = 0; row < SprayRows; ++row) {
    if ((details ? Sliders[row].DetailsId : Sliders[row].Id) == id) {
      return row;
    }
  }
  return -1;
}

std::unique_ptr<LimitDialog> MakeDetails(DetailKind kind, Session &session) {
  switch (kind) {
  case DetailRepulsion:
    return std::make_unique<RepulsionDetail>(session);
  case DetailGravity:
    return std::make_unique<GravityDetail>(session);
  case DetailViscosity:
    return std::make_unique<ViscosityDetail>(session);
  case DetailVelocity:
    return std::make_unique<VelocityDetail>(session);
  default:
    return std::make_unique<LimitDialog>();
  }
}

// The time an idle call of the preview may take: turns are painted one by one until it has
// passed (a turn of a spray of many particles costs more than one of a few).
const double PreviewSliceMs = 4.0;

double Milliseconds() {
  LARGE_INTEGER now, frequency;
  ::QueryPerformanceCounter(&now);
  ::QueryPerformanceFrequency(&frequency);
  return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

// Starts the preview again after every change of the current tool's spray or colour style and
// after a tool change.
class PreviewRestarter : public SessionListener {
public:
  explicit PreviewRestarter(PreviewPainting &painting) : Painting(painting) {}
  void OnSessionChange(Session &session, const SESSION_CHANGE &change) override {
    const bool current = change.Tool == session.Tool();
    if (change.Kind == SessionChangeTool ||
        ((change.Kind == SessionChangeSpray || change.Kind == SessionChangeColor) && current))
      Painting.Start(session.Spray(), session.Color());
  }

private:
  PreviewPainting &Painting;
};

} // namespace

struct SprayPanelMember {
  explicit SprayPanelMember(app::Session &session) : Session(session), Restarter(Preview) {}

  app::Session &Session;
  VolumeControl Sliders[SprayRows];
  AngleControl VelocityDial;
  double UpperLimits[SprayRows];
  GdiObject Bitmaps[BitmapCount];
  bool Storing = false; // the panel is storing its own controls' values
  PreviewPainting Preview;
  PreviewRestarter Restarter;
  bool Listening = false;
};

SprayPanel::SprayPanel(Session &session)
    : Panel(PanelKey, IDD_SPRAY_PANEL), Member(std::make_unique<SprayPanelMember>(session)) {
  for (int32_t row = 0; row < SprayRows; ++row) {
    Member->UpperLimits[row] = DefaultLimit(row);
  }
}

SprayPanel::~SprayPanel() {
  if (Member->Listening)
    Member->Session.RemoveListener(&Member->Restarter);
}

LRESULT SprayPanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_APP_TOOLCHANGED: // another tool's record, or a new record: show it
  case WM_APP_SPRAYREPLACED:
    if (!Member->Storing) // the panel's own store shows what the controls show already
      UpdateData(true);
    return TRUE;
  case WM_DRAWITEM: {
    const auto *item = reinterpret_cast<const DRAWITEMSTRUCT *>(lParam);
    if (item->CtlID != IDC_SPRAY_PREVIEW)
      return Panel::WindowProc(message, wParam, lParam);
    DrawPreviewStrip(*item);
    return TRUE;
  }
  case WM_DESTROY: // the session may go before the panel object
    if (Member->Listening)
      Member->Session.RemoveListener(&Member->Restarter);
    Member->Listening = false;
    return Panel::WindowProc(message, wParam, lParam);
  default:
    return Panel::WindowProc(message, wParam, lParam);
  }
}

void SprayPanel::OnCommand(int32_t id, int32_t code, HWND control) {
  if (FindRow(id, true) >= 0) { // a details button
    return EditDetails(id);
  }
  if (code != BN_CLICKED) {
    return Panel::OnCommand(id, code, control);
  }
  switch (id) {
  case IDC_SPRAY_USE_LIMITED_SPEED: // stored, then the speed slider's enabled state follows
    UpdateData(false);
    return UpdateData(true);
  case IDC_SPRAY_SPIN: { // the button shows UseSpin as the dialog left it
    SpinDialog dialog(Member->Session);
    dialog.DoModal(GetHandle());
    return UpdateData(true);
  }
  case IDC_SPRAY_SPLIT: {
    SplitDialog dialog(Member->Session);
    dialog.DoModal(GetHandle());
    return UpdateData(true);
  }
  case IDC_SPRAY_PEN: { // what the pen's pressure scales
    PenDialog dialog(Member->Session);
    dialog.DoModal(GetHandle());
    return;
  }
  default:
    return Panel::OnCommand(id, code, control);
  }
}

void SprayPanel::OnInitDialog() {
  SetButtonBitmaps(Member->Bitmaps, Bitmaps, BitmapCount);
  HWND self = GetHandle();
  for (int32_t row = 0; row < SprayRows; ++row) {
    Member->Sliders[row].AttachDlgItem(self, Sliders[row].Id);
    Member->Sliders[row].SetDisplayMode(RowOf(row).Display);
    if (!HasLimit(row)) {
      Member->UpperLimits[row] = RowOf(row).RangeUpper;
    }
  }
  Member->VelocityDial.AttachDlgItem(self, IDC_SPRAY_VELOCITY_ANGLE);
  PlacePreviewStrip();
  if (!Member->Listening)
    Member->Session.AddListener(&Member->Restarter);
  Member->Listening = true;
  Member->Preview.Start(Member->Session.Spray(), Member->Session.Color());
}

// The strip goes below the template's controls at its own size in pixels (so it shows the
// preview pixel for pixel), and the panel grows to hold it.
void SprayPanel::PlacePreviewStrip() {
  HWND self = GetHandle();
  RECT client = {};
  ::GetClientRect(self, &client);
  const int32_t width = PreviewStripWidth(), height = PreviewStripHeight(), gap = 2;
  ::CreateWindowExA(0, "STATIC", "", WS_CHILD | WS_VISIBLE | SS_OWNERDRAW, 0, client.bottom + gap,
                    width, height, self, reinterpret_cast<HMENU>(IDC_SPRAY_PREVIEW),
                    ::GetModuleHandleA(nullptr), nullptr);
  RECT frame = {0, 0, client.right > width ? client.right : width, client.bottom + gap + height};
  ::AdjustWindowRectEx(&frame, static_cast<DWORD>(::GetWindowLongA(self, GWL_STYLE)), FALSE,
                       static_cast<DWORD>(::GetWindowLongA(self, GWL_EXSTYLE)));
  ::SetWindowPos(self, nullptr, 0, 0, frame.right - frame.left, frame.bottom - frame.top,
                 SWP_NOMOVE | SWP_NOZORDER | SWP_NOACTIVATE);
}

// The last completed strip, its pixels as they are (the screen shows no alpha); the face
// colour until the first is complete.
void SprayPanel::DrawPreviewStrip(const DRAWITEMSTRUCT &item) {
  const Image &strip = Member->Preview.GetStrip();
  const int32_t width = strip.GetWidth(), height = strip.GetHeight();
  if (width == 0 || height == 0) {
    ::FillRect(item.hDC, &item.rcItem, ::GetSysColorBrush(COLOR_BTNFACE));
    return;
  }
  DrawRgbaPixels(item.hDC, item.rcItem.left, item.rcItem.top, strip);
}

bool SprayPanel::PaintPreviewSlice() {
  HWND self = GetHandle();
  if (self == nullptr || !::IsWindowVisible(self) || !Member->Preview.IsPainting())
    return false;
  const double start = Milliseconds();
  bool done = false;
  while (!(done = Member->Preview.Paint(1)) && Milliseconds() - start < PreviewSliceMs) {
  }
  if (!done)
    return true;
  ::InvalidateRect(::GetDlgItem(self, IDC_SPRAY_PREVIEW), nullptr, FALSE);
  return false;
}

int64_t SprayPanel::GetPreviewsPainted() const { return Member->Preview.GetCompleted(); }

void SprayPanel::OnControlNotify(int32_t id, int32_t code, LPARAM lParam) {
  if (id != IDC_SPRAY_VELOCITY_ANGLE && FindRow(id, false) < 0) {
    return;
  }
  if (code == ControlCommitted) {
    return UpdateData(false);
  }
  if (code == ControlDrawText && id == IDC_SPRAY_COUNT) { // "20p"
    auto *text = reinterpret_cast<VOLUME_TEXT *>(lParam);
    String shown;
    shown.FormatResource(IDS_FORMAT_SHORT_PIXELS, text->Value);
    DrawTextA(text->Dc, shown.GetText(), -1, &text->Rect, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
  }
}

void SprayPanel::DoDataExchange(UpdateControl &exchange) {
  SPRAYSTYLE style = Member->Session.Spray();
  for (int32_t row = 0; row < SprayRows; ++row) {
    const FIELD &field = RowOf(row);
    if (field.Type == FieldPoint) {
      DPOINT velocity{style.Velocity.x, style.Velocity.y};
      exchange.ExchangeVector(Sliders[row].Id, IDC_SPRAY_VELOCITY_ANGLE, velocity);
      style.Velocity.x = velocity.x;
      style.Velocity.y = velocity.y;
      continue;
    }
    double value = GetFieldValue(&style, field);
    exchange.ExchangeSlider(Sliders[row].Id, value);
    if (!exchange.IsToControls()) {
      // Whole fields truncated toward zero; the limits keep a slider within an int32, and a
      // value past it is refused rather than stored wrapped.
      SetFieldValue(&style, field, field.Type == FieldInt ? TruncateToInt(value) : value);
    }
  }
  exchange.ExchangeCheck(IDC_SPRAY_USE_LIMITED_SPEED, style.UseLimitedSpeed);
  exchange.EnableControl(IDC_SPRAY_LIMITED_SPEED, style.UseLimitedSpeed);
  exchange.ExchangeCheck(IDC_SPRAY_SPIN, style.UseSpin);
  exchange.ExchangeCheck(IDC_SPRAY_SPLIT, style.UseSplit);
  if (!exchange.IsToControls()) {
    FlagScope storing(Member->Storing);
    Member->Session.SetSpray(style);
    return;
  }
  for (int32_t row = 0; row < SprayRows; ++row) {
    Member->Sliders[row].SetRange(std::trunc(MinimumLimit(row)), Member->UpperLimits[row]);
  }
}

void SprayPanel::ExchangeSettings(Registry &store) {
  Panel::ExchangeSettings(store);
  store.SelectSection(LimitSection);
  for (int32_t row = 0; row < SprayRows; ++row) {
    if (!HasLimit(row)) {
      continue;
    }
    const FIELD &field = RowOf(row);
    double &limit = Member->UpperLimits[row];
    store.ExchangeDouble(field.Name, limit, field.LimitDefault);
    if (store.IsLoading()) {
      // No slider goes below its minimum or past what its field may hold (the particle count).
      limit = LoadedSliderLimit(limit, field.LimitMinimum, SliderLimitMaximum(field),
                                field.LimitDefault);
    }
  }
}

double SprayPanel::GetUpperLimit(int32_t row) const { return Member->UpperLimits[row]; }

void SprayPanel::EditDetails(int32_t buttonId) {
  const int32_t row = FindRow(buttonId, true);
  std::unique_ptr<LimitDialog> dialog = MakeDetails(Sliders[row].Details, Member->Session);
  dialog->Initialize(Member->UpperLimits[row], MinimumLimit(row));
  dialog->SetMaximum(SliderLimitMaximum(RowOf(row)));
  dialog->DoModal(GetHandle());
  Member->UpperLimits[row] = dialog->GetResult();
  UpdateData(true);
}

} // namespace app
