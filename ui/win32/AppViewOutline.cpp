// The brush outline of the picture view: a ring of the spray's Size at the zoom around the
// pointer, over the picture only; hiding it draws the picture under it again.
#include "document/Session.h"
#include "framework/win32/DC.h"
#include "ui/win32/AppView.h"
#include "ui/win32/AppViewMember.h"

#include <cstring>

namespace app {

void AppView::MoveOutline(POINT client) {
  const int32_t diameter = BrushOnScreen(GetSession().Spray().Size, Member->Zoom);
  const bool wanted = diameter >= SmallestOutline && IsOverPicture(client) && !Member->Panning;
  const POINT scroll = GetScrollPosition();
  const int32_t left = client.x + scroll.x - diameter / 2, top = client.y + scroll.y - diameter / 2;
  const CONTENT_RECT rect = {left, top, left + diameter, top + diameter};
  if (Member->OutlineShown && wanted &&
      std::memcmp(&rect, &Member->OutlineRect, sizeof rect) == 0) {
    return;
  }
  HideOutline();
  if (!wanted) {
    return;
  }
  Member->OutlineRect = rect;
  Member->OutlineShown = true;
  ClientDC dc(GetHandle());
  PrepareDC(dc.GetHdc());
  DrawOutline(dc.GetHdc());
}

void AppView::HideOutline() {
  if (!Member->OutlineShown) {
    return;
  }
  Member->OutlineShown = false;
  if (!IsWindow()) {
    return;
  }
  ClientDC dc(GetHandle());
  PrepareDC(dc.GetHdc());
  DrawPicture(dc.GetHdc(), Member->OutlineRect);
}

void AppView::DrawOutline(HDC dc) {
  if (!Member->OutlineShown) {
    return;
  }
  // A black ring with a white one inside it shows on any picture; only over the picture, whose
  // pixels alone are drawn again when it goes.
  const CONTENT_RECT area = GetPictureArea(GetLayout());
  const CONTENT_RECT &ring = Member->OutlineRect;
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, area.Left, area.Top, area.Right, area.Bottom);
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  SelectObject(dc, GetStockObject(BLACK_PEN));
  Ellipse(dc, ring.Left, ring.Top, ring.Right, ring.Bottom);
  if (ring.Right - ring.Left > 2) {
    SelectObject(dc, GetStockObject(WHITE_PEN));
    Ellipse(dc, ring.Left + 1, ring.Top + 1, ring.Right - 1, ring.Bottom - 1);
  }
  RestoreDC(dc, saved);
}

void AppView::OnScrolling() { HideOutline(); }

} // namespace app
