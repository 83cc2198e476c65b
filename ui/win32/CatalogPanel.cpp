/*
 * Keeps the catalog panel's list box in step with a SprayCatalog held in CatalogPanelMember.
 * OnInitDialog reads the starting catalog and fills the list. Each button handler changes the
 * catalog first and then copies that change into the list at the same index, and OnDestroy writes
 * a changed catalog back before emptying both. Choosing a list entry copies its spray style, with
 * the session's current colour, into the session. The list is owner-drawn: DrawItem shows each
 * entry's name and thumbnail, and PaintThumbnailSlice paints missing thumbnails for the rows in
 * sight a few milliseconds per idle call.
 */
#include "ui/win32/CatalogPanel.h"

#include "document/Session.h"
#include "document/Tools.h"
#include "foundation/Exception.h"
#include "foundation/Image.h"
#include "framework/win32/DC.h"
#include "framework/win32/ErrorReport.h"
#include "framework/win32/UpdateControl.h"
#include "framework/win32/Window.h"
#include "resources/ids.h"
#include "services/Registry.h"
#include "services/String.h"
#include "services/win32/Library.h"
#include "ui/SprayCatalog.h"
#include "ui/SprayPreview.h"
#include "ui/win32/AppWiring.h"
#include "ui/win32/FileDialog.h"
#include "ui/win32/NameDialog.h"

#include <commdlg.h>

namespace app {

namespace {

// The four buttons and their pictures.
const BUTTON_BITMAP ButtonBitmaps[] = {
    {IDC_CATALOG_ADD, IDB_CATALOG_ADD},
    {IDC_CATALOG_REPLACE, IDB_CATALOG_REPLACE},
    {IDC_CATALOG_REMOVE, IDB_CATALOG_REMOVE},
    {IDC_CATALOG_OPEN, IDB_CATALOG_OPEN},
};
// The number of buttons, which also sizes CatalogPanelMember::Bitmaps, so each picture loaded in
// OnInitDialog has its own slot.
const int32_t ButtonCount = sizeof ButtonBitmaps / sizeof ButtonBitmaps[0];

// Shows a failure of reading or writing a catalog, owned by the window.
CatalogReport ReportTo(HWND owner) {
  // The window handle is captured by value, so the report is owned by the window that was main
  // when the reader was handed this function, not when the failure occurs.
  return [owner](const std::exception &caught) { ReportException(owner, caught); };
}

// An item: the name's line over the thumbnail, with a margin.
const int32_t NameHeight = 14, ItemMargin = 2;
// The time an idle call of the thumbnails may take: turns are painted one by one until it has
// passed (a turn of a spray of many particles costs more than one of a few).
const double ThumbnailSliceMs = 4.0;

// The performance counter converted to milliseconds; only differences between two calls are used,
// to time a thumbnail slice.
double Milliseconds() {
  LARGE_INTEGER now, frequency;
  ::QueryPerformanceCounter(&now);
  ::QueryPerformanceFrequency(&frequency);
  // The counter's ticks times 1000 over its ticks per second, so a tick count equal to the
  // frequency gives 1000 ms.
  return 1000.0 * static_cast<double>(now.QuadPart) / static_cast<double>(frequency.QuadPart);
}

} // namespace

// The panel's state, kept apart from the window so that it outlives each creation and destruction
// of the panel's window.
struct CatalogPanelMember {
  explicit CatalogPanelMember(app::Session &session) : Session(session) {}

