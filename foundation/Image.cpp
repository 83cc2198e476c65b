#include "foundation/Image.h"

#include "foundation/Exception.h"

#include <cstring>

namespace app {

struct ImageMember {
  IMAGE_HEADER Header{};
  UCharBuffer Bits;
  int32_t Width = 0;
  int32_t Height = 0;
  int32_t BytesPerPixel = 0;
  uint32_t WriteCount = 0;
};

namespace {

struct Sizes {
  int32_t RowLength;
  int32_t RowPadding;
  int32_t Stride;
  int32_t ByteSize;
};

// All derived sizes, range-tested; throws code 11 when any leaves the int32 range.
Sizes ComputeSizes(int32_t width, int32_t height, int32_t bytesPerPixel) {
  bool ok = true;
  Sizes s{};
  s.RowLength = MultiplyInts(width, bytesPerPixel, &ok);
  if (ok) {
    s.RowPadding = -s.RowLength & 3;
    s.Stride = AddInts(s.RowLength, s.RowPadding, &ok);
  }
  if (ok)
    s.ByteSize = MultiplyInts(s.Stride, height, &ok);
  if (!ok)
    throw Exception(ErrorImageSize);
  return s;
}

// True when the block holds every byte the sizes call for. It does not after Release, and
// after a failed allocation has left the buffer without a block.
bool HasStorage(const ImageMember &m) {
  return m.Bits.GetLength() >= ComputeSizes(m.Width, m.Height, m.BytesPerPixel).ByteSize;
}

} // namespace

Image::Image() : Member(std::make_unique<ImageMember>()) {
  Member->Header.Size = 40;
  Member->Header.Planes = 1;
}

Image::~Image() = default;

void Image::Create(int32_t width, int32_t height, int32_t bytesPerPixel) {
  if (width < 0 || height < 0 || bytesPerPixel < 0)
    throw Exception(ErrorImageSize);
  const Sizes s = ComputeSizes(width, height, bytesPerPixel);
  Member->WriteCount += 1;
  try {
    Member->Bits.Reserve(s.ByteSize);
  } catch (...) {
    // A failed reallocation keeps the old block and the old sizes with it; when the block is
    // gone (Reset released it), the image becomes an empty one rather than keep sizes with
    // nothing behind them.
    if (!HasStorage(*Member)) {
      Member->Bits.Release();
      Member->Width = 0;
      Member->Height = 0;
    }
    throw;
  }
  Member->Width = width;
  Member->Height = height;
  Member->BytesPerPixel = bytesPerPixel;
  if (bytesPerPixel == 3) {
    Member->Header.Width = width;
    Member->Header.Height = -height;
    Member->Header.BitCount = 24;
    Member->Header.Compression = 0;
  }
}

void Image::Reset(int32_t width, int32_t height, int32_t bytesPerPixel) {
  Release();
  Create(width, height, bytesPerPixel);
}

void Image::Release() {
  Member->WriteCount += 1;
  Member->Bits.Release();
}

void Image::CopyFrom(const Image &other) {
  if (&other == this)
    return;
  const ImageMember &from = *other.Member;
  if (!HasStorage(from)) {
    // A released source has no pixels to give: the copy is an empty picture.
    Reset(0, 0, from.BytesPerPixel);
    return;
  }
  if (Member->Width != from.Width || Member->Height != from.Height ||
      Member->BytesPerPixel != from.BytesPerPixel || Member->Bits.IsEmpty() || !HasStorage(*Member))
    Reset(from.Width, from.Height, from.BytesPerPixel);
  const int32_t size = GetByteSize();
  if (size > 0)
    std::memcpy(GetWritableBits(), other.GetBits(), static_cast<size_t>(size));
}

void Image::Clear() {
  const int32_t size = GetByteSize();
  if (size > 0 && HasStorage(*Member))
    std::memset(GetWritableBits(), 0, static_cast<size_t>(size));
}

int32_t Image::GetWidth() const { return Member->Width; }
int32_t Image::GetHeight() const { return Member->Height; }
int32_t Image::GetBytesPerPixel() const { return Member->BytesPerPixel; }
std::pair<int32_t, int32_t> Image::GetSize() const { return {Member->Width, Member->Height}; }

int32_t Image::GetRowLength() const {
  return ComputeSizes(Member->Width, Member->Height, Member->BytesPerPixel).RowLength;
}
int32_t Image::GetRowPadding() const {
  return ComputeSizes(Member->Width, Member->Height, Member->BytesPerPixel).RowPadding;
}
int32_t Image::GetStride() const {
  return ComputeSizes(Member->Width, Member->Height, Member->BytesPerPixel).Stride;
}
int32_t Image::GetByteSize() const {
  return ComputeSizes(Member->Width, Member->Height, Member->BytesPerPixel).ByteSize;
}

const unsigned char *Image::GetBits() const { return Member->Bits.GetData(); }
unsigned char *Image::GetWritableBits() {
  Member->WriteCount += 1;
  return Member->Bits.GetWritableData();
}

uint32_t Image::GetWriteCount() const { return Member->WriteCount; }

const unsigned char *Image::GetRow(int32_t y) const {
  return GetBits() + static_cast<ptrdiff_t>(y) * GetStride();
}
unsigned char *Image::GetWritableRow(int32_t y) {
  return GetWritableBits() + static_cast<ptrdiff_t>(y) * GetStride();
}
const unsigned char *Image::GetPixel(int32_t x, int32_t y) const {
  return GetRow(y) + static_cast<ptrdiff_t>(x) * Member->BytesPerPixel;
}

const IMAGE_HEADER &Image::GetHeader() const { return Member->Header; }

} // namespace app
