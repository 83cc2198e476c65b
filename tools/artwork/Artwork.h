// The artwork of the plug-in's button bitmaps and icon, kept as text pixel maps: one character
// a pixel, one row a line, each character naming one colour of the standard 16-colour palette.
// These routines read such a map and turn it into the bitmap (.bmp) and icon (.ico) files that
// the resource compiler takes.
//
// A map file holds rows of equal length; lines starting with '#' are comments and blank lines
// are skipped. The colour characters (dark colours in lower case, bright ones in upper case):
//
//   k black      r maroon     g green      y olive      b navy       m purple
//   c teal       . silver (the button face grey)         d grey       R red
//   G lime       Y yellow     B blue       M magenta    C cyan       W white
//
// and, in icon images only, '_' for a transparent pixel.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace app {

// One colour of the palette: its map character, its red, green and blue, and its name.
struct ARTWORK_COLOR {
  char Symbol;
  unsigned char Red, Green, Blue;
  const char *Name;
};

// The 16 colours in palette order (index 0 to 15).
extern const ARTWORK_COLOR ArtworkPalette[16];

// The map character of a transparent icon pixel and its value in PIXEL_MAP::Pixels.
constexpr char TransparentSymbol = '_';
constexpr int8_t TransparentPixel = -1;

// A picture read from a map: palette indices (or TransparentPixel), rows top first.
struct PIXEL_MAP {
  int32_t Width = 0;
  int32_t Height = 0;
  std::vector<int8_t> Pixels;

  int8_t At(int32_t x, int32_t y) const { return Pixels[size_t(y) * size_t(Width) + size_t(x)]; }
  bool HasTransparency() const;
};

// The palette index of a map character, TransparentPixel for '_', or -2 when the character
// names no colour.
int32_t ArtworkColorIndex(char symbol);

// Reads a map. On failure returns false and says what is wrong, with the line number, in
// `error`; `map` is then left alone. Accepts maps of 1 to 256 pixels on each side.
bool ParsePixelMap(const std::string &text, PIXEL_MAP &map, std::string &error);

// A 4-bit bitmap file (file header, information header, the 16-colour palette, rows bottom
// first). The map must not have transparent pixels.
std::vector<unsigned char> EncodeBitmapFile(const PIXEL_MAP &map);

// An icon file with one 4-bit image per map, in the given order; transparent pixels are left
// out through the icon's mask. Each map must be square, 1 to 256 pixels a side.
std::vector<unsigned char> EncodeIconFile(const std::vector<PIXEL_MAP> &maps);

} // namespace app