  app::Session &Session;
  String CatalogFile; // the chosen catalog file; null until the user chose one
  GdiObject Bitmaps[ButtonCount];
  // Copied from the catalog in OnDestroy and handed back to it in OnInitDialog. Saved as "Select",
  // with -1 meaning no selection.
  int32_t Selection = -1; // the selection when the window was last destroyed
  SprayCatalog Catalog;
  PreviewThumbnails Thumbnails;
};

CatalogPanel::CatalogPanel(Session &session)
    : Panel("Panel\\Catalog", IDD_CATALOG_PANEL),
      Member(std::make_unique<CatalogPanelMember>(session)) {}

CatalogPanel::~CatalogPanel() = default;

// The chosen file when its name is not empty, else the settings file name with ".spr". Open uses
// this as the starting name, and OnDestroy uses it as the place to write.
std::string CatalogPanel::GetCatalogPath() const {
  // A stored empty name is no choice: it would name no file at all.
  if (Member->CatalogFile.GetLength() > 0) {
    return Member->CatalogFile.GetText();
  }
  return GetSettingsFileName(".spr").GetText();
}

const SprayCatalog &CatalogPanel::GetCatalog() const { return Member->Catalog; }

void CatalogPanel::OnInitDialog() {
  // Grey button faces in the pictures follow the system's button colour.
  for (int32_t i = 0; i < ButtonCount; ++i) {
    // LR_LOADMAP3DCOLORS maps the picture's grey tones to the system's 3D colours.
    HANDLE bitmap = LoadImageA(GetLibraryHandle(), MAKEINTRESOURCEA(ButtonBitmaps[i].BitmapId),
                               IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS);
    // The bitmap is owned by the member's GdiObject, not by the button, so it stays alive while
    // the button shows it.
    Member->Bitmaps[i].Attach(bitmap);
    SendItemMessage(ButtonBitmaps[i].Id, BM_SETIMAGE, IMAGE_BITMAP,
                    reinterpret_cast<LPARAM>(bitmap));
  }
  const std::string user = GetCatalogPath();
  const std::string preset = std::string(GetPresetDirectory().GetText()) + "preset.spr";
  // Each row is the name's line, a half-size preview strip, and a margin above and below:
  // NameHeight 14 plus half the strip height plus 4.
  SendItemMessage(IDC_CATALOG_LIST, LB_SETITEMHEIGHT, 0,
                  NameHeight + PreviewStripHeight() / 2 + 2 * ItemMargin);
  // The user's file is read first, and the preset file only when that one cannot be used. The
  // remembered selection is then applied, and the list is filled to match it.
  ReadStartingCatalog(Member->Catalog, user.c_str(), preset.c_str(), ReportTo(GetMainWindow()));
  Member->Catalog.SetSelection(Member->Selection);
  FillList();
}

LRESULT CatalogPanel::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  // WM_DRAWITEM carries the control's id in wParam, so only the catalog list is drawn here. Every
  // other owner-drawn item goes to the panel.
  if (message == WM_DRAWITEM && wParam == IDC_CATALOG_LIST) {
    DrawItem(*reinterpret_cast<const DRAWITEMSTRUCT *>(lParam));
    return TRUE;
  }
  return Panel::WindowProc(message, wParam, lParam);
}

// The name, then the thumbnail when it is painted (a blank of its size until then).
void CatalogPanel::DrawItem(const DRAWITEMSTRUCT &item) {
  // itemID is -1 when an empty list box draws its focus, and an index the catalog no longer has
  // draws nothing either.
  const int32_t index = static_cast<int32_t>(item.itemID);
  if (index < 0 || index >= Member->Catalog.GetCount())
    return;
  const bool selected = (item.itemState & ODS_SELECTED) != 0;
  ::FillRect(item.hDC, &item.rcItem, ::GetSysColorBrush(selected ? COLOR_HIGHLIGHT : COLOR_WINDOW));
  const CATALOG_ENTRY &entry = Member->Catalog.GetEntry(index);
  RECT name = item.rcItem;
  name.left += ItemMargin;
  name.bottom = name.top + NameHeight;
  ::SetBkMode(item.hDC, TRANSPARENT);
  ::SetTextColor(item.hDC, ::GetSysColor(selected ? COLOR_HIGHLIGHTTEXT : COLOR_WINDOWTEXT));
  ::DrawTextA(item.hDC, entry.Name.c_str(), -1, &name,
              DT_SINGLELINE | DT_VCENTER | DT_NOPREFIX | DT_END_ELLIPSIS);
  // The thumbnail starts under the name's line, inset by the margin like the name.
  const int32_t left = item.rcItem.left + ItemMargin, top = item.rcItem.top + NameHeight;
  const Image *thumbnail = Member->Thumbnails.Find(entry.Style);
  // Until a thumbnail for this style exists with a width, a button-face block of the half-strip
  // size holds its place, so the row does not jump when the thumbnail arrives.
  if (thumbnail == nullptr || thumbnail->GetWidth() == 0) {
    RECT blank = {left, top, left + PreviewStripWidth() / 2, top + PreviewStripHeight() / 2};
    ::FillRect(item.hDC, &blank, ::GetSysColorBrush(COLOR_BTNFACE));
    return;
  }
  DrawRgbaPixels(item.hDC, left, top, *thumbnail);
}

