/*
 * Runs the main frame window: it creates the window at its remembered placement, then the status
 * bar and the tool bar, and lays them out around the view. Commands for the bars, panels, help and
 * the information box are handled here; anything else goes to the Frame base. Close captures bar
 * visibility and the restored placement into the member state, and ExchangeFrameSettings loads or
 * saves that same state.
 */
#include "ui/win32/AppFrame.h"

#include "foundation/Exception.h"
#include "framework/win32/Command.h"
#include "framework/win32/View.h"
#include "resources/ids.h"
#include "services/Registry.h"
#include "services/String.h"
#include "services/win32/Library.h"
#include "ui/win32/AboutDialog.h"
#include "ui/win32/AppWiring.h"

#include <commctrl.h>
#include <shellapi.h>

#include <string>
#include <vector>

namespace app {

namespace {

// One tool-bar entry: its command and picture (0 for a separator).
struct TOOL_BAR_ENTRY {
  int32_t CommandId;
  int32_t BitmapId;
};

// Entries with command 0 become separators and use up no image; the order here is the order of the
// buttons on the bar.
const TOOL_BAR_ENTRY ToolBarEntries[] = {
    {IDM_SAVE_SESSION, IDB_SAVE_SESSION},
    {0, 0},
    {IDM_UNDO, IDB_UNDO},
    {IDM_REDO, IDB_REDO},
    {0, 0},
    {IDM_PAUSE, IDB_PAUSE},
    {IDM_SYMMETRY, IDB_SYMMETRY},
    {0, 0},
    {IDM_ZOOM_OUT, IDB_ZOOM_OUT},
    {IDM_ZOOM_IN, IDB_ZOOM_IN},
    {0, 0},
    {IDM_TOOL_PAINT, IDB_TOOL_PAINT},
    {IDM_TOOL_ERASE, IDB_TOOL_ERASE},
    {IDM_TOOL_BLUR, IDB_TOOL_BLUR},
    {0, 0},
    {IDM_PANEL_GENERAL, IDB_PANEL_GENERAL},
    {IDM_PANEL_SPRAY, IDB_PANEL_SPRAY},
    {IDM_PANEL_COLOR, IDB_PANEL_COLOR},
    {IDM_PANEL_CATALOG, IDB_PANEL_CATALOG},
};

const int ButtonImageSize = 16;
const int32_t FirstPanelCommand = IDM_PANEL_GENERAL;

// Panel commands form one contiguous range, PanelCount long; for example, FirstPanelCommand + 2
// maps to panel index 2.
bool IsPanelCommand(int32_t id) {
  return id >= FirstPanelCommand && id < FirstPanelCommand + PanelCount;
}

const int32_t SystemChooses = static_cast<int32_t>(CW_USEDEFAULT);

} // namespace

struct AppFrameMember {
  HWND ToolBar = nullptr;
  HWND StatusBar = nullptr;
  // CW_USEDEFAULT in every field lets CreateWindows leave the size and position to the system
  // until a placement is saved or loaded.
  RECT NormalRect = {SystemChooses, SystemChooses, SystemChooses, SystemChooses};
  bool Maximize = false;
  bool ShowToolBar = true;
  bool ShowStatusBar = true;
  // Pictures made for tool-bar entries whose bitmap the library lacks, deleted with the frame.
  std::vector<HBITMAP> BlankImages;
};

AppFrame::AppFrame() : Member(std::make_unique<AppFrameMember>()) {}

// The window is destroyed before the blank bitmaps are deleted, so the tool bar no longer refers
// to them.
AppFrame::~AppFrame() {
  if (IsWindow()) {
    Destroy();
  }
  for (HBITMAP image : Member->BlankImages) {
    DeleteObject(image);
  }
}

LRESULT AppFrame::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == GetQuietQueryMessage()) {
    View *view = GetView();
    // Without a live view window the query answers 0.
    return view != nullptr && view->IsWindow() ? view->Send(message, wParam, lParam) : 0;
  }
  return Frame::WindowProc(message, wParam, lParam);
}

