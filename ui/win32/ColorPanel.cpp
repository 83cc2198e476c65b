/*
 * Builds the colour panel from two self-drawn controls and the panel dialog that owns them, all
 * editing the session's current colour style. The table control keeps a picture filled for the
 * current level and posts a clicked colour to the panel, which merges it into the style with
 * ApplyPickedColor. The squares control stores the choice of edited colour straight into the
 * session. ColorPanel::DoDataExchange moves both opacities, the level and the colouring mode
 * between the controls and the style, storing the style whenever the values come from the
 * controls. ColorDetail edits only the cycle length in a modal dialog.
 */
#include "ui/win32/ColorPanel.h"

#include "document/Session.h"
#include "document/Tools.h"
#include "engine/ColorStyle.h"
#include "foundation/FlagScope.h"
#include "foundation/Image.h"
#include "framework/win32/DC.h"
#include "framework/win32/ErrorReport.h"
#include "framework/win32/UpdateControl.h"
#include "services/Registry.h"
#include "ui/ColorMath.h"
#include "ui/win32/Messages.h"
#include "ui/win32/VolumeControl.h"

#include <commctrl.h>
#include <windowsx.h>

namespace app {

namespace {

// The settings section, used both for the panel's base values and for "Level".
const char PanelKey[] = "Panel\\Color";
const char LevelName[] = "Level";

// Pairs each button's id with the picture loaded for it in OnInitDialog; BitmapCount is derived
// from this table.
const BUTTON_BITMAP Bitmaps[] = {
    {IDC_COLORING_SINGLE, IDB_COLORING_SINGLE}, {IDC_COLORING_GRADATION, IDB_COLORING_GRADATION},
    {IDC_COLORING_CYCLE, IDB_COLORING_CYCLE},   {IDC_COLORING_RANDOM, IDB_COLORING_RANDOM},
    {IDC_COLOR_DETAILS, IDB_DETAILS},
};
const int32_t BitmapCount = static_cast<int32_t>(sizeof Bitmaps / sizeof Bitmaps[0]);

// The radio buttons and the colouring each one stands for. The zero pair ends the list.
const RADIO_ITEM Colorings[] = {
    {IDC_COLORING_SINGLE, ColoringSingle},
    {IDC_COLORING_GRADATION, ColoringGradation},
    {IDC_COLORING_CYCLE, ColoringCycle},
    {IDC_COLORING_RANDOM, ColoringRandom},
    {0, 0},
};

// The opacity rows: slider 1503 the fore colour's alpha, 1504 the back colour's.
const FIELD *const OpacityRows[2] = {&ColorFields[ColorColor0_3], &ColorFields[ColorColor1_3]};
// Matches OpacityRows index by index: entry 0 is the fore colour and entry 1 the back colour, like
// COLORSTYLE::Colors.
const int32_t OpacitySliders[2] = {IDC_FORE_OPACITY, IDC_BACK_OPACITY};

// The same four edges in COLOR_BOX form, for the shared square geometry in ColorMath.
COLOR_BOX ClientBox(const RECT &rect) { return {rect.left, rect.top, rect.right, rect.bottom}; }

// Drops the top byte, which holds the alpha, leaving the low three bytes as a COLORREF: 0x80112233
// gives 0x00112233.
COLORREF ColorOf(uint32_t color) { return color & 0x00FFFFFFu; }

} // namespace

// The colour table.

struct ColorTableControlMember {
  // The picture shown by the control. CreatePicture sizes it to the client area, and SetLevel
  // refills it.
  Image Picture;
  // The level the picture was last filled at. Refills are skipped when it does not change.
  int32_t Level = 0;
};

ColorTableControl::ColorTableControl() : Member(std::make_unique<ColorTableControlMember>()) {}

ColorTableControl::~ColorTableControl() = default;

LRESULT ColorTableControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_GETDLGCODE: // the keyboard stays with the dialog
    return 0;
  case WM_LBUTTONDOWN: { // picks the colour under the pointer
    uint32_t color = 0;
    // Only a press that lands on the picture posts a colour. It is posted, so the panel handles it
    // after this press has been handled.
    if (PickTableColor(Member->Picture, GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam), color)) {
      PostMessageA(GetParent(), WM_APP_CONTROLNOTIFY,
                   ControlNotifyParam(GetControlId(), ControlCommitted),
                   static_cast<LPARAM>(color));
    }
    return 0;
  }
  case WM_LBUTTONDBLCLK: // the second press of a double click picks nothing
    return 0;
  case WM_APP_DRAWITEM: { // reflected by the dialog from WM_DRAWITEM
    const auto &item = *reinterpret_cast<const DRAWITEMSTRUCT *>(wParam);
    const Image &picture = Member->Picture;
    // Nothing is drawn before CreatePicture has made the picture.
    if (picture.GetBits() != nullptr) {
      // The picture is copied at the item's top left and at its own size, all rows from the first.
      SetDIBitsToDevice(item.hDC, item.rcItem.left, item.rcItem.top,
                        static_cast<DWORD>(picture.GetWidth()),
                        static_cast<DWORD>(picture.GetHeight()), 0, 0, 0,
                        static_cast<UINT>(picture.GetHeight()), picture.GetBits(),
                        reinterpret_cast<const BITMAPINFO *>(&picture.GetHeader()), DIB_RGB_COLORS);
    }
    return TRUE;
  }
  default:
    return Window::WindowProc(message, wParam, lParam);
  }
}

