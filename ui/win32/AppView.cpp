#include "ui/win32/AppView.h"
#include "ui/win32/AppViewMember.h"

#include "document/AppDoc.h"
#include "document/Session.h"
#include "document/Tools.h"
#include "engine/Core.h"
#include "engine/SymmetryMaps.h"
#include "foundation/Image.h"
#include "framework/win32/Command.h"
#include "framework/win32/DC.h"
#include "framework/win32/Frame.h"
#include "resources/ids.h"
#include "services/Options.h"
#include "services/String.h"
#include "ui/PainterKeys.h"
#include "ui/SessionRecorder.h"
#include "ui/SprayCatalog.h"
#include "ui/win32/AppWiring.h"
#include "ui/win32/FileDialog.h"
#include "ui/win32/OptionsDialog.h"
#include "ui/win32/TabletPen.h"

#include <commdlg.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <limits>
#include <vector>

namespace app {

namespace {

POINT MessagePosition(LPARAM lParam) {
  return POINT{static_cast<short>(LOWORD(lParam)), static_cast<short>(HIWORD(lParam))};
}

CONTENT_RECT Intersect(const CONTENT_RECT &a, const CONTENT_RECT &b) {
  return {std::max(a.Left, b.Left), std::max(a.Top, b.Top), std::min(a.Right, b.Right),
          std::min(a.Bottom, b.Bottom)};
}

// The current tool's spray Size (a diameter in picture pixels), shown as the brush outline.
int32_t CurrentBrushSize(const Session &session) { return session.Spray().Size; }

// Makes the colour the current tool's fore (0) or back (1) colour, alpha included; the colour
// panel hears of it through the session.
void SetPickedColor(Session &session, int32_t which, uint32_t color) {
  COLORSTYLE style = session.Color();
  style.Colors[which] = color;
  session.SetColor(style);
}

const int WheelNotch = WHEEL_DELTA;

bool KeyDown(int key) { return (GetKeyState(key) & 0x8000) != 0; }

// Space held for panning: as this thread's messages have seen it, or as the keyboard is now (the
// key may have gone down while no window of the run had the keyboard, before the main window
// came to the front).
bool SpaceHeld() { return KeyDown(VK_SPACE) || (GetAsyncKeyState(VK_SPACE) & 0x8000) != 0; }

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
    return OnMouseMove(MessagePosition(lParam));
  case WM_LBUTTONDOWN:
    return OnLeftDown(MessagePosition(lParam), static_cast<UINT>(wParam));
  case WM_LBUTTONUP:
    return OnLeftUp(MessagePosition(lParam));
  case WM_MBUTTONDOWN: // the middle button pans
    SetFocus(GetHandle());
    BeginPan(MessagePosition(lParam));
    return 0;
  case WM_MBUTTONUP:
    EndPan();
    return 0;
  case WM_MOUSEWHEEL:
  case WM_MOUSEHWHEEL:
    OnWheel(GET_WHEEL_DELTA_WPARAM(wParam), GET_KEYSTATE_WPARAM(wParam), message == WM_MOUSEHWHEEL,
            MessagePosition(lParam));
    return 0;
  case WM_MOUSELEAVE: // the pointer left the view: no outline
    Member->Tracking = false;
    HideOutline();
    return 0;
  case WM_SETCURSOR:
    if (LOWORD(lParam) == HTCLIENT && SetViewCursor()) {
      return TRUE;
    }
    return View::WindowProc(message, wParam, lParam);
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
    if (Member->Panning && reinterpret_cast<HWND>(lParam) != GetHandle()) {
      Member->Panning = false;
    }
    if (reinterpret_cast<HWND>(lParam) == GetHandle() && GetSession().IsToolCapturing()) {
      SendToolEvent(ToolEventCancel, POINT{0, 0}, 0);
    }
    return 0;
  case WM_APP_OPTIONSCHANGED:
    OnOptionsChanged();
    return 0;
  case WM_APP_SYMMETRYCHANGED:
    OnSymmetryChanged();
    return 0;
  case WM_SYSKEYUP: // the Alt of an Alt+click was for the click, not for the menu bar
    if (wParam == VK_MENU && Member->AltClicked) {
      Member->AltClicked = false;
      return 0;
    }
    return View::WindowProc(message, wParam, lParam);
  case WM_POINTERDOWN: // a pen's pressure; the system then makes the mouse messages of it
  case WM_POINTERUPDATE:
  case WM_POINTERUP:
    Member->Pen.OnPointer(wParam);
    return View::WindowProc(message, wParam, lParam);
  default:
    if (message == TabletPen::PacketMessage()) { // the tablet's pen moved or pressed
      Member->Pen.OnPacket(wParam, lParam);
      return 0;
    }
    if (message == TabletPen::ProximityMessage()) { // the pen came near the tablet or left it
      Member->Pen.OnProximity(wParam, lParam);
      return 0;
    }
    if (message == GetQuietQueryMessage()) {
      return IsQuiet() ? 1 : 0;
    }
    return View::WindowProc(message, wParam, lParam);
  }
}

