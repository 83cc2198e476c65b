// The brush outline of the picture view: a ring of the spray's Size at the zoom around the
// pointer, and one around each copy of the dab while the painting is in symmetry, over the
// picture only; hiding it draws the picture under them again.
#include "document/Session.h"
#include "engine/SymmetryMaps.h"
#include "framework/win32/DC.h"
#include "ui/win32/AppView.h"
#include "ui/win32/AppViewMember.h"

#include <cstring>
#include <vector>

namespace app {

void AppView::MoveOutline(POINT client) {
  const int32_t diameter = BrushOnScreen(GetSession().Spray().Size, Member->Zoom);
  const bool wanted = diameter >= SmallestOutline && IsOverPicture(client) && !Member->Panning;
  const POINT scroll = GetScrollPosition();
  const int32_t left = client.x + scroll.x - diameter / 2, top = client.y + scroll.y - diameter / 2;
  const CONTENT_RECT rect = {left, top, left + diameter, top + diameter};
  std::vector<CONTENT_RECT> copies;
  const SYMMETRYSTYLE &style = GetSession().Symmetry();
  if (wanted && style.Mode != SymmetryOff) {
    // Each copy of the dab has the outline about it as the dab's middle has the pointer.
    const VIEW_LAYOUT layout = GetLayout();
    const SYMMETRY symmetry = MakeSymmetry(style, layout.PictureWidth, layout.PictureHeight);
    const PICTURE_POINT p = ContentToPicturePoint(layout, client.x + scroll.x, client.y + scroll.y);
    const PICTURE_POINT middle = DabMiddle(p);
    PICTURE_POINT images[SymmetryMaxImages];
    const int32_t count = SymmetryImagesOf(symmetry, middle, images);
    for (int32_t i = 1; i < count; ++i) {
      const CONTENT_POINT at = PicturePointToContent(
          layout, PICTURE_POINT{images[i].x + p.x - middle.x, images[i].y + p.y - middle.y});
      copies.push_back(CONTENT_RECT{at.X - diameter / 2, at.Y - diameter / 2,
                                    at.X - diameter / 2 + diameter,
                                    at.Y - diameter / 2 + diameter});
    }
  }
  if (Member->OutlineShown && wanted &&
      std::memcmp(&rect, &Member->OutlineRect, sizeof rect) == 0 &&
      copies.size() == Member->OutlineCopies.size() &&
      (copies.empty() || std::memcmp(copies.data(), Member->OutlineCopies.data(),
                                     copies.size() * sizeof copies[0]) == 0)) {
    return;
  }
  HideOutline();
  if (!wanted) {
    return;
  }
  Member->OutlineRect = rect;
  Member->OutlineCopies = std::move(copies);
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
  std::vector<CONTENT_RECT> copies;
  copies.swap(Member->OutlineCopies);
  for (const CONTENT_RECT &copy : copies) {
    DrawPicture(dc.GetHdc(), copy);
  }
}

void AppView::DrawOutline(HDC dc) {
  if (!Member->OutlineShown) {
    return;
  }
  // A black ring with a white one inside it shows on any picture; only over the picture, whose
  // pixels alone are drawn again when it goes.
  const CONTENT_RECT area = GetPictureArea(GetLayout());
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, area.Left, area.Top, area.Right, area.Bottom);
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  std::vector<CONTENT_RECT> rings{Member->OutlineRect};
  rings.insert(rings.end(), Member->OutlineCopies.begin(), Member->OutlineCopies.end());
  for (const CONTENT_RECT &ring : rings) {
    SelectObject(dc, GetStockObject(BLACK_PEN));
    Ellipse(dc, ring.Left, ring.Top, ring.Right, ring.Bottom);
    if (ring.Right - ring.Left > 2) {
      SelectObject(dc, GetStockObject(WHITE_PEN));
      Ellipse(dc, ring.Left + 1, ring.Top + 1, ring.Right - 1, ring.Bottom - 1);
    }
  }
  RestoreDC(dc, saved);
}

void AppView::OnScrolling() { HideOutline(); }

} // namespace app
