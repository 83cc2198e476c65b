#include "ui/win32/AppView.h"

#include "document/AppDoc.h"
#include "document/Session.h"
#include "document/Tools.h"
#include "engine/Core.h"
#include "foundation/Image.h"
#include "framework/win32/Command.h"
#include "framework/win32/DC.h"
#include "framework/win32/Frame.h"
#include "resources/ids.h"
#include "services/Options.h"
#include "services/String.h"
#include "ui/win32/AppWiring.h"
#include "ui/win32/OptionsDialog.h"

#include <algorithm>
#include <exception>
#include <limits>

namespace app {

struct AppViewMember {
  bool Paused = false;    // the Pause command is on
  bool Inactive = false;  // the host application is not the active one
  bool Suspended = false; // the window is going away, or an options change is being applied
  bool NotReady = true;   // no initial update yet, or the frame is closing
  bool Quiet = true;      // quiet at the last display step and not woken since
  Image BackBuffer;
  int32_t MarginX = DefaultMarginX;
  int32_t MarginY = DefaultMarginY;
  int32_t Zoom = DefaultZoom;
  int32_t TurnsSinceDisplay = 0;
  uint32_t LastTurnTime = 0;
  bool ReportPaintFailure = true;
  uint64_t Turns = 0;
};

namespace {

POINT MessagePosition(LPARAM lParam) {
  return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

CONTENT_RECT Intersect(const CONTENT_RECT &a, const CONTENT_RECT &b) {
  return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
}

} // namespace

AppView::AppView(Session &session) : Member(std::make_unique<AppViewMember>()) {
  SetDocument(new AppDoc(session));
}

AppView::~AppView() = default;

UINT AppView::GetQuietQueryMessage() { return app::GetQuietQueryMessage(); }

LRESULT AppView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_PAINT: // the frame around the picture and the visible part of the picture
    OnPaint();
    return 0;
  case WM_ACTIVATEAPP: // no turns while the host application is inactive
    Member->Inactive = wParam == 0;
    return 0;
  case WM_MOUSEMOVE:
    SendToolEvent(ToolEventMouseMove, MessagePosition(lParam), 0);
    return 0;
  case WM_LBUTTONDOWN:
    SetFocus(GetHandle());
    SendToolEvent(ToolEventButtonDown, MessagePosition(lParam), 0);
    return 0;
  case WM_LBUTTONUP:
    SendToolEvent(ToolEventButtonUp, MessagePosition(lParam), 0);
    return 0;
  case WM_LBUTTONDBLCLK:
    SendToolEvent(ToolEventDoubleClick, MessagePosition(lParam), 0);
    return 0;
  case WM_RBUTTONDOWN:
    SendToolEvent(ToolEventRightButtonDown, MessagePosition(lParam), 0);
    return 0;
  case WM_KEYDOWN:
    SendToolEvent(ToolEventKeyDown, LastMessagePosition(), static_cast<int32_t>(wParam));
    return 0;
  case WM_KEYUP:
    SendToolEvent(ToolEventKeyUp, LastMessagePosition(), static_cast<int32_t>(wParam));
    return 0;
  case WM_CAPTURECHANGED: // the view itself takes the capture anew: the stroke is cancelled
    if (reinterpret_cast<HWND>(lParam) == GetHandle() && GetSession().IsToolCapturing()) {
      SendToolEvent(ToolEventCancel, POINT{0, 0}, 0);
    }
    return 0;
  case WM_APP_OPTIONSCHANGED:
    OnOptionsChanged();
    return 0;
  default:
    if (message == GetQuietQueryMessage()) {
      return IsQuiet() ? 1 : 0;
    }
    return View::WindowProc(message, wParam, lParam);
  }
}

void AppView::OnDestroy() {
  Member->Suspended = true;
  View::OnDestroy();
}

