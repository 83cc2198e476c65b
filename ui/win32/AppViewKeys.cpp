// The picture view's share of the keys and gestures painters know from other programs: X swaps
// the current tool's colours, ] and [ step its brush size, Ctrl+0 fits the picture into the
// view, and Shift+click paints a straight line from where the last stroke ended. The tool keys,
// the other zoom keys and Redo reach the view as the commands of their menu items.
#include "ui/win32/AppView.h"

#include "document/Session.h"
#include "resources/ids.h"
#include "ui/PainterKeys.h"
#include "ui/win32/AppViewMember.h"
#include "ui/win32/AppWiring.h"
#include "ui/win32/SprayPanel.h"

#include <utility>

namespace app {

void AppView::OnPainterCommand(int32_t id) {
  switch (id) {
  case IDM_SWAP_COLORS:
    return SwapColors();
  case IDM_SIZE_LARGER:
  case IDM_SIZE_SMALLER:
    return StepBrushSizeBy(id == IDM_SIZE_LARGER);
  case IDM_ZOOM_FIT:
    return FitToWindow();
  default:
    return;
  }
}

void AppView::StepBrushSizeBy(bool larger) {
  if (IsHoldingStroke()) {
    return;
  }
  // Within the Size slider's range: from its lowest value to the upper limit the painter set.
  double largest = 64.0;
  if (auto *panel = dynamic_cast<SprayPanel *>(GetPanel(PanelSpray))) {
    largest = panel->GetUpperLimit(SprayRowSize);
  }
  SPRAYSTYLE spray = GetSession().Spray();
  const int32_t size = StepBrushSize(spray.Size, larger, 1, static_cast<int32_t>(largest));
  if (size == spray.Size) {
    return;
  }
  spray.Size = size;
  GetSession().SetSpray(spray); // the spray panel and the recording hear of it
  // The outline around the pointer takes the new size at once.
  HideOutline();
  POINT client = {};
  GetCursorPos(&client);
  ScreenToClient(client);
  MoveOutline(client);
}

void AppView::SwapColors() {
  if (IsHoldingStroke()) {
    return;
  }
  COLORSTYLE color = GetSession().Color();
  std::swap(color.Colors[0], color.Colors[1]); // each colour keeps its opacity byte
  GetSession().SetColor(color);
}

void AppView::FitToWindow() {
  // The room the view has once the scroll bars are gone, which they are when the picture fits.
  VIEW_LAYOUT layout = GetLayout();
  const LONG_PTR style = GetWindowLongPtrA(GetHandle(), GWL_STYLE);
  if ((style & WS_VSCROLL) != 0) {
    layout.ClientWidth += GetSystemMetrics(SM_CXVSCROLL);
  }
  if ((style & WS_HSCROLL) != 0) {
    layout.ClientHeight += GetSystemMetrics(SM_CYHSCROLL);
  }
  SetZoom(FitZoom(layout));
}

bool AppView::BeginStraightLine(POINT client) {
  TOOL_EVENT down = MakeToolEvent(ToolEventButtonDown, client, 0);
  if (GetSession().IsToolBusy() ||
      !BeginLine(Member->Line, down.Position, GetSession().Spray().Size)) {
    return false; // no stroke before in this run: a plain click
  }
  // The stroke starts where the last one ended and is let go by the line's last turn; the
  // button's own release is swallowed.
  down.Position = Member->Line.From;
  Member->Swallowing = true;
  SendToolEvent(down);
  return true;
}

bool AppView::IsHoldingStroke() const {
  return GetSession().IsToolBusy() || GetCapture() == GetHandle();
}

} // namespace app