void AppView::OnDestroy() {
  Member->Suspended = true;
  Member->Pen.Close();
  View::OnDestroy();
}

void AppView::OnCommand(int32_t id, int32_t code, HWND) {
  switch (id) {
  case IDM_OPTION:
    return RunOptionsDialog();
  case IDM_TOOL_PAINT:
  case IDM_TOOL_ERASE:
  case IDM_TOOL_BLUR:
    if (code == 1 && IsHoldingStroke()) { // a tool key does not end a held stroke
      return;
    }
    return OnSelectTool(FindValue(ToolTable, id));
  case IDM_SWAP_COLORS:
  case IDM_SIZE_LARGER:
  case IDM_SIZE_SMALLER:
  case IDM_ZOOM_FIT:
    return OnPainterCommand(id);
  case IDM_UNDO:
    return OnUndoRedo(true);
  case IDM_REDO:
    return OnUndoRedo(false);
  case IDM_CLEAR:
    return OnClear();
  case IDM_PAUSE:
    Member->Paused = !Member->Paused;
    return PostToolBarUpdate();
  case IDM_SYMMETRY:
    return ToggleSymmetry();
  case IDM_ERASE_PARTICLES:
    return GetAppDoc().EraseParticles();
  case IDM_SAVE_SESSION:
    return SaveSessionScript();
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
  Member->Pen.Open(GetHandle()); // without a tablet the mouse paints at full pressure
  const CONTENT_POINT size = GetContentSize(GetLayout());
  SetContentSize(size.X, size.Y);
  GetAppDoc().GetEngine().SetMode(GetSession().Tool());
  Member->Recorder = std::make_unique<SessionRecorder>(GetSession());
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
  case IDM_SYMMETRY:
    return command.SetCheck(GetSession().Symmetry().Mode != SymmetryOff);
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
  Member->OutlineShown = false; // everything is drawn anew below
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
  Member->OutlineShown = false; // everything is drawn anew below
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
  DrawGuides(dc, area);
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
  DrawOutline(dc);
}

void AppView::TurnStep() {
  if (!IsWindow() || !IsEnabled() || !IsVisible()) {
    return;
  }
  GetAppDoc().Turn();
  ++Member->Turns;
  // The recording hears of the turn before a display step may record an entry after it.
  TOOL_EVENT turn = MakeToolEvent(ToolEventTurn, LastMessagePosition(), 0);
  // A Shift+click line moves the spray's point along it instead of the pointer; a line whose
  // stroke was cancelled (a tool switch) is over.
  bool lineEnds = false;
  if (Member->Line.Active && !GetSession().IsToolBusy()) {
    Member->Line.Active = false;
  } else if (Member->Line.Active) {
    turn.Position = NextLinePoint(Member->Line, lineEnds);
  }
  if (Member->Recorder != nullptr) {
    Member->Recorder->NoteToolEvent(turn);
  }
  if (Member->TurnsSinceDisplay < std::numeric_limits<int32_t>::max()) {
    ++Member->TurnsSinceDisplay;
  }
  if (Member->TurnsSinceDisplay >= GetSession().Options().DisplayingInterval) {
    DisplayStep();
  }
  DispatchToolEvent(turn);
  if (lineEnds) {
    TOOL_EVENT up = MakeToolEvent(ToolEventButtonUp, LastMessagePosition(), 0);
    up.Position = Member->Line.To;
    SendToolEvent(up);
  }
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
    bool outlineHit = !Intersect(changed, Member->OutlineRect).IsEmpty();
    for (const CONTENT_RECT &copy : Member->OutlineCopies) {
      outlineHit = outlineHit || !Intersect(changed, copy).IsEmpty();
    }
    if (outlineHit) {
      DrawOutline(client.GetHdc());
    }
  }
  Member->TurnsSinceDisplay = 0;
  if (!IsEngineBusy()) {
    Member->Quiet = true;
    if (Member->Recorder != nullptr) {
      Member->Recorder->NoteRecord();
    }
    document.RecordChange();
    PostToolBarUpdate();
  }
}