void ColorTableControl::OnDestroy() { Detach(); }

// Must run after the control is attached to its dialog item, since the size comes from its client
// area. Level is reset to 0 to match the fill.
void ColorTableControl::CreatePicture() {
  RECT client = {};
  GetClientRect(client);
  Member->Picture.Create(client.right - client.left, client.bottom - client.top, 3);
  Member->Level = 0;
  FillColorTable(Member->Picture, 0);
}

void ColorTableControl::SetLevel(int32_t level) {
  // Clamped first, so an out-of-range level never reaches the fill: only a clamped level that
  // differs from the stored one refills the picture.
  level = ClampColorLevel(level);
  if (level != Member->Level) {
    Member->Level = level;
    FillColorTable(Member->Picture, level);
  }
  // Only a control with a window is repainted, so SetLevel can also be called on a detached
  // control.
  if (IsWindow()) {
    Invalidate(nullptr, true);
  }
}

int32_t ColorTableControl::GetLevel() const { return Member->Level; }

const Image &ColorTableControl::GetPicture() const { return Member->Picture; }

// The current colour squares.

struct CurrentColorControlMember {
  explicit CurrentColorControlMember(app::Session &session) : Session(session) {}

  app::Session &Session;
};

CurrentColorControl::CurrentColorControl(Session &session)
    : Member(std::make_unique<CurrentColorControlMember>(session)) {}

CurrentColorControl::~CurrentColorControl() = default;

LRESULT CurrentColorControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_GETDLGCODE: // the keyboard stays with the dialog
    return 0;
  case WM_LBUTTONDOWN: { // chooses the colour being edited
    RECT client = {};
    GetClientRect(client);
    // The session's style is copied, only its edited-colour flag is changed, and it is stored back
    // whole.
    COLORSTYLE style = Member->Session.Color();
    // Square 0 is the front (fore) one and 1 the back one. A press outside both leaves the flag as
    // it was, but the style is still stored and the control repainted.
    switch (ColorSquareAt(ClientBox(client), GET_X_LPARAM(lParam), GET_Y_LPARAM(lParam))) {
    case 0:
      style.useFore = true;
      break;
    case 1:
      style.useFore = false;
      break;
    default:
      break;
    }
    Member->Session.SetColor(style);
    Invalidate(nullptr, true);
    return 0;
  }
  case WM_LBUTTONDBLCLK: // the second press of a double click changes nothing
    return 0;
  case WM_APP_DRAWITEM: // reflected by the dialog from WM_DRAWITEM
    Draw(*reinterpret_cast<const DRAWITEMSTRUCT *>(wParam));
    return TRUE;
  default:
    return Window::WindowProc(message, wParam, lParam);
  }
}

void CurrentColorControl::OnDestroy() { Detach(); }

void CurrentColorControl::Draw(const DRAWITEMSTRUCT &item) {
  // The face first, so that squares drawn before the control was disabled do not stay.
  FillRect(item.hDC, &item.rcItem, GetSysColorBrush(COLOR_BTNFACE));
  if ((item.itemState & ODS_DISABLED) != 0) {
    return;
  }
  const COLORSTYLE &style = Member->Session.Color();
  const COLOR_BOX client = ClientBox(item.rcItem);
  DrawItemDC dc(item.hDC);
  // The edited colour gets a white pen 2 pixels wide, the other a black pen.
  GdiObject white(CreatePen(PS_SOLID, 2, RGB(255, 255, 255)));
  GdiObject black(BLACK_PEN);
  // Each square gets its own brush. RestoreAll puts the DC's earlier pen and brush back before the
  // brush is destroyed at the end of the lambda.
  auto square = [&](const COLOR_BOX &box, uint32_t color, bool edited) {
    GdiObject fill(CreateSolidBrush(ColorOf(color)));
    dc.Select(fill);
    dc.Select(edited ? white : black);
    Rectangle(dc.GetHdc(), box.Left, box.Top, box.Right, box.Bottom);
    dc.RestoreAll();
  };
  // The back square is drawn first, so the front square covers it where they overlap.
  square(BackColorSquare(client), style.Colors[1], !style.useFore);
  square(FrontColorSquare(client), style.Colors[0], style.useFore);
}

