/*
 * Parses a text picture, one character per pixel naming a palette colour or transparency, and
 * encodes pictures as 4-bit bitmap files or as icon files holding several images. ParsePixelMap
 * checks that all rows share the first row's width and stay within the side limit. Both encoders
 * share the header, palette and row writers, which append little-endian bytes with the bottom row
 * first. An icon image adds a transparency mask after its colour rows, so its header states twice
 * the picture's height.
 */
#include "tools/artwork/Artwork.h"

#include <cstddef>

namespace app {

// An entry's position is the 4-bit index stored in pixel maps and images, and PutPalette writes
// the entries in this order.
const ARTWORK_COLOR ArtworkPalette[16] = {
    {'k', 0x00, 0x00, 0x00, "black"}, {'r', 0x80, 0x00, 0x00, "maroon"},
    {'g', 0x00, 0x80, 0x00, "green"}, {'y', 0x80, 0x80, 0x00, "olive"},
    {'b', 0x00, 0x00, 0x80, "navy"},  {'m', 0x80, 0x00, 0x80, "purple"},
    {'c', 0x00, 0x80, 0x80, "teal"},  {'.', 0xC0, 0xC0, 0xC0, "silver"},
    {'d', 0x80, 0x80, 0x80, "grey"},  {'R', 0xFF, 0x00, 0x00, "red"},
    {'G', 0x00, 0xFF, 0x00, "lime"},  {'Y', 0xFF, 0xFF, 0x00, "yellow"},
    {'B', 0x00, 0x00, 0xFF, "blue"},  {'M', 0xFF, 0x00, 0xFF, "magenta"},
    {'C', 0x00, 0xFF, 0xFF, "cyan"},  {'W', 0xFF, 0xFF, 0xFF, "white"},
};

namespace {

// Largest row length and row count ParsePixelMap accepts; an icon entry stores a side of 256 in
// one byte as 0.
constexpr int32_t MaxSide = 256;
constexpr int32_t FileHeaderSize = 14;
constexpr int32_t InfoHeaderSize = 40;
constexpr int32_t PaletteSize = 16 * 4;
constexpr int32_t IconDirectorySize = 6;
constexpr int32_t IconEntrySize = 16;

// Little-endian writers over a growing byte vector.
void Put16(std::vector<unsigned char> &out, uint32_t value) {
  out.push_back(static_cast<unsigned char>(value));
  out.push_back(static_cast<unsigned char>(value >> 8));
}
void Put32(std::vector<unsigned char> &out, uint32_t value) {
  Put16(out, value & 0xFFFF);
  Put16(out, value >> 16);
}

// Bytes of one row of `bits`-bit pixels, padded to a multiple of four.
int32_t RowBytes(int32_t width, int32_t bits) { return (width * bits + 31) / 32 * 4; }

// The 4-bit pixel rows, bottom row first; transparent pixels become index 0.
void PutColorRows(std::vector<unsigned char> &out, const PIXEL_MAP &map) {
  // Width 5 gives (5 * 4 + 31) / 32 * 4 = 4 bytes, of which only the first two and a half are
  // pixels.
  const int32_t rowBytes = RowBytes(map.Width, 4);
  for (int32_t y = map.Height - 1; y >= 0; --y) {
    std::vector<unsigned char> row(size_t(rowBytes), 0);
    for (int32_t x = 0; x < map.Width; ++x) {
      const int8_t pixel = map.At(x, y);
      const unsigned char index = pixel < 0 ? 0 : static_cast<unsigned char>(pixel);
      // Two pixels share a byte, the even column in the high nibble: index 9 at column 0 and index
      // 3 at column 1 give 0x93.
      row[size_t(x / 2)] |= x % 2 == 0 ? static_cast<unsigned char>(index << 4) : index;
    }
    out.insert(out.end(), row.begin(), row.end());
  }
}

// The 1-bit mask rows of an icon image, bottom row first: 1 where the pixel is transparent.
void PutMaskRows(std::vector<unsigned char> &out, const PIXEL_MAP &map) {
  // Width 10 gives (10 + 31) / 32 * 4 = 4 bytes; bits past column 9 stay 0.
  const int32_t rowBytes = RowBytes(map.Width, 1);
  for (int32_t y = map.Height - 1; y >= 0; --y) {
    std::vector<unsigned char> row(size_t(rowBytes), 0);
    for (int32_t x = 0; x < map.Width; ++x)
      if (map.At(x, y) == TransparentPixel)
        row[size_t(x / 8)] |= static_cast<unsigned char>(0x80 >> (x % 8));
    out.insert(out.end(), row.begin(), row.end());
  }
}

// The information header of a 4-bit image; `rows` is the header height (twice the picture's
// height in an icon, where the mask follows the colours).
void PutInfoHeader(std::vector<unsigned char> &out, const PIXEL_MAP &map, int32_t rows,
                   uint32_t imageBytes) {
  Put32(out, InfoHeaderSize);
  Put32(out, uint32_t(map.Width));
  Put32(out, uint32_t(rows));
  Put16(out, 1); // planes
  Put16(out, 4); // bits a pixel
  Put32(out, 0); // uncompressed
  Put32(out, imageBytes);
  Put32(out, 0); // no preferred resolution
  Put32(out, 0);
  Put32(out, 16); // colours used
  Put32(out, 0);  // all colours important
}

void PutPalette(std::vector<unsigned char> &out) {
  for (const ARTWORK_COLOR &color : ArtworkPalette) {
    // Each entry takes four bytes in blue, green, red order plus a zero, so the 16 entries fill
    // PaletteSize.
    out.push_back(color.Blue);
    out.push_back(color.Green);
    out.push_back(color.Red);
    out.push_back(0);
  }
}

} // namespace

bool PIXEL_MAP::HasTransparency() const {
  for (int8_t pixel : Pixels)
    if (pixel == TransparentPixel)
      return true;
  return false;
}

int32_t ArtworkColorIndex(char symbol) {
  if (symbol == TransparentSymbol)
    return TransparentPixel;
  for (int32_t i = 0; i < 16; ++i)
    if (ArtworkPalette[i].Symbol == symbol)
      return i;
  // Unknown symbols get -2; ParsePixelMap rejects any index below TransparentPixel, so this value
  // must stay below it and every palette index above it.
  return -2;
}

bool ParsePixelMap(const std::string &text, PIXEL_MAP &map, std::string &error) {
  // Built in a local so that `map` is left unchanged when parsing fails.
  PIXEL_MAP result;
  int32_t lineNumber = 0;
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos)
      end = text.size();
    std::string line = text.substr(start, end - start);
    // Without a final newline `end` is the text's size, so `start` passes it and the loop ends.
    start = end + 1;
    ++lineNumber;
    if (!line.empty() && line.back() == '\r')
      line.pop_back();
    // Skipped lines are still counted, so error messages name the text's own line numbers.
    if (line.empty() || line[0] == '#')
      continue;
    const std::string where = "line " + std::to_string(lineNumber) + ": ";
    if (result.Height == 0) {
      if (line.size() > size_t(MaxSide)) {
        error = where + "a row of more than " + std::to_string(MaxSide) + " pixels";
        return false;
      }
      result.Width = int32_t(line.size());
    } else if (line.size() != size_t(result.Width)) {
      error = where + "a row of " + std::to_string(line.size()) + " pixels, the first row has " +
              std::to_string(result.Width);
      return false;
    }
    // Checked before the row is added: a 256th row is accepted, a 257th fails.
    if (result.Height == MaxSide) {
      error = where + "more than " + std::to_string(MaxSide) + " rows";
      return false;
    }
    for (size_t x = 0; x < line.size(); ++x) {
      const int32_t index = ArtworkColorIndex(line[x]);
      if (index < TransparentPixel) {
        error = where + "'" + std::string(1, line[x]) + "' in column " + std::to_string(x + 1) +
                " names no colour";
        return false;
      }
      result.Pixels.push_back(static_cast<int8_t>(index));
    }
    ++result.Height;
  }
  // Text of only blank or comment lines.
  if (result.Height == 0) {
    error = "no pixel rows";
    return false;
  }
  map = std::move(result);
  return true;
}