// Returns false when the panel is hidden or destroyed, so the run stops asking it for idle work.
bool CatalogPanel::PaintThumbnailSlice() {
  HWND self = GetHandle();
  if (self == nullptr || !::IsWindowVisible(self))
    return false;
  HWND list = ::GetDlgItem(self, IDC_CATALOG_LIST);
  const int32_t count = Member->Catalog.GetCount();
  const LRESULT top = ::SendMessageA(list, LB_GETTOPINDEX, 0, 0);
  const LRESULT itemHeight = ::SendMessageA(list, LB_GETITEMHEIGHT, 0, 0);
  RECT client = {};
  ::GetClientRect(list, &client);
  if (top == LB_ERR || itemHeight <= 0)
    return false;
  // The last row in sight, counting a partly shown row at the bottom: top 5, a client height of
  // 100 and rows of 40 give rows 5 to 7.
  const int32_t last = static_cast<int32_t>(top + client.bottom / itemHeight);
  for (int32_t i = static_cast<int32_t>(top); i <= last && i < count; ++i) {
    const SPRAYSTYLE &style = Member->Catalog.GetEntry(i).Style;
    // Thumbnails are looked up by style, so a row whose style already has one costs nothing.
    if (Member->Thumbnails.Find(style) != nullptr)
      continue;
    const double start = Milliseconds();
    bool painted = false;
    // One turn per Paint call, repeated until the thumbnail is done or ThumbnailSliceMs has passed
    // since this row began. Only the first missing row in sight is worked on per call.
    while (!(painted = Member->Thumbnails.Paint(style, 1)) &&
           Milliseconds() - start < ThumbnailSliceMs) {
    }
    // Time ran out before the thumbnail was finished: true asks for another idle call to go on
    // with it.
    if (!painted)
      return true;
    // Painted: every item in sight with the same settings shows it.
    ::InvalidateRect(list, nullptr, FALSE);
    // True even after finishing, so the next idle call looks for the next missing row in sight.
    // False comes only when none is missing.
    return true;
  }
  return false;
}

int32_t CatalogPanel::GetThumbnailCount() const { return Member->Thumbnails.GetCount(); }

// The catalog is written before it is cleared, and only when changed. A write failure is reported
// without an owner window, and the teardown goes on.
void CatalogPanel::OnDestroy() {
  if (Member->Catalog.IsModified()) {
    try {
      Member->Catalog.Write(GetCatalogPath().c_str());
    } catch (const std::exception &caught) {
      ReportException(nullptr, caught);
    }
  }
  // The selection is taken before Clear, which would otherwise lose it, and is handed back in the
  // next OnInitDialog.
  Member->Selection = Member->Catalog.GetSelection();
  SendItemMessage(IDC_CATALOG_LIST, LB_RESETCONTENT, 0, 0);
  Member->Catalog.Clear();
  Panel::OnDestroy();
}

void CatalogPanel::OnCommand(int32_t id, int32_t code, HWND control) {
  // List notifications stop here and never reach Panel::OnCommand; only a selection change acts.
  if (id == IDC_CATALOG_LIST) {
    if (code == LBN_SELCHANGE) {
      Select();
    }
    return;
  }
  // Non-click notifications of the buttons, and every other control, go to the panel's own
  // handling.
  if (code != BN_CLICKED) {
    return Panel::OnCommand(id, code, control);
  }
  switch (id) {
  case IDC_CATALOG_ADD:
    return Add(); // the current spray style under a new name
  case IDC_CATALOG_REPLACE:
    return Replace(); // the selected entry becomes the current style
  case IDC_CATALOG_REMOVE:
    return Remove(); // the selected entry goes
  case IDC_CATALOG_OPEN:
    return Open(); // another catalog file
  default:
    return Panel::OnCommand(id, code, control);
  }
}

void CatalogPanel::DoDataExchange(UpdateControl &exchange) {
  // No selection (-1) disables the two buttons that act on the selected entry.
  const bool selected = Member->Catalog.GetSelection() >= 0;
  exchange.EnableControl(IDC_CATALOG_REPLACE, selected);
  exchange.EnableControl(IDC_CATALOG_REMOVE, selected);
}

void CatalogPanel::ExchangeSettings(Registry &store) {
  Panel::ExchangeSettings(store);
  // "File" defaults to null, which GetCatalogPath treats like an empty name: the default catalog
  // path.
  store.ExchangeString("File", Member->CatalogFile, nullptr);
  store.ExchangeInt("Select", Member->Selection, -1);
}

