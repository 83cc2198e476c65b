#include "tools/picture/PictureCheck.h"

#include <zlib.h>

#include <cstdint>
#include <cstring>

namespace app {

namespace {

// The most that deflate can shrink data: a 258-byte match in two bits.
const uint64_t DeflateMostRatio = 1032;

uint32_t Big32(const unsigned char *p) {
  return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | p[3];
}
uint32_t Little32(const unsigned char *p) {
  return uint32_t(p[0]) | uint32_t(p[1]) << 8 | uint32_t(p[2]) << 16 | uint32_t(p[3]) << 24;
}
uint16_t Little16(const unsigned char *p) { return uint16_t(p[0] | p[1] << 8); }
void PutLittle32(unsigned char *p, uint32_t v) {
  for (int i = 0; i < 4; ++i)
    p[i] = static_cast<unsigned char>(v >> (8 * i));
}

// zlib's CRC-32, the one a PNG chunk carries, fed in steps that fit its length type.
uint32_t ChunkChecksum(const unsigned char *typeAndData, uint64_t dataLength) {
  uLong crc = crc32(0, Z_NULL, 0);
  for (uint64_t done = 0, total = dataLength + 4; done < total;) {
    const uint64_t step = total - done < (1u << 30) ? total - done : (1u << 30);
    crc = crc32(crc, typeAndData + done, static_cast<uInt>(step));
    done += step;
  }
  return static_cast<uint32_t>(crc);
}

std::string Pixels(uint64_t width, uint64_t height) {
  return std::to_string(width) + " x " + std::to_string(height) + " pixels";
}

bool FitsThePlugIn(uint64_t width, uint64_t height, std::string &reason) {
  if (width <= uint64_t(INT32_MAX) / 4 && height <= uint64_t(INT32_MAX) &&
      width * 4 * height <= uint64_t(INT32_MAX))
    return true;
  reason = "a picture of " + Pixels(width, height) + " is larger than the plug-in can hold";
  return false;
}

bool CheckPng(const unsigned char *data, size_t size, std::string &reason) {
  if (size < 8 + 8 + 13 || Big32(data + 8) != 13 || std::memcmp(data + 12, "IHDR", 4) != 0) {
    reason = "the PNG file has no complete header";
    return false;
  }
  const uint64_t width = Big32(data + 16), height = Big32(data + 20);
  const unsigned depth = data[24], colorType = data[25];
  const unsigned channels = colorType == 0   ? 1
                            : colorType == 2 ? 3
                            : colorType == 3 ? 1
                            : colorType == 4 ? 2
                            : colorType == 6 ? 4
                                             : 0;
  if (width == 0 || height == 0 || channels == 0 || depth == 0 || depth > 16)
    return true; // the decoder refuses these itself
  if (!FitsThePlugIn(width, height, reason))
    return false;
  uint64_t imageData = 0;
  for (size_t at = 8; at + 8 <= size;) {
    const uint64_t length = Big32(data + at);
    const unsigned char *type = data + at + 4;
    if (length + 12 > size - at) {
      reason = "the PNG file is cut short";
      return false;
    }
    // The checksum covers the chunk's type and data; a chunk that fails it is damaged.
    if (ChunkChecksum(type, length) != Big32(type + 4 + length)) {
      reason = "the PNG file's " + std::string(reinterpret_cast<const char *>(type), 4) +
               " chunk at byte " + std::to_string(at) + " fails its checksum";
      return false;
    }
    if (std::memcmp(type, "IDAT", 4) == 0) {
      if (length == 0 && imageData == 0) {
        reason = "the PNG file's image data starts with an empty chunk";
        return false;
      }
      imageData += length;
    }
    if (std::memcmp(type, "IEND", 4) == 0)
      break;
    at += static_cast<size_t>(length) + 12;
  }
  const uint64_t rowBytes = (width * channels * depth + 7) / 8;
  if (imageData == 0 || imageData < rowBytes * height / DeflateMostRatio) {
    reason = "the PNG file's " + std::to_string(imageData) +
             " bytes of image data are too few for " + Pixels(width, height);
    return false;
  }
  return true;
}

bool CheckBmp(const unsigned char *data, size_t size, std::string &reason) {
  if (size < 18) {
    reason = "the BMP file has no complete header";
    return false;
  }
  const uint64_t offset = Little32(data + 10), headerSize = Little32(data + 14);
  uint64_t width = 0, height = 0, bitsPerPixel = 0, compression = 0;
  if (headerSize == 12) {
    if (size < 14 + 12) {
      reason = "the BMP file has no complete header";
      return false;
    }
    width = Little16(data + 18);
    height = Little16(data + 20);
    bitsPerPixel = Little16(data + 24);
  } else if (headerSize >= 40) {
    if (size < 14 + 40) {
      reason = "the BMP file has no complete header";
      return false;
    }
    const int32_t signedWidth = static_cast<int32_t>(Little32(data + 18));
    const int32_t signedHeight = static_cast<int32_t>(Little32(data + 22));
    if (signedWidth <= 0 || signedHeight == 0)
      return true; // the decoder refuses these itself
    width = uint64_t(signedWidth);
    height = signedHeight < 0 ? uint64_t(-int64_t(signedHeight)) : uint64_t(signedHeight);
    bitsPerPixel = Little16(data + 28);
    compression = Little32(data + 30);
  } else {
    return true; // a header the decoder does not know: it says so
  }
  if (width == 0 || height == 0)
    return true;
  if (!FitsThePlugIn(width, height, reason))
    return false;
  // Uncompressed rows (plain or with colour masks) are padded to 4 bytes; the last row may
  // lack its padding. Run-length files are the decoder's to refuse.
  if (compression != 0 && compression != 3 && compression != 6)
    return true;
  const uint64_t start = offset > 14 + headerSize ? offset : 14 + headerSize;
  const uint64_t stride = (width * bitsPerPixel + 31) / 32 * 4;
  const uint64_t needed = start + stride * (height - 1) + (width * bitsPerPixel + 7) / 8;
  if (needed > size) {
    reason = "the BMP file holds " + std::to_string(size) + " bytes, too few for " +
             Pixels(width, height) + " (" + std::to_string(needed) + " bytes)";
    return false;
  }
  return true;
}

} // namespace

bool CheckPictureBytes(const unsigned char *data, size_t size, std::string &reason) {
  static const unsigned char PngSignature[8] = {137, 80, 78, 71, 13, 10, 26, 10};
  if (size >= 8 && std::memcmp(data, PngSignature, 8) == 0)
    return CheckPng(data, size, reason);
  if (size >= 2 && data[0] == 'B' && data[1] == 'M')
    return CheckBmp(data, size, reason);
  return true;
}

size_t MendPictureLayout(unsigned char *data, size_t size) {
  if (size < 14 + 40 || data[0] != 'B' || data[1] != 'M')
    return 0;
  const uint32_t offset = Little32(data + 10), headerSize = Little32(data + 14);
  if (headerSize != 40 && headerSize != 56 && headerSize != 108 && headerSize != 124)
    return 0;
  const unsigned bitsPerPixel = Little16(data + 28);
  const uint32_t compression = Little32(data + 30);
  // Below 16 bits a pixel a colour table lies between header and pixels, and the decoder
  // finds the pixels after it by itself.
  if (bitsPerPixel < 16)
    return 0;
  // Where the decoder expects the pixels: right after the header, or after the three colour
  // masks that follow a header without masks of its own.
  const uint64_t expected = 14 + uint64_t(headerSize) +
                            ((headerSize == 40 || headerSize == 56) && compression == 3 ? 12 : 0);
  if (offset <= expected || offset >= size)
    return 0;
  const size_t gap = static_cast<size_t>(offset - expected);
  // A version-4 or -5 header holds the colour masks itself; a writer that leaves them 0 there
  // has put them after the header.
  unsigned char *masks = data + 14 + 40;
  if (headerSize >= 108 && compression == 3 && gap >= 12 && Little32(masks) == 0 &&
      Little32(masks + 4) == 0 && Little32(masks + 8) == 0)
    std::memcpy(masks, data + 14 + headerSize, 12);
  // The headers move up to meet the pixels, which stay where they are.
  std::memmove(data + gap, data, static_cast<size_t>(expected));
  PutLittle32(data + gap + 10, static_cast<uint32_t>(expected));
  return gap;
}

} // namespace app