void AppFrame::OnCommand(int32_t id, int32_t code, HWND control) {
  switch (id) {
  case IDM_TOOLBAR:
    return ToggleBar(IDC_TOOLBAR, Member->ShowToolBar);
  case IDM_STATUSBAR:
    return ToggleBar(IDC_STATUSBAR, Member->ShowStatusBar);
  case IDM_HELP:
    return ShowHelp();
  case IDM_ABOUT:
    return ShowInformation();
  case IDM_PANELS_AWAY: // Tab: not while a stroke or a pan holds the mouse
    // While any window holds the mouse capture, the key is ignored.
    if (GetCapture() == nullptr) {
      PutAwayOrBringBackPanels();
      UpdateToolBar();
    }
    return;
  default:
    break;
  }
  // Panel commands are checked after the switch because they span a range of ids, not single
  // cases.
  if (IsPanelCommand(id)) {
    TogglePanel(id - FirstPanelCommand);
    UpdateToolBar();
    return;
  }
  Frame::OnCommand(id, code, control);
}

void AppFrame::OnUpdateCommand(int32_t id, Command &command) {
  switch (id) {
  case IDM_TOOLBAR:
    return command.SetCheck(IsWindowVisible(Member->ToolBar) != FALSE);
  case IDM_STATUSBAR:
    return command.SetCheck(IsWindowVisible(Member->StatusBar) != FALSE);
  default:
    break;
  }
  if (IsPanelCommand(id)) {
    command.SetCheck(IsPanelVisible(id - FirstPanelCommand));
    return;
  }
  Frame::OnUpdateCommand(id, command);
}

void AppFrame::Close() {
  if (!IsWindow()) {
    return;
  }
  // Visibility is read from the bars while they still exist, so the next run restores it.
  Member->ShowToolBar = IsWindowVisible(Member->ToolBar) != FALSE;
  Member->ShowStatusBar = IsWindowVisible(Member->StatusBar) != FALSE;
  WINDOWPLACEMENT placement = {};
  placement.length = sizeof placement;
  // rcNormalPosition is the restored rectangle even when the window is maximized; if the call
  // fails, the previous values stay.
  if (GetWindowPlacement(GetHandle(), &placement)) {
    Member->NormalRect = placement.rcNormalPosition;
    Member->Maximize = placement.showCmd == SW_SHOWMAXIMIZED;
  }
  Frame::Close();
}

void AppFrame::CreateWindows(HWND owner) {
  SetAppWindowResources(IDI_BRUSHMOTE, IDR_MAINMENU); // the program's icon and menu
  Create(Member->NormalRect, owner);
  Show(Member->Maximize ? SW_SHOWMAXIMIZED : SW_SHOWNORMAL);
  // The bars are made after the frame exists because they are its children, and RecalcLayout then
  // fits the view between them.
  CreateStatusBar();
  CreateToolBar();
  RecalcLayout();
}

void AppFrame::ExchangeFrameSettings(Registry &store) {
  const RECT32 systemChooses = {SystemChooses, SystemChooses, SystemChooses, SystemChooses};
  store.SelectSection("Frame");
  store.ExchangeBool("ShowToolBar", Member->ShowToolBar, true);
  store.ExchangeBool("ShowStatusBar", Member->ShowStatusBar, true);
  store.ExchangeRect(
      "Window", Member->NormalRect,
      RECT{systemChooses.left, systemChooses.top, systemChooses.right, systemChooses.bottom});
  store.ExchangeBool("Maximize", Member->Maximize, false);
}

RECT AppFrame::GetNormalRect() const { return Member->NormalRect; }

bool AppFrame::IsMaximized() const { return Member->Maximize; }

bool AppFrame::IsToolBarShown() const { return Member->ShowToolBar; }

bool AppFrame::IsStatusBarShown() const { return Member->ShowStatusBar; }

// A missing bar id does nothing; otherwise the visibility flips, the real state is read back into
// shown, and the layout is redone.
void AppFrame::ToggleBar(int32_t id, bool &shown) {
  HWND bar = GetItem(id);
  if (bar == nullptr) {
    return;
  }
  ShowWindow(bar, IsWindowVisible(bar) ? SW_HIDE : SW_SHOW);
  shown = IsWindowVisible(bar) != FALSE;
  RecalcLayout();
}