// Nothing changes when the name dialog is not confirmed with OK.
void CatalogPanel::Add() {
  String untitled;
  untitled.Load(IDS_UNTITLED);
  NameDialog dialog;
  dialog.SetName(untitled.GetText());
  if (dialog.DoModal(GetHandle()) != IDOK) {
    return;
  }
  SprayCatalog &catalog = Member->Catalog;
  const int32_t before = catalog.GetSelection();
  // Add returns the new entry's index in the catalog's order, and the list box row is inserted at
  // that same index, so row numbers keep matching catalog indexes.
  const int32_t index = catalog.Add(dialog.GetName().GetText(), Member->Session.Spray());
  const LRESULT item =
      SendItemMessage(IDC_CATALOG_LIST, LB_INSERTSTRING, static_cast<WPARAM>(index),
                      reinterpret_cast<LPARAM>(dialog.GetName().GetText()));
  // When the list box refuses the row, the catalog entry is taken out and the earlier selection
  // restored, so the catalog and the list still match before the error is thrown.
  if (item == LB_ERR || item == LB_ERRSPACE) {
    catalog.Remove(); // the new entry, which Add selected
    catalog.SetSelection(before);
    throw Exception(ErrorAddItem);
  }
  ShowSelection();
}

void CatalogPanel::Replace() {
  // The list is refreshed only when the catalog reports a replacement.
  if (Member->Catalog.Replace(Member->Session.Spray())) {
    UpdateData(true);
  }
}

void CatalogPanel::Remove() {
  // The index is read before Remove, which changes the catalog's selection, so that the right list
  // box row is deleted.
  const int32_t index = Member->Catalog.GetSelection();
  if (!Member->Catalog.Remove()) {
    return;
  }
  SendItemMessage(IDC_CATALOG_LIST, LB_DELETESTRING, static_cast<WPARAM>(index), 0);
  // The list box then shows whatever selection the catalog kept after the removal.
  ShowSelection();
}

void CatalogPanel::Open() {
  const std::string current = GetCatalogPath();
  FileDialog dialog(IDS_CATALOG_FILE_TITLE, IDS_CATALOG_FILE_FILTER, current.c_str(), "spr",
                    OFN_NOCHANGEDIR, GetHandle());
  // A cancelled dialog or an empty file name leaves the catalog and the chosen file as they were.
  if (!dialog.ChooseFile() || dialog.GetFileName()[0] == '\0') {
    return;
  }
  const std::string chosen = dialog.GetFileName();
  const HWND panel = GetHandle();
  // Turns the Yes/No/Cancel box into the catalog's answers. Any result other than Cancel or No
  // counts as Yes.
  auto ask = [panel]() {
    switch (ShowMessageId(panel, IDS_QUESTION_SAVE_CATALOG, MB_YESNOCANCEL | MB_ICONQUESTION)) {
    case IDCANCEL:
      return CatalogAnswerCancel;
    case IDNO:
      return CatalogAnswerNo;
    default:
      return CatalogAnswerYes;
    }
  };
  // The new file is remembered only when OpenCatalog reports success. The list is refilled in
  // either case, from whatever the catalog now holds.
  if (OpenCatalog(Member->Catalog, current.c_str(), chosen.c_str(), ask,
                  ReportTo(GetMainWindow()))) {
    Member->CatalogFile.Assign(chosen.c_str());
  }
  FillList();
}

void CatalogPanel::Select() {
  const LRESULT index = SendItemMessage(IDC_CATALOG_LIST, LB_GETCURSEL, 0, 0);
  // LB_ERR, when the list has no selection, becomes -1, the catalog's own "no selection".
  Member->Catalog.SetSelection(index == LB_ERR ? -1 : static_cast<int32_t>(index));
  // Nothing is handed to the session when no entry is selected. The buttons' enabled states are
  // still refreshed below.
  if (const SPRAYSTYLE *entry = Member->Catalog.GetSelectedStyle()) {
    SPRAYSTYLE style = *entry;
    style.Color = Member->Session.Spray().Color; // a catalog keeps no colours
    Member->Session.SetSpray(style);             // the spray panel hears of it through the session
  }
  UpdateData(true);
}

void CatalogPanel::FillList() {
  const SprayCatalog &catalog = Member->Catalog;
  // The list box is emptied first, then filled with every name in catalog order, so that row i is
  // catalog entry i.
  SendItemMessage(IDC_CATALOG_LIST, LB_RESETCONTENT, 0, 0);
  for (int32_t i = 0; i < catalog.GetCount(); ++i) {
    const LRESULT item =
        SendItemMessage(IDC_CATALOG_LIST, LB_INSERTSTRING, static_cast<WPARAM>(i),
                        reinterpret_cast<LPARAM>(catalog.GetEntry(i).Name.c_str()));
    if (item == LB_ERR || item == LB_ERRSPACE) {
      throw Exception(ErrorAddItem);
    }
  }
  ShowSelection();
}

void CatalogPanel::ShowSelection() {
  // A catalog selection of -1 clears the list box's selection.
  SendItemMessage(IDC_CATALOG_LIST, LB_SETCURSEL,
                  static_cast<WPARAM>(Member->Catalog.GetSelection()), 0);
  UpdateData(true);
}

} // namespace app
