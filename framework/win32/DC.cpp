/*
 * Wraps device contexts and drawing objects so that selections are undone in any order of
 * destruction. Each DC wrapper remembers, per pen, brush and bitmap slot, the object selected
 * through it and the handle that object replaced. Each GdiObject remembers the wrapper it is
 * selected through. Select first undoes the current selection in the same slot, whether in this
 * wrapper or another one. Release deselects the object before deleting it. PaintDC and ClientDC
 * call RestoreAll in their own destructors, because the base destructor runs only after they have
 * ended the paint or released the context.
 */
#include "framework/win32/DC.h"

#include "foundation/Image.h"

#include <vector>

namespace app {

void DrawRgbaPixels(HDC dc, int32_t left, int32_t top, const Image &picture) {
  const int32_t width = picture.GetWidth(), height = picture.GetHeight();
  // Rows are packed at width * 4 bytes, which is already a multiple of 4, so a 32-bit bitmap row
  // needs no padding; for example, a width of 3 gives rows of 12 bytes.
  std::vector<unsigned char> bgrx(static_cast<size_t>(width) * height * 4);
  for (int32_t y = 0; y < height; ++y) {
    // The source rows are read at the picture's stride; at 4 bytes a pixel its row padding is 0.
    const unsigned char *from = picture.GetRow(y);
    unsigned char *to = bgrx.data() + static_cast<size_t>(y) * width * 4;
    for (int32_t x = 0; x < width; ++x, from += 4, to += 4) {
      // Red and blue trade places to turn red, green, blue, alpha into the blue, green, red byte
      // order of a BI_RGB bitmap; the fourth byte is written as 0.
      to[0] = from[2];
      to[1] = from[1];
      to[2] = from[0];
      to[3] = 0;
    }
  }
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height; // top-down
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  ::SetDIBitsToDevice(dc, left, top, static_cast<DWORD>(width), static_cast<DWORD>(height), 0, 0, 0,
                      static_cast<UINT>(height), bgrx.data(), &info, DIB_RGB_COLORS);
}

struct DCMember {
  HDC Hdc = nullptr;
  // Both arrays are indexed by SlotOf. Previous holds the handle SelectObject returned when the
  // remembered object went in.
  GdiObject *Selected[3] = {}; // pen, brush, bitmap
  HGDIOBJ Previous[3] = {};
  // A value of 0 means the mode has not been changed through this wrapper yet.
  int PreviousBackgroundMode = 0;
};

struct GdiObjectMember {
  // Null unless the object is selected through a wrapper; when set, it matches that wrapper's
  // Selected slot for this type.
  DC *Dc = nullptr;
  HGDIOBJ Handle = nullptr;
  // Set from GetObjectType in Attach; it is 0 when there is no handle.
  int32_t Type = 0;
};

struct PaintDCMember {
  HWND Window = nullptr;
  PAINTSTRUCT Paint = {};
};

struct ClientDCMember {
  HWND Window = nullptr;
};

namespace {

// The slot of a type in the remembered selections, or -1 for the types not remembered.
int SlotOf(int32_t type) {
  switch (type) {
  case OBJ_PEN:
    return 0;
  case OBJ_BRUSH:
    return 1;
  case OBJ_BITMAP:
    return 2;
  default:
    return -1;
  }
}

} // namespace

DC::DC(HDC dc) : Member(std::make_unique<DCMember>()) { Member->Hdc = dc; }

DC::~DC() { RestoreAll(); }

HDC DC::GetHdc() const { return Member->Hdc; }

void DC::SetHdc(HDC dc) { Member->Hdc = dc; }

void DC::Select(GdiObject &object) {
  int32_t type = object.Member->Type;
  int slot = SlotOf(type);
  if (slot >= 0 && Member->Selected[slot] == &object) {
    return; // already selected here: keep what it replaced
  }
  // Deselecting first keeps Previous at the handle that was there before any wrapped object. For
  // example, with pen A selected over the stock pen, selecting pen B restores the stock pen first,
  // so RestoreAll later puts back the stock pen and not A.
  Deselect(type);
  // An object is selected through only one wrapper at a time, so the other wrapper puts back its
  // own previous handle.
  if (object.Member->Dc != nullptr && object.Member->Dc != this) {
    object.Member->Dc->Deselect(type);
  }
  HGDIOBJ previous = SelectObject(Member->Hdc, object.Member->Handle);
  // Types without a slot, such as fonts, are selected but not remembered, and their Dc stays null.
  if (slot >= 0) {
    Member->Selected[slot] = &object;
    Member->Previous[slot] = previous;
    object.Member->Dc = this;
  }
}

void DC::Deselect(int32_t type) {
  int slot = SlotOf(type);
  if (slot < 0 || Member->Selected[slot] == nullptr) {
    return;
  }
  Member->Selected[slot]->Member->Dc = nullptr;
  SelectObject(Member->Hdc, Member->Previous[slot]);
  Member->Selected[slot] = nullptr;
  Member->Previous[slot] = nullptr;
}

void DC::SetBackgroundMode(int mode) {
  int previous = SetBkMode(Member->Hdc, mode);
  // Only the first replaced mode is kept, so RestoreAll returns to the mode that was in place
  // before this wrapper's first change.
  if (Member->PreviousBackgroundMode == 0) {
    Member->PreviousBackgroundMode = previous;
  }
}

void DC::RestoreAll() {
  // The handle is null while PaintDC is being built and whenever GetDC has failed.
  if (Member->Hdc == nullptr) {
    return;
  }
  Deselect(OBJ_PEN);
  Deselect(OBJ_BRUSH);
  Deselect(OBJ_BITMAP);
  if (Member->PreviousBackgroundMode != 0) {
    SetBkMode(Member->Hdc, Member->PreviousBackgroundMode);
    Member->PreviousBackgroundMode = 0;
  }
}

// The base is built with a null handle because BeginPaint needs the paint structure, which lives
// in this class's member; SetHdc supplies the real handle afterwards.
PaintDC::PaintDC(HWND window) : DC(nullptr), Member(std::make_unique<PaintDCMember>()) {
  Member->Window = window;
  SetHdc(BeginPaint(window, &Member->Paint));
}

PaintDC::~PaintDC() {
  // Selections are undone here, while the context is still valid; the base destructor then finds
  // the slots empty.
  RestoreAll();
  EndPaint(Member->Window, &Member->Paint);
}

const PAINTSTRUCT &PaintDC::GetPaintStruct() const { return Member->Paint; }

ClientDC::ClientDC(HWND window) : DC(GetDC(window)), Member(std::make_unique<ClientDCMember>()) {
  Member->Window = window;
}

ClientDC::~ClientDC() {
  RestoreAll();
  if (GetHdc() != nullptr) {
    ReleaseDC(Member->Window, GetHdc());
  }
}

DrawItemDC::DrawItemDC(HDC dc) : DC(dc) {}

DrawItemDC::~DrawItemDC() = default;

GdiObject::GdiObject() : Member(std::make_unique<GdiObjectMember>()) {}

GdiObject::GdiObject(HGDIOBJ handle) : GdiObject() { Attach(handle); }

GdiObject::GdiObject(int stockIndex) : GdiObject() { FromStock(stockIndex); }

GdiObject::~GdiObject() { Release(); }

void GdiObject::Attach(HGDIOBJ handle) {
  // Attaching deletes any handle held before, so the object owns exactly one handle.
  Release();
  Member->Handle = handle;
  Member->Type = handle != nullptr ? static_cast<int32_t>(GetObjectType(handle)) : 0;
}

void GdiObject::FromStock(int stockIndex) { Attach(GetStockObject(stockIndex)); }

HGDIOBJ GdiObject::GetHandle() const { return Member->Handle; }

int32_t GdiObject::GetType() const { return Member->Type; }

void GdiObject::Release() {
  if (Member->Handle == nullptr) {
    return;
  }
  // The object is deselected before DeleteObject, so no context is left holding a deleted object.
  if (Member->Dc != nullptr) {
    Member->Dc->Deselect(Member->Type);
  }
  DeleteObject(Member->Handle);
  Member->Handle = nullptr;
  Member->Type = 0;
}

} // namespace app
