#include "ui/win32/DragControl.h"

#include "ui/win32/VolumeControl.h"

namespace app {

LRESULT DragControl::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_GETDLGCODE: // the keyboard stays with the dialog
    return 0;
  case WM_LBUTTONDOWN: // a drag begins where the button goes down
    SetFromPointer(lParam);
    SetCapture();
    return 0;
  case WM_MOUSEMOVE: // the drag follows the pointer; hovering changes nothing
    if (::GetCapture() == GetHandle()) {
      SetFromPointer(lParam);
    }
    return 0;
  case WM_LBUTTONUP: // the release commits the value
    if (::GetCapture() == GetHandle()) {
      ReleaseCapture();
      PostMessageA(GetParent(), WM_APP_CONTROLNOTIFY,
                   ControlNotifyParam(GetControlId(), ControlCommitted), 0);
    }
    return 0;
  case WM_APP_DRAWITEM: // reflected by the dialog from WM_DRAWITEM
    Draw(*reinterpret_cast<const DRAWITEMSTRUCT *>(wParam));
    return TRUE;
  default:
    return ValueControl::WindowProc(message, wParam, lParam);
  }
}

void DragControl::OnDestroy() { Detach(); }

} // namespace app
