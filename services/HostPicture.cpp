#include "services/HostPicture.h"

#include "foundation/Buffer.h"
#include "foundation/Exception.h"
#include "foundation/Image.h"

#include <cstring>

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#include <tmmintrin.h>
#endif

namespace app {

#if defined(__BYTE_ORDER__)
static_assert(__BYTE_ORDER__ == __ORDER_LITTLE_ENDIAN__, "pixels are read as little-endian words");
#endif

namespace {

// Kept for the length of one run; written by each accepted call, never cleared.
const HostPictureInfo *Info = nullptr;
const HostRowChannel *Source = nullptr;
const HostRowChannel *Destination = nullptr;
const char *SettingsPath = nullptr;

bool ChannelUsable(const HostRowChannel *channel) {
  return channel != nullptr && channel->colorRow != nullptr && channel->alphaRow != nullptr;
}

uint32_t Load32(const unsigned char *p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
void Store32(unsigned char *p, uint32_t v) { std::memcpy(p, &v, 4); }

// Host colour bytes blue, green, red as the low three bytes of a word, turned into an image
// pixel's red, green, blue with `alpha` above them.
uint32_t Pixel(uint32_t bgr, uint32_t alpha) { return __builtin_bswap32(bgr << 8) | alpha << 24; }

// An image pixel's red, green, blue as host colour bytes blue, green, red in the low three
// bytes of a word.
uint32_t HostColor(uint32_t pixel) { return __builtin_bswap32(pixel) >> 8; }

// One row from host colour and alpha bytes into image pixels, four pixels a step: three words
// of colour and one of alpha make four pixel words.
void ConvertRowInPlain(const unsigned char *color, const unsigned char *alpha, unsigned char *pixel,
                       int32_t width) {
  int32_t x = 0;
  for (; x + 4 <= width; x += 4, color += 12, alpha += 4, pixel += 16) {
    const uint32_t c0 = Load32(color), c1 = Load32(color + 4), c2 = Load32(color + 8);
    const uint32_t a = Load32(alpha);
    Store32(pixel, Pixel(c0, a & 0xFF));
    Store32(pixel + 4, Pixel(c0 >> 24 | c1 << 8, a >> 8 & 0xFF));
    Store32(pixel + 8, Pixel(c1 >> 16 | c2 << 16, a >> 16 & 0xFF));
    Store32(pixel + 12, Pixel(c2 >> 8, a >> 24));
  }
  for (; x < width; ++x, color += 3, ++alpha, pixel += 4)
    Store32(pixel, uint32_t(color[2]) | uint32_t(color[1]) << 8 | uint32_t(color[0]) << 16 |
                       uint32_t(*alpha) << 24);
}

// One row of image pixels out into host colour and alpha bytes, four pixels a step.
void ConvertRowOutPlain(const unsigned char *pixel, unsigned char *color, unsigned char *alpha,
                        int32_t width) {
  int32_t x = 0;
  for (; x + 4 <= width; x += 4, pixel += 16, color += 12, alpha += 4) {
    const uint32_t p0 = Load32(pixel), p1 = Load32(pixel + 4), p2 = Load32(pixel + 8),
                   p3 = Load32(pixel + 12);
    const uint32_t h0 = HostColor(p0), h1 = HostColor(p1), h2 = HostColor(p2), h3 = HostColor(p3);
    Store32(color, h0 | h1 << 24);
    Store32(color + 4, h1 >> 8 | h2 << 16);
    Store32(color + 8, h2 >> 16 | h3 << 8);
    Store32(alpha, p0 >> 24 | (p1 >> 24) << 8 | (p2 >> 24) << 16 | (p3 & 0xFF000000u));
  }
  for (; x < width; ++x, pixel += 4, color += 3, ++alpha) {
    color[0] = pixel[2];
    color[1] = pixel[1];
    color[2] = pixel[0];
    *alpha = pixel[3];
  }
}

using RowIn = void (*)(const unsigned char *color, const unsigned char *alpha, unsigned char *pixel,
                       int32_t width);
using RowOut = void (*)(const unsigned char *pixel, unsigned char *color, unsigned char *alpha,
                        int32_t width);

#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
#define HOST_ROWS_SSSE3 1
// The same with byte shuffles, four pixels a step. A step reads and writes 16 bytes of colour
// where 12 are its own: the row buffers' 4 spare bytes take the last step's excess, and a
// step's excess is written over by the next step.
__attribute__((target("ssse3"))) void ConvertRowInSsse3(const unsigned char *color,
                                                        const unsigned char *alpha,
                                                        unsigned char *pixel, int32_t width) {
  const __m128i toRgb = _mm_setr_epi8(2, 1, 0, -1, 5, 4, 3, -1, 8, 7, 6, -1, 11, 10, 9, -1);
  const __m128i toAlpha = _mm_setr_epi8(-1, -1, -1, 0, -1, -1, -1, 1, -1, -1, -1, 2, -1, -1, -1, 3);
  int32_t x = 0;
  for (; x + 4 <= width; x += 4, color += 12, alpha += 4, pixel += 16) {
    const __m128i bgr = _mm_loadu_si128(reinterpret_cast<const __m128i *>(color));
    const __m128i a = _mm_cvtsi32_si128(static_cast<int>(Load32(alpha)));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(pixel),
                     _mm_or_si128(_mm_shuffle_epi8(bgr, toRgb), _mm_shuffle_epi8(a, toAlpha)));
  }
  ConvertRowInPlain(color, alpha, pixel, width - x);
}

__attribute__((target("ssse3"))) void ConvertRowOutSsse3(const unsigned char *pixel,
                                                         unsigned char *color, unsigned char *alpha,
                                                         int32_t width) {
  const __m128i toBgr = _mm_setr_epi8(2, 1, 0, 6, 5, 4, 10, 9, 8, 14, 13, 12, -1, -1, -1, -1);
  const __m128i toAlpha =
      _mm_setr_epi8(3, 7, 11, 15, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1, -1);
  int32_t x = 0;
  for (; x + 4 <= width; x += 4, pixel += 16, color += 12, alpha += 4) {
    const __m128i rgba = _mm_loadu_si128(reinterpret_cast<const __m128i *>(pixel));
    _mm_storeu_si128(reinterpret_cast<__m128i *>(color), _mm_shuffle_epi8(rgba, toBgr));
    Store32(alpha, static_cast<uint32_t>(_mm_cvtsi128_si32(_mm_shuffle_epi8(rgba, toAlpha))));
  }
  ConvertRowOutPlain(pixel, color, alpha, width - x);
}
#endif

bool Ssse3() {
#if defined(HOST_ROWS_SSSE3)
  __builtin_cpu_init();
  return __builtin_cpu_supports("ssse3");
#else
  return false;
#endif
}

// The conversions in use: the processor's fastest unless the plain ones are asked for.
struct ROW_CONVERSION {
  RowIn In;
  RowOut Out;
};

ROW_CONVERSION ChooseRowConversion(bool plain) {
#if defined(HOST_ROWS_SSSE3)
  if (!plain && Ssse3())
    return {&ConvertRowInSsse3, &ConvertRowOutSsse3};
#endif
  (void)plain;
  return {&ConvertRowInPlain, &ConvertRowOutPlain};
}

ROW_CONVERSION Conversion = ChooseRowConversion(false);

// The two row buffers of the exchange, with 4 bytes to spare each.
struct RowBuffers {
  UCharBuffer Color, Alpha;
  explicit RowBuffers(int32_t width) {
    Color.Allocate(AddInts(MultiplyInts(width, 3), 4));
    Alpha.Allocate(AddInts(width, 4));
  }
};

} // namespace

bool AcceptHostRecords(const HostPictureInfo *info, const HostRowChannel *destination,
                       const HostRowChannel *source, const char *settingsPath) {
  if (info == nullptr || info->bitDepth != 24 || !ChannelUsable(destination) ||
      !ChannelUsable(source))
    return false;
  SettingsPath = settingsPath;
  Info = info;
  Source = source;
  Destination = destination;
  return true;
}

std::pair<int32_t, int32_t> GetHostPictureSize() {
  return Info != nullptr ? std::make_pair(Info->width, Info->height) : std::make_pair(0, 0);
}

const char *GetSettingsPath() { return SettingsPath; }

bool UsePlainRowConversion(bool plain) {
  Conversion = ChooseRowConversion(plain);
  return plain || Conversion.In == &ConvertRowInPlain;
}

void LoadHostPicture(Image &image, Image *copy) {
  const auto [width, height] = GetHostPictureSize();
  // Create keeps a block already large enough; every byte is written below, so nothing is
  // cleared first.
  image.Create(width, height, 4);
  if (copy != nullptr)
    copy->Create(width, height, 4);
  if (Source == nullptr) {
    // No host to read from: a transparent black picture.
    image.Clear();
    if (copy != nullptr)
      copy->Clear();
    return;
  }
  RowBuffers rows(width);
  unsigned char *color = rows.Color.GetWritableData();
  unsigned char *alpha = rows.Alpha.GetWritableData();
  // At 4 bytes a pixel an image row has no padding: the pixels run on from row to row.
  unsigned char *pixel = image.GetWritableBits();
  unsigned char *twin = copy != nullptr ? copy->GetWritableBits() : nullptr;
  const size_t rowBytes = static_cast<size_t>(width) * 4;
  for (int32_t y = 0; y < height; ++y) {
    Source->colorRow(y, 0, width, color, -1);
    Source->alphaRow(y, 0, width, alpha, -1, 1);
    Conversion.In(color, alpha, pixel, width);
    // The row is still in the cache: the copy costs no second pass over the picture.
    if (twin != nullptr) {
      std::memcpy(twin, pixel, rowBytes);
      twin += rowBytes;
    }
    pixel += rowBytes;
  }
}

void StoreHostPicture(const Image &image) {
  if (Destination == nullptr)
    return;
  const auto [width, height] = GetHostPictureSize();
  // Only a picture of the host's own size and layout can go back row by row.
  if (image.GetWidth() != width || image.GetHeight() != height || image.GetBytesPerPixel() != 4)
    throw Exception(ErrorImageSize);
  RowBuffers rows(width);
  unsigned char *color = rows.Color.GetWritableData();
  unsigned char *alpha = rows.Alpha.GetWritableData();
  const unsigned char *pixel = image.GetBits();
  for (int32_t y = 0; y < height; ++y) {
    Conversion.Out(pixel, color, alpha, width);
    pixel += static_cast<size_t>(width) * 4;
    Destination->colorRow(y, 0, width, color, -1);
    Destination->alphaRow(y, 0, width, alpha, -1, 1);
  }
}

} // namespace app
