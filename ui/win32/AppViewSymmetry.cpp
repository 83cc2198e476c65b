// The picture view in symmetry: the guides drawn over the picture (never into it), the centre
// set by Alt+click, the tool-bar button's toggle and what a change of the symmetry redraws.
#include "document/Session.h"
#include "engine/SymmetryMaps.h"
#include "ui/win32/AppView.h"
#include "ui/win32/AppViewMember.h"

namespace app {

namespace {

// The guides' colour: thin cyan lines, seen over any paint and never in the picture.
const COLORREF GuideColor = RGB(0, 255, 255);

} // namespace

void AppView::DrawGuides(HDC dc, const CONTENT_RECT &area) {
  const SYMMETRYSTYLE &style = GetSession().Symmetry();
  if (style.Mode == SymmetryOff) {
    return;
  }
  const VIEW_LAYOUT layout = GetLayout();
  const SYMMETRY symmetry = MakeSymmetry(style, layout.PictureWidth, layout.PictureHeight);
  const PICTURE_POINT centre = SymmetryCentrePoint(symmetry);
  const CONTENT_POINT c = PicturePointToContent(layout, centre);
  const CONTENT_RECT picture = GetPictureArea(layout);
  const int saved = SaveDC(dc);
  IntersectClipRect(dc, area.Left, area.Top, area.Right, area.Bottom);
  HPEN pen = CreatePen(PS_SOLID, 1, GuideColor);
  SelectObject(dc, pen);
  SelectObject(dc, GetStockObject(NULL_BRUSH));
  const bool vertical = style.Mode == SymmetryVertical || style.Mode == SymmetryBoth;
  const bool horizontal = style.Mode == SymmetryHorizontal || style.Mode == SymmetryBoth;
  if (vertical) { // the axis runs along the edge left of the centre's column
    MoveToEx(dc, c.X, picture.Top, nullptr);
    LineTo(dc, c.X, picture.Bottom);
  }
  if (horizontal) {
    MoveToEx(dc, picture.Left, c.Y, nullptr);
    LineTo(dc, picture.Right, c.Y);
  }
  if (style.Mode == SymmetryRadial) { // spokes through the images of a point above the centre
    const double reach = 2.0 * (layout.PictureWidth + layout.PictureHeight) + 4;
    PICTURE_POINT images[SymmetryMaxImages];
    const int32_t count =
        SymmetryImagesOf(symmetry, PICTURE_POINT{centre.x, centre.y - reach}, images);
    for (int32_t i = 0; i < count; ++i) {
      const CONTENT_POINT end = PicturePointToContent(layout, images[i]);
      MoveToEx(dc, c.X, c.Y, nullptr);
      LineTo(dc, end.X, end.Y);
    }
  }
  Ellipse(dc, c.X - 4, c.Y - 4, c.X + 5, c.Y + 5); // the centre
  RestoreDC(dc, saved);
  DeleteObject(pen);
}

void AppView::SetSymmetryCentre(POINT client) {
  if (!IsOverPicture(client)) {
    return;
  }
  const POINT scroll = GetScrollPosition();
  const PICTURE_POINT p =
      ContentToPicturePoint(GetLayout(), client.x + scroll.x, client.y + scroll.y);
  SYMMETRYSTYLE style = GetSession().Symmetry();
  style.CentreSet = true; // rounded to half pixels as the session stores it
  style.CentreX = p.x;
  style.CentreY = p.y;
  GetSession().SetSymmetry(style);
}

void AppView::ToggleSymmetry() {
  SYMMETRYSTYLE style = GetSession().Symmetry();
  if (style.Mode != SymmetryOff) {
    Member->LastSymmetryMode = style.Mode;
    style.Mode = SymmetryOff;
  } else {
    style.Mode = Member->LastSymmetryMode;
  }
  GetSession().SetSymmetry(style);
}

void AppView::OnSymmetryChanged() {
  const int32_t mode = GetSession().Symmetry().Mode;
  if (mode != SymmetryOff) {
    Member->LastSymmetryMode = mode;
  }
  Member->OutlineShown = false; // everything is drawn anew below, the guides too
  Member->OutlineCopies.clear();
  if (IsWindow()) {
    Invalidate(nullptr, false);
  }
  PostToolBarUpdate();
}

} // namespace app
