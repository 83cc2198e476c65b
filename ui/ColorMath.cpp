/*
 * Draws the colour panel's table picture and reads colours back from it, applies a picked colour
 * to the colour being edited, and splits the current colour control into its overlapping front and
 * back squares for hit tests. Table pictures are three bytes a pixel in blue, green, red order;
 * filling does nothing and picking returns false for any other layout.
 */
#include "ui/ColorMath.h"

#include "foundation/Image.h"

#include <cstring>

namespace app {

namespace {

// i * 255 / (count - 1); 0 when there is only one step.
uint8_t TableComponent(int32_t i, int32_t count) {
  // With 5 rows, row 2 gets 2 * 255 / 4 = 127 and row 4 gets 255.
  return count > 1 ? static_cast<uint8_t>(i * 255 / (count - 1)) : 0;
}

bool BoxContains(const COLOR_BOX &box, int32_t x, int32_t y) {
  return x >= box.Left && x < box.Right && y >= box.Top && y < box.Bottom;
}

} // namespace

void FillColorTable(Image &picture, int32_t level) {
  const int32_t width = picture.GetWidth();
  const int32_t height = picture.GetHeight();
  if (picture.GetBytesPerPixel() != 3 || picture.GetBits() == nullptr) {
    return;
  }
  const uint8_t red = static_cast<uint8_t>(ClampColorLevel(level));
  for (int32_t i = 0; i < height; ++i) {
    unsigned char *row = picture.GetWritableRow(i);
    const uint8_t blue = TableComponent(i, height);
    for (int32_t j = 0; j < width; ++j) {
      row[3 * j] = blue;
      row[3 * j + 1] = TableComponent(j, width);
      row[3 * j + 2] = red;
    }
    std::memset(row + 3 * width, 0, static_cast<size_t>(picture.GetRowPadding()));
  }
}

bool PickTableColor(const Image &picture, int32_t x, int32_t y, uint32_t &color) {
  if (x < 0 || y < 0 || x >= picture.GetWidth() || y >= picture.GetHeight() ||
      picture.GetBytesPerPixel() != 3 || picture.GetBits() == nullptr) {
    return false;
  }
  const unsigned char *pixel = picture.GetPixel(x, y);
  // Byte 2 (red) lands in the low bits and byte 0 (blue) in bits 16 to 23, reversing the stored
  // order.
  color = static_cast<uint32_t>(pixel[2]) | static_cast<uint32_t>(pixel[1]) << 8 |
          static_cast<uint32_t>(pixel[0]) << 16;
  return true;
}

void ApplyPickedColor(COLORSTYLE &style, uint32_t picked) {
  uint32_t &edited = style.Colors[style.useFore ? 0 : 1];
  edited = (edited & 0xFF000000u) | (picked & 0x00FFFFFFu);
}

COLOR_BOX BackColorSquare(const COLOR_BOX &c) {
  return {c.Left + (c.Right - c.Left) / 3, c.Top + (c.Bottom - c.Top) / 3, c.Right, c.Bottom};
}

COLOR_BOX FrontColorSquare(const COLOR_BOX &c) {
  return {c.Left, c.Top, c.Right - (c.Right - c.Left) / 3, c.Bottom - (c.Bottom - c.Top) / 3};
}

int32_t ColorSquareAt(const COLOR_BOX &client, int32_t x, int32_t y) {
  // The front square is tested first, so in a 0..90 box a click at 45, inside both the front 0..60
  // and the back 30..90, chooses 0.
  if (BoxContains(FrontColorSquare(client), x, y)) {
    return 0;
  }
  return BoxContains(BackColorSquare(client), x, y) ? 1 : -1;
}

int32_t ClampColorLevel(int32_t level) { return level < 0 ? 0 : level > 255 ? 255 : level; }

} // namespace app