void AppView::OnCommand(int32_t id, int32_t, HWND) {
  switch (id) {
  case IDM_OPTION:
    return RunOptionsDialog();
  case IDM_TOOL_PAINT:
  case IDM_TOOL_ERASE:
  case IDM_TOOL_BLUR:
    return OnSelectTool(FindValue(ToolTable, id));
  case IDM_UNDO:
    return OnUndoRedo(true);
  case IDM_REDO:
    return OnUndoRedo(false);
  case IDM_CLEAR:
    return OnClear();
  case IDM_PAUSE:
    Member->Paused = !Member->Paused;
    return PostToolBarUpdate();
  case IDM_ERASE_PARTICLES:
    return GetAppDoc().EraseParticles();
  case IDM_ZOOM_OUT:
    return SetZoom(ZoomOut(Member->Zoom));
  case IDM_ZOOM_IN:
    return SetZoom(ZoomIn(Member->Zoom));
  case IDM_MAT_CHECK:
  case IDM_MAT_WHITE:
  case IDM_MAT_BLACK:
    return OnSelectMat(FindValue(MatTable, id));
  default:
    if (FindValue(ZoomTable, id) > 0) {
      return SetZoom(FindValue(ZoomTable, id));
    }
    return View::OnCommand(id, 0, nullptr);
  }
}

void AppView::OnInitialUpdate() {
  const CONTENT_POINT size = GetContentSize(GetLayout());
  SetContentSize(size.X, size.Y);
  GetAppDoc().GetEngine().SetMode(GetSession().Tool());
  UpdateTitle();
  Member->NotReady = false;
}

bool AppView::OnIdle() {
  if (!WantsTurns()) {
    return false;
  }
  const uint32_t now = GetTickCount();
  if (static_cast<int32_t>(now - Member->LastTurnTime) >= GetSession().Options().TurnInterval) {
    TurnStep();
    Member->LastTurnTime = now;
  }
  return true;
}

void AppView::OnUpdateCommand(int32_t id, Command &command) {
  View::OnUpdateCommand(id, command);
  switch (id) {
  case IDM_TOOL_PAINT:
  case IDM_TOOL_ERASE:
  case IDM_TOOL_BLUR:
    return command.SetCheck(FindValue(ToolTable, id) == GetSession().Tool());
  case IDM_UNDO:
    return command.Enable(GetAppDoc().CanUndo() && IsQuiet());
  case IDM_REDO:
    return command.Enable(GetAppDoc().CanRedo() && IsQuiet());
  case IDM_PAUSE:
    return command.SetCheck(Member->Paused);
  case IDM_ERASE_PARTICLES:
    return command.Enable(IsEngineBusy());
  case IDM_MAT_CHECK:
  case IDM_MAT_WHITE:
  case IDM_MAT_BLACK:
    return command.SetCheck(FindValue(MatTable, id) == GetSession().Options().ViewMat);
  default:
    if (FindValue(ZoomTable, id) > 0) {
      command.SetCheck(FindValue(ZoomTable, id) == Member->Zoom);
    }
    return;
  }
}

void AppView::OnSize(int32_t type, int32_t width, int32_t height) {
  View::OnSize(type, width, height);
  Invalidate(nullptr, true);
}

void AppView::OnFrameClose() {
  Member->NotReady = true;
  View::OnFrameClose();
}

void AppView::UpdateTitle() {
  Frame *frame = GetFrame();
  if (frame == nullptr) {
    return;
  }
  String name;
  name.Load(IDS_PRODUCT_NAME);
  String title;
  title.FormatResource(IDS_TITLE_FORMAT, name.GetText(), Member->Zoom);
  frame->SetText(title.GetText());
}

void AppView::SetZoom(int32_t zoom) {
  Member->Zoom = zoom;
  const CONTENT_POINT size = GetContentSize(GetLayout());
  SetContentSize(size.X, size.Y);
  Invalidate(nullptr, true);
  UpdateTitle();
}

int32_t AppView::GetZoom() const { return Member->Zoom; }

bool AppView::IsPaused() const { return Member->Paused; }