std::vector<unsigned char> EncodeBitmapFile(const PIXEL_MAP &map) {
  const uint32_t imageBytes = uint32_t(RowBytes(map.Width, 4) * map.Height);
  // 14 + 40 + 64 = 118 bytes before the first pixel row.
  const uint32_t offset = FileHeaderSize + InfoHeaderSize + PaletteSize;
  std::vector<unsigned char> out;
  out.push_back('B');
  out.push_back('M');
  Put32(out, offset + imageBytes);
  Put32(out, 0); // reserved
  Put32(out, offset);
  PutInfoHeader(out, map, map.Height, imageBytes);
  PutPalette(out);
  PutColorRows(out, map);
  return out;
}

std::vector<unsigned char> EncodeIconFile(const std::vector<PIXEL_MAP> &maps) {
  std::vector<std::vector<unsigned char>> images;
  for (const PIXEL_MAP &map : maps) {
    // Width 16, height 16: (8 + 4) * 16 = 192 bytes of colour and mask rows.
    const uint32_t imageBytes =
        uint32_t((RowBytes(map.Width, 4) + RowBytes(map.Width, 1)) * map.Height);
    std::vector<unsigned char> image;
    PutInfoHeader(image, map, map.Height * 2, imageBytes);
    PutPalette(image);
    PutColorRows(image, map);
    PutMaskRows(image, map);
    images.push_back(std::move(image));
  }
  std::vector<unsigned char> out;
  Put16(out, 0); // reserved
  Put16(out, 1); // an icon
  Put16(out, uint32_t(maps.size()));
  // First image starts after the directory: with two maps at 6 + 2 * 16 = 38.
  uint32_t offset = uint32_t(IconDirectorySize + IconEntrySize * maps.size());
  for (size_t i = 0; i < maps.size(); ++i) {
    out.push_back(static_cast<unsigned char>(maps[i].Width)); // 256 is written as 0
    out.push_back(static_cast<unsigned char>(maps[i].Height));
    out.push_back(16); // colours
    out.push_back(0);
    Put16(out, 1); // planes
    Put16(out, 4); // bits a pixel
    Put32(out, uint32_t(images[i].size()));
    Put32(out, offset);
    // Images follow one another, so each entry's offset is the previous one plus that image's
    // size.
    offset += uint32_t(images[i].size());
  }
  // Appended in directory order, which is what the offsets above assume.
  for (const std::vector<unsigned char> &image : images)
    out.insert(out.end(), image.begin(), image.end());
  return out;
}

} // namespace app