// The panel.

struct ColorPanelMember {
  explicit ColorPanelMember(app::Session &session) : Session(session) {}

  app::Session &Session;
  ColorTableControl ColorTable;
  VolumeControl ForeOpacity;
  VolumeControl BackOpacity;
  CurrentColorControl CurrentColor{Session};
  GdiObject Bitmaps[BitmapCount];
  int32_t Level = 0;
  // Raised only around the SetColor in DoDataExchange. While set, WindowProc skips the re-read on
  // tool-changed and colour-replaced messages.
  bool Storing = false; // the panel is storing its own controls' values
};

ColorPanel::ColorPanel(Session &session)
    : Panel(PanelKey, IDD_COLOR_PANEL), Member(std::make_unique<ColorPanelMember>(session)) {}

ColorPanel::~ColorPanel() = default;

LRESULT ColorPanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  // UpdateData(false) reads the track bar into Level, which also stores the colour style. The
  // table is then refilled at the new level.
  case WM_VSCROLL: // the level's track bar, on every scroll code
    UpdateData(false);
    Member->ColorTable.SetLevel(Member->Level);
    return TRUE;
  case WM_APP_TOOLCHANGED:   // the new tool's colours, opacities and mode
  case WM_APP_COLORREPLACED: // a record stored elsewhere (a picked colour, the details)
    // Without this check, a store by the panel itself would be read straight back into the same
    // controls while they are being read.
    if (!Member->Storing) {  // the panel's own store shows what the controls show already
      UpdateData(true);
      Member->CurrentColor.Invalidate(nullptr, true);
    }
    return TRUE;
  default:
    return Panel::WindowProc(message, wParam, lParam);
  }
}

void ColorPanel::OnCommand(int32_t id, int32_t code, HWND control) {
  switch (id) {
  case IDC_COLORING_SINGLE: // a colouring button: store it, then the enabled states follow
  case IDC_COLORING_GRADATION:
  case IDC_COLORING_CYCLE:
  case IDC_COLORING_RANDOM:
    if (code == BN_CLICKED) {
      // First the clicked mode is stored, then the controls are shown again, so that the back
      // opacity's enabled state follows the new mode.
      UpdateData(false);
      UpdateData(true);
    }
    return;
  case IDC_COLOR_DETAILS:
    if (code == BN_CLICKED) {
      // The details dialog works on the session directly: its Validate stores the cycle length on
      // OK.
      ColorDetail detail(Member->Session);
      detail.DoModal(GetHandle());
    }
    return;
  case IDC_COLOR_TABLE: // the space bar's click on the table or the squares does nothing
  case IDC_CURRENT_COLOR:
    return;
  default:
    return Panel::OnCommand(id, code, control);
  }
}

void ColorPanel::OnInitDialog() {
  SetButtonBitmaps(Member->Bitmaps, Bitmaps, BitmapCount);
  HWND self = GetHandle();
  // The table must be attached before CreatePicture, which sizes the picture from the control's
  // client area.
  Member->ColorTable.AttachDlgItem(self, IDC_COLOR_TABLE);
  Member->ColorTable.CreatePicture();
  // CreatePicture filled the picture at level 0, so a stored level of 0 only repaints, while a
  // stored 100 refills the picture at 100.
  Member->ColorTable.SetLevel(Member->Level);
  Member->ForeOpacity.AttachDlgItem(self, IDC_FORE_OPACITY);
  Member->BackOpacity.AttachDlgItem(self, IDC_BACK_OPACITY);
  Member->CurrentColor.AttachDlgItem(self, IDC_CURRENT_COLOR);
  // The level's track bar runs from 0 to 255, and TRUE redraws it with that range.
  SendItemMessage(IDC_COLOR_LEVEL, TBM_SETRANGE, TRUE, MAKELPARAM(0, 255));
  VolumeControl *sliders[2] = {&Member->ForeOpacity, &Member->BackOpacity};
  for (int32_t j = 0; j < 2; ++j) {
    // Each opacity slider takes its range and display from its row in the colour field table.
    sliders[j]->SetRange(OpacityRows[j]->RangeLower, OpacityRows[j]->RangeUpper);
    sliders[j]->SetDisplayMode(OpacityRows[j]->Display);
  }
}