bool AppView::IsQuiet() const { return Member->Quiet && !IsEngineBusy(); }

uint64_t AppView::GetTurnCount() const { return Member->Turns; }

Session &AppView::GetSession() const { return GetAppDoc().GetSession(); }

AppDoc &AppView::GetAppDoc() const { return *static_cast<AppDoc *>(GetDocument()); }

VIEW_LAYOUT AppView::GetLayout() const {
  VIEW_LAYOUT layout;
  const auto [width, height] = GetAppDoc().GetPictureSize();
  layout.PictureWidth = width;
  layout.PictureHeight = height;
  layout.Zoom = Member->Zoom;
  layout.MarginX = Member->MarginX;
  layout.MarginY = Member->MarginY;
  RECT client = {};
  if (GetHandle() != nullptr) {
    GetClientRect(client);
  }
  layout.ClientWidth = client.right - client.left;
  layout.ClientHeight = client.bottom - client.top;
  return layout;
}

const Image &AppView::GetBackBuffer() const { return Member->BackBuffer; }

void AppView::DrawPicture(HDC dc, const CONTENT_RECT &clip) {
  const VIEW_LAYOUT layout = GetLayout();
  const CONTENT_RECT area = Intersect(GetPictureArea(layout), clip);
  if (area.IsEmpty()) {
    return;
  }
  const int32_t width = area.Right - area.Left;
  const int32_t height = area.Bottom - area.Top;
  try {
    Member->BackBuffer.Create(width, height, 3);
  } catch (const std::exception &) {
    // Too large a back buffer: 100 % is likelier to fit next time. The zoom goes back through
    // the zoom command, after this paint, so that layout and title follow it. Only the first
    // failure after a good paint is reported.
    if (Member->Zoom > 100) {
      PostMessageA(GetHandle(), WM_COMMAND, MAKEWPARAM(IDM_ZOOM_100, 0), 0);
    }
    if (Member->ReportPaintFailure) {
      Member->ReportPaintFailure = false;
      throw;
    }
    return;
  }
  ComposeArea(layout, GetAppDoc().GetPicture(), GetSession().Options().ViewMat, area,
              Member->BackBuffer);
  SetDIBitsToDevice(dc, area.Left, area.Top, static_cast<DWORD>(width), static_cast<DWORD>(height),
                    0, 0, 0, static_cast<UINT>(height), Member->BackBuffer.GetBits(),
                    reinterpret_cast<const BITMAPINFO *>(&Member->BackBuffer.GetHeader()),
                    DIB_RGB_COLORS);
  Member->ReportPaintFailure = true;
}