void AppFrame::ShowHelp() {
  String document;
  document.Load(IDS_HELP_FILE);
  // The document's path: the library's drive and folder, then the document's own place.
  char library[MAX_PATH + 1] = {};
  GetModuleFileNameA(GetLibraryHandle(), library, MAX_PATH);
  std::string path = library;
  // Keeps everything up to the last separator, so "C:\dir\lib.dll" becomes "C:\dir\"; with no
  // separator, npos + 1 wraps to 0 and the whole name is erased.
  path.erase(path.find_last_of("\\/:") + 1);
  path += document.GetText();
  auto result = reinterpret_cast<INT_PTR>(
      ShellExecuteA(GetHandle(), "open", path.c_str(), nullptr, nullptr, SW_SHOWDEFAULT));
  // ShellExecuteA reports failure with values of 32 or less.
  if (result <= 32) {
    throw FileException(ErrorHelpFile, path.c_str());
  }
}

void AppFrame::ShowInformation() {
  AboutDialog dialog;
  dialog.DoModal(GetHandle());
}

void AppFrame::CreateStatusBar() {
  // The status bar is created without WS_VISIBLE and is shown only when the setting asks for it.
  Member->StatusBar = CreateStatusWindowA(WS_CHILD, "", GetHandle(), IDC_STATUSBAR);
  if (Member->StatusBar == nullptr) {
    throw Exception(ErrorCreateWindow);
  }
  if (Member->ShowStatusBar) {
    ShowWindow(Member->StatusBar, SW_SHOW);
  }
}

void AppFrame::CreateToolBar() {
  HINSTANCE library = GetLibraryHandle();
  HWND bar = CreateWindowExA(
      0, TOOLBARCLASSNAMEA, nullptr, WS_CHILD | TBSTYLE_TOOLTIPS | CCS_TOP, 0, 0, 0, 0, GetHandle(),
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(IDC_TOOLBAR)), library, nullptr);
  if (bar == nullptr) {
    throw Exception(ErrorCreateWindow);
  }
  Member->ToolBar = bar;
  // The button structure size must be set before any TB_ADDBUTTONS message.
  SendMessageA(bar, TB_BUTTONSTRUCTSIZE, sizeof(TBBUTTON), 0);
  SendMessageA(bar, TB_SETBITMAPSIZE, 0, MAKELPARAM(ButtonImageSize, ButtonImageSize));
  // Each bitmap added holds one image, so the running count is the next image's index; for
  // example, UNDO, after SAVE_SESSION and a separator, gets image 1.
  int images = 0;
  for (const TOOL_BAR_ENTRY &entry : ToolBarEntries) {
    int image = 0;
    if (entry.BitmapId != 0) {
      TBADDBITMAP bitmap = {library, static_cast<UINT_PTR>(entry.BitmapId)};
      // Resource type 2 is RT_BITMAP.
      if (FindResourceA(library, MAKEINTRESOURCEA(entry.BitmapId), MAKEINTRESOURCEA(2)) ==
          nullptr) {
        // A picture the library lacks: an empty one keeps the later buttons on their own.
        HDC screen = GetDC(nullptr);
        HBITMAP blank = CreateCompatibleBitmap(screen, ButtonImageSize, ButtonImageSize);
        ReleaseDC(nullptr, screen);
        Member->BlankImages.push_back(blank);
        // With a null instance, TBADDBITMAP takes the bitmap handle itself in place of a resource
        // id.
        bitmap = {nullptr, reinterpret_cast<UINT_PTR>(blank)};
      }
      SendMessageA(bar, TB_ADDBITMAP, 1, reinterpret_cast<LPARAM>(&bitmap));
      image = images++;
    }
    TBBUTTON button = {};
    button.iBitmap = image;
    button.idCommand = entry.CommandId;
    button.fsState = TBSTATE_ENABLED;
    button.fsStyle = entry.CommandId == 0 ? BTNS_SEP : BTNS_BUTTON;
    SendMessageA(bar, TB_ADDBUTTONSA, 1, reinterpret_cast<LPARAM>(&button));
  }
  // Sizes the bar to its buttons and to the parent's width.
  SendMessageA(bar, TB_AUTOSIZE, 0, 0);
  if (Member->ShowToolBar) {
    ShowWindow(bar, SW_SHOW);
  }
}

} // namespace app
