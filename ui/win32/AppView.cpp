#include "ui/win32/AppView.h"

#include "document/AppDoc.h"
#include "foundation/Image.h"
#include "framework/String.h"
#include "framework/win32/DC.h"
#include "framework/win32/Frame.h"
#include "ui/win32/AppWiring.h"

#include <vector>

namespace app {

AppView::AppView() = default;

LRESULT AppView::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == GetQuietQueryMessage()) {
    return 1;
  }
  if (message == WM_PAINT) {
    PAINTSTRUCT paint;
    HDC dc = BeginPaint(GetHandle(), &paint);
    auto *document = static_cast<AppDoc *>(GetDocument());
    const Image &picture = document->GetPicture();
    const int width = picture.GetWidth(), height = picture.GetHeight();
    std::vector<unsigned char> rows(static_cast<size_t>(width) * height * 4);
    for (int y = 0; y < height; ++y) {
      const unsigned char *row = picture.GetRow(y);
      for (int x = 0; x < width; ++x) {
        unsigned char *out = &rows[(static_cast<size_t>(y) * width + x) * 4];
        out[0] = row[x * 4 + 2];
        out[1] = row[x * 4 + 1];
        out[2] = row[x * 4];
      }
    }
    BITMAPINFO info = {};
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    info.bmiHeader.biWidth = width;
    info.bmiHeader.biHeight = -height;
    info.bmiHeader.biPlanes = 1;
    info.bmiHeader.biBitCount = 32;
    SetDIBitsToDevice(dc, 0, 0, width, height, 0, 0, 0, height, rows.data(), &info, DIB_RGB_COLORS);
    EndPaint(GetHandle(), &paint);
    return 0;
  }
  return View::WindowProc(message, wParam, lParam);
}

void AppView::OnInitialUpdate() {
  auto *document = static_cast<AppDoc *>(GetDocument());
  SetContentSize(document->GetPicture().GetWidth(), document->GetPicture().GetHeight());
  String name, title;
  name.Load(60000);
  title.FormatResource(60001, name.GetText(), 100);
  GetFrame()->SetText(title.GetText());
}

} // namespace app