void ColorPanel::OnControlNotify(int32_t id, int32_t code, LPARAM lParam) {
  // Only committed values are stored; other notifications change nothing.
  if (code != ControlCommitted) {
    return;
  }
  switch (id) {
  case IDC_COLOR_TABLE: { // the picked colour becomes the edited colour's red, green and blue
    COLORSTYLE style = Member->Session.Color();
    // Only the edited colour's red, green and blue are changed by the picked colour, as the
    // panel's header describes.
    ApplyPickedColor(style, static_cast<uint32_t>(lParam));
    Member->Session.SetColor(style);
    Member->CurrentColor.Invalidate(nullptr, true);
    return;
  }
  case IDC_FORE_OPACITY:
  case IDC_BACK_OPACITY:
    // A committed opacity stores the whole panel's values, opacities included.
    return UpdateData(false);
  default:
    return;
  }
}

void ColorPanel::DoDataExchange(UpdateControl &exchange) {
  COLORSTYLE style = Member->Session.Color();
  for (int32_t j = 0; j < 2; ++j) {
    // The alpha is the colour's top byte: 0x80112233 gives 128.
    int32_t alpha = static_cast<int32_t>(style.Colors[j] >> 24);
    exchange.ExchangeSliderInt(OpacitySliders[j], alpha);
    alpha = ClampColorLevel(alpha); // the slider cannot go beyond a byte, a stray value neither
    // The clamped alpha goes back into the top byte, keeping red, green and blue: 200 with
    // 0x80112233 gives 0xC8112233.
    style.Colors[j] = (style.Colors[j] & 0x00FFFFFFu) | static_cast<uint32_t>(alpha) << 24;
  }
  exchange.ExchangeTrackBar(IDC_COLOR_LEVEL, Member->Level);
  exchange.ExchangeRadio(Colorings, style.Coloring);
  // The squares and the back opacity follow the current tool. The back opacity is also enabled for
  // every colouring mode other than single.
  const bool components = Member->Session.ToolInfo().UsesColorComponents;
  exchange.EnableControl(IDC_CURRENT_COLOR, components);
  exchange.EnableControl(IDC_BACK_OPACITY, components || style.Coloring != ColoringSingle);
  // Only a read from the controls stores the style, with Storing raised for the call.
  if (!exchange.IsToControls()) {
    FlagScope storing(Member->Storing);
    Member->Session.SetColor(style);
  }
}

void ColorPanel::ExchangeSettings(Registry &store) {
  Panel::ExchangeSettings(store);
  store.SelectSection(PanelKey);
  store.ExchangeInt(LevelName, Member->Level, 0);
  // A stored level from the settings may be out of range, so it is clamped before OnInitDialog
  // hands it to the table.
  if (store.IsLoading()) {
    Member->Level = ClampColorLevel(Member->Level);
  }
}

int32_t ColorPanel::GetLevel() const { return Member->Level; }

// The colour details.

struct ColorDetailMember {
  explicit ColorDetailMember(app::Session &session) : Session(session) {}

  app::Session &Session;
  int32_t CycleLengthEdit = 0;
};

ColorDetail::ColorDetail(Session &session)
    : Dialog(IDD_COLOR_DETAIL), Member(std::make_unique<ColorDetailMember>(session)) {}

ColorDetail::~ColorDetail() = default;

// The dialog edits a copy of the cycle length. The session changes only when Validate accepts it.
void ColorDetail::OnInitDialog() { Member->CycleLengthEdit = Member->Session.Color().CycleLength; }

void ColorDetail::DoDataExchange(UpdateControl &exchange) {
  exchange.ExchangeEditInt(IDC_CYCLE_LENGTH, Member->CycleLengthEdit);
}

bool ColorDetail::Validate() {
  const FIELD &row = ColorFields[ColorCycleLength];
  // Only the lower bound of the field's range is checked. A shorter length shows the error with
  // that bound and keeps the dialog open.
  if (Member->CycleLengthEdit < row.RangeLower) {
    ShowErrorMessage(GetHandle(), IDS_CYCLE_LENGTH_TOO_LOW, static_cast<double>(row.RangeLower));
    return false;
  }
  // The session's current style is copied at confirm time and only its cycle length is changed
  // before it is stored.
  COLORSTYLE style = Member->Session.Color();
  style.CycleLength = Member->CycleLengthEdit;
  Member->Session.SetColor(style);
  return true;
}

} // namespace app