TOOL_EVENT AppView::MakeToolEvent(int32_t code, POINT client, int32_t key) {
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
  event.Pressure = Member->Pen.Pressure();
  return event;
}

void AppView::SendToolEvent(int32_t code, POINT client, int32_t key) {
  TOOL_EVENT event = MakeToolEvent(code, client, key);
  SendToolEvent(event);
}

void AppView::SendToolEvent(TOOL_EVENT &event) {
  const int32_t code = event.EventCode;
  if (Member->Recorder != nullptr) {
    Member->Recorder->NoteToolEvent(event);
  }
  DispatchToolEvent(event);
  if (code == ToolEventButtonUp || code == ToolEventCancel) {
    Member->Pen.EndStroke(); // the pen's last pressure belongs to the stroke that ended
  }
}

void AppView::DispatchToolEvent(TOOL_EVENT &event) {
  const int32_t code = event.EventCode;
  GetSession().DispatchToolEvent(event);
  // Where the stroke's spray point is, for a Shift+click line after it.
  if ((code == ToolEventButtonDown || code == ToolEventTurn) && GetSession().IsToolBusy()) {
    Member->Line.HasStart = true;
    Member->Line.Start = event.Position;
  }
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

void AppView::SaveSessionScript() {
  if (Member->Recorder == nullptr) {
    return;
  }
  FileDialog dialog(IDS_SESSION_FILE_TITLE, IDS_SESSION_FILE_FILTER, "", "txt",
                    OFN_NOCHANGEDIR | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST, GetHandle());
  if (!dialog.ChooseFile() || dialog.GetFileName()[0] == '\0') {
    return;
  }
  const std::string text = Member->Recorder->GetText();
  ReplaceFileContents(dialog.GetFileName(), std::vector<unsigned char>(text.begin(), text.end()));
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

LRESULT AppView::OnMouseMove(POINT client) {
  if (Member->Panning) {
    PanTo(client);
    return 0;
  }
  if (!Member->Tracking) {
    TRACKMOUSEEVENT track = {sizeof track, TME_LEAVE, GetHandle(), 0};
    Member->Tracking = TrackMouseEvent(&track) != FALSE;
  }
  SendToolEvent(ToolEventMouseMove, client, 0);
  MoveOutline(client);
  return 0;
}

LRESULT AppView::OnLeftDown(POINT client, UINT keys) {
  SetFocus(GetHandle());
  if ((keys & MK_CONTROL) != 0) { // Ctrl picks the fore colour, Ctrl+Shift the back colour
    Member->Swallowing = true;
    PickColor(client, (keys & MK_SHIFT) != 0 ? 1 : 0);
    return 0;
  }
  if (Member->Line.Active) { // a line is being painted: the click waits for it
    Member->Swallowing = true;
    return 0;
  }
  if (KeyDown(VK_MENU)) { // Alt sets the symmetry's centre where the button went down
    Member->Swallowing = true;
    Member->AltClicked = true;
    SetSymmetryCentre(client);
    return 0;
  }
  if (SpaceHeld()) { // Space and the left button pan
    BeginPan(client);
    return 0;
  }
  if ((keys & MK_SHIFT) != 0 && BeginStraightLine(client)) {
    return 0;
  }
  SendToolEvent(ToolEventButtonDown, client, 0);
  return 0;
}

LRESULT AppView::OnLeftUp(POINT client) {
  if (Member->Swallowing) {
    Member->Swallowing = false;
  } else if (Member->Panning) {
    EndPan();
  } else {
    SendToolEvent(ToolEventButtonUp, client, 0);
  }
  return 0;
}

void AppView::PickColor(POINT client, int32_t which) {
  const POINT scroll = GetScrollPosition();
  const CONTENT_POINT pixel =
      ContentToPicture(GetLayout(), client.x + scroll.x, client.y + scroll.y);
  if (!IsOverPicture(client)) {
    return;
  }
  const unsigned char *bytes = GetAppDoc().GetPicture().GetPixel(pixel.X, pixel.Y);
  uint32_t color = 0;
  std::memcpy(&color, bytes, sizeof color); // red, green, blue, alpha
  SetPickedColor(GetSession(), which, color);
}

void AppView::BeginPan(POINT client) {
  HideOutline();
  Member->Panning = true;
  Member->PanStart = client;
  Member->PanScroll = GetScrollPosition();
  SetCapture();
  SetCursor(LoadCursorA(nullptr, MAKEINTRESOURCEA(32649))); // the hand
}

void AppView::PanTo(POINT client) {
  ScrollTo(SB_HORZ, Member->PanScroll.x - (client.x - Member->PanStart.x));
  ScrollTo(SB_VERT, Member->PanScroll.y - (client.y - Member->PanStart.y));
}

void AppView::EndPan() {
  if (!Member->Panning) {
    return;
  }
  Member->Panning = false;
  if (GetCapture() == GetHandle() && !GetSession().IsToolCapturing()) {
    ReleaseCapture();
  }
}

void AppView::OnWheel(int32_t delta, UINT keys, bool sideways, POINT screen) {
  Member->WheelRest += delta;
  const int32_t notches = Member->WheelRest / WheelNotch;
  Member->WheelRest -= notches * WheelNotch;
  if (notches == 0) {
    return;
  }
  POINT client = screen;
  ScreenToClient(client);
  if (!sideways && (keys & MK_CONTROL) != 0) { // one zoom step a notch, about the pointer
    int32_t zoom = Member->Zoom;
    for (int32_t i = 0; i < std::abs(notches); ++i) {
      zoom = notches > 0 ? ZoomIn(zoom) : ZoomOut(zoom);
    }
    if (zoom != Member->Zoom) {
      ZoomAt(zoom, client);
    }
    return;
  }
  UINT lines = 3;
  SystemParametersInfoA(SPI_GETWHEELSCROLLLINES, 0, &lines, 0);
  const int32_t step = static_cast<int32_t>(std::min<UINT>(lines, 100)) * LineStep * notches;
  const POINT scroll = GetScrollPosition();
  if (sideways) { // the tilt goes right for positive turns
    ScrollTo(SB_HORZ, scroll.x + step);
  } else if ((keys & MK_SHIFT) != 0) {
    ScrollTo(SB_HORZ, scroll.x - step);
  } else {
    ScrollTo(SB_VERT, scroll.y - step);
  }
  MoveOutline(client);
}

void AppView::ZoomAt(int32_t zoom, POINT client) {
  const VIEW_LAYOUT before = GetLayout();
  const POINT scroll = GetScrollPosition();
  SetZoom(zoom);
  const CONTENT_POINT target = ScrollToKeepPoint(before, CONTENT_POINT{scroll.x, scroll.y},
                                                 GetLayout(), CONTENT_POINT{client.x, client.y});
  ScrollTo(SB_HORZ, target.X);
  ScrollTo(SB_VERT, target.Y);
}

bool AppView::IsOverPicture(POINT client) const {
  const POINT scroll = GetScrollPosition();
  const CONTENT_RECT area = GetPictureArea(GetLayout());
  const int32_t x = client.x + scroll.x, y = client.y + scroll.y;
  return x >= area.Left && x < area.Right && y >= area.Top && y < area.Bottom;
}

bool AppView::SetViewCursor() {
  POINT client = {};
  GetCursorPos(&client);
  ScreenToClient(client);
  LPCSTR shape = IDC_ARROW;
  if (Member->Panning || SpaceHeld()) {
    shape = MAKEINTRESOURCEA(32649); // the hand
  } else if (IsOverPicture(client)) {
    if (BrushOnScreen(CurrentBrushSize(GetSession()), Member->Zoom) >= SmallestOutline) {
      SetCursor(nullptr); // the outline is the pointer
      return true;
    }
    shape = IDC_CROSS;
  }
  SetCursor(LoadCursorA(nullptr, shape));
  return true;
}

void AppView::RunOptionsDialog() {
  OptionsDialog dialog(GetSession());
  dialog.DoModal(GetHandle());
}

} // namespace app