void AppView::OnPaint() {
  PaintDC paint(GetHandle());
  HDC dc = paint.GetHdc();
  PrepareDC(dc);
  const CONTENT_RECT area = GetPictureArea(GetLayout());
  RECT border = {area.Left - 1, area.Top - 1, area.Right + 1, area.Bottom + 1};
  FrameRect(dc, &border, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
  RECT box = {};
  GetClipBox(dc, &box);
  DrawPicture(dc, CONTENT_RECT{box.left, box.top, box.right, box.bottom});
}

void AppView::TurnStep() {
  if (!IsWindow() || !IsEnabled() || !IsVisible()) {
    return;
  }
  GetAppDoc().Turn();
  ++Member->Turns;
  if (Member->TurnsSinceDisplay < std::numeric_limits<int32_t>::max()) {
    ++Member->TurnsSinceDisplay;
  }
  if (Member->TurnsSinceDisplay >= GetSession().Options().DisplayingInterval) {
    DisplayStep();
  }
  SendToolEvent(ToolEventTurn, LastMessagePosition(), 0);
}

void AppView::DisplayStep() {
  AppDoc &document = GetAppDoc();
  // Only what the engine wrote since the last display step is drawn again; every screen pixel
  // shows the same picture pixel whatever area is drawn, so this equals a whole redraw.
  const POINT scroll = GetScrollPosition();
  const CONTENT_RECT changed =
      GetChangedArea(GetLayout(), document.TakeDisplayRect(), CONTENT_POINT{scroll.x, scroll.y});
  {
    ClientDC client(GetHandle());
    PrepareDC(client.GetHdc());
    DrawPicture(client.GetHdc(), changed);
  }
  Member->TurnsSinceDisplay = 0;
  if (!IsEngineBusy()) {
    Member->Quiet = true;
    document.RecordChange();
    PostToolBarUpdate();
  }
}

void AppView::SendToolEvent(int32_t code, POINT client, int32_t key) {
  AppDoc &document = GetAppDoc();
  const POINT scroll = GetScrollPosition();
  const CONTENT_POINT pixel =
      ContentToPicture(GetLayout(), client.x + scroll.x, client.y + scroll.y);
  TOOL_EVENT event = {};
  event.Position = PICTURE_POINT{static_cast<double>(pixel.X), static_cast<double>(pixel.Y)};
  event.Picture = &document.GetPicture();
  event.Engine = &document.GetEngine();
  event.EventCode = code;
  event.KeyCode = key;
  GetSession().DispatchToolEvent(event);
  const bool holding = GetCapture() == GetHandle();
  if (GetSession().IsToolCapturing() && !holding) {
    SetCapture();
  } else if (!GetSession().IsToolCapturing() && holding) {
    ReleaseCapture();
  }
  if (Member->Quiet && IsEngineBusy()) {
    Member->Quiet = false;
    PostToolBarUpdate();
  }
}

POINT AppView::LastMessagePosition() const {
  const DWORD position = GetMessagePos();
  POINT point = {static_cast<short>(LOWORD(position)), static_cast<short>(HIWORD(position))};
  ScreenToClient(point);
  return point;
}

bool AppView::IsEngineBusy() const { return GetAppDoc().GetEngine().HasParticles(); }

bool AppView::WantsTurns() const {
  const AppViewMember &m = *Member;
  return !(m.Paused || m.Inactive || m.Suspended || m.NotReady || m.Quiet);
}

void AppView::PostToolBarUpdate() const {
  if (HWND frame = HandleOf(GetFrame())) {
    PostMessageA(frame, WM_APP_UPDATETOOLBAR, 0, 0);
  }
}

void AppView::OnUndoRedo(bool undo) {
  AppDoc &document = GetAppDoc();
  // Only between painting actions: a replay onto a picture with unrecorded paint would mix the
  // two and lose the unrecorded part from the history.
  if (!IsQuiet() || !(undo ? document.CanUndo() : document.CanRedo())) {
    return;
  }
  if (undo) {
    document.Undo();
  } else {
    document.Redo();
  }
  document.TakeDisplayRect(); // the whole view is painted anew below
  Invalidate(nullptr, false);
  PostToolBarUpdate();
}

void AppView::OnClear() {
  AppDoc &document = GetAppDoc();
  document.ClearPicture();
  if (IsEngineBusy()) {
    return; // the next display step shows it, the quiet one records it
  }
  document.RecordChange();
  document.TakeDisplayRect();
  PostToolBarUpdate();
  Invalidate(nullptr, false);
}

void AppView::OnSelectTool(int32_t tool) {
  GetSession().SwitchTool(tool, &GetAppDoc().GetEngine());
  if (GetCapture() == GetHandle()) // the cancelled stroke held the mouse
    ReleaseCapture();
  PostToolBarUpdate();
}

void AppView::OnSelectMat(int32_t mat) {
  OPTIONS options = GetSession().Options();
  options.ViewMat = mat;
  GetSession().SetOptions(options);
  Invalidate(nullptr, false);
}

void AppView::OnOptionsChanged() {
  Member->Suspended = true;
  GetAppDoc().TrimHistory();
  PostToolBarUpdate();
  Member->Suspended = false;
}

void AppView::RunOptionsDialog() {
  OptionsDialog dialog(GetSession());
  dialog.DoModal(GetHandle());
}

} // namespace app
