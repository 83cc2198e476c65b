#include "foundation/Image.h"
#include "tools/artwork/Artwork.h"
#include "tools/picture/PictureFile.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

uint32_t Read32(const std::vector<unsigned char> &bytes, size_t at) {
  return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8 | uint32_t(bytes[at + 2]) << 16 |
         uint32_t(bytes[at + 3]) << 24;
}
uint32_t Read16(const std::vector<unsigned char> &bytes, size_t at) {
  return uint32_t(bytes[at]) | uint32_t(bytes[at + 1]) << 8;
}

app::PIXEL_MAP Parse(const std::string &text) {
  app::PIXEL_MAP map;
  std::string error;
  EXPECT_TRUE(app::ParsePixelMap(text, map, error)) << error;
  return map;
}

TEST(Artwork, BadMapsNameTheLineAndLeaveTheMapAlone) {
  struct Case {
    std::string text;
    const char *error;
  } cases[] = {
      {"..\n.\n", "line 2: a row of 1 pixels, the first row has 2"},
      {"# a comment\n.x\n", "line 2: 'x' in column 2 names no colour"},
      {"# nothing but a comment\n\n", "no pixel rows"},
      {std::string(257, '.') + "\n", "line 1: a row of more than 256 pixels"},
  };
  for (const Case &c : cases) {
    app::PIXEL_MAP map = Parse("W\n");
    std::string error;
    EXPECT_FALSE(app::ParsePixelMap(c.text, map, error)) << c.error;
    EXPECT_EQ(error, c.error);
    EXPECT_EQ(map.Width, 1); // untouched
    EXPECT_EQ(map.At(0, 0), 15);
  }
  std::string tall;
  for (int i = 0; i < 257; ++i)
    tall += ".\n";
  app::PIXEL_MAP map;
  std::string error;
  EXPECT_FALSE(app::ParsePixelMap(tall, map, error));
  EXPECT_EQ(error, "line 257: more than 256 rows");
}

TEST(Artwork, EveryPaletteSymbolReadsAsItsIndex) {
  std::string row;
  for (const app::ARTWORK_COLOR &color : app::ArtworkPalette)
    row += color.Symbol;
  // Comments, blank lines and Windows line ends are skipped.
  const app::PIXEL_MAP map =
      Parse("# all sixteen\r\n\r\n" + row + "\r\n" + row + "\n_" + row.substr(1) + "\n");
  ASSERT_EQ(map.Width, 16);
  ASSERT_EQ(map.Height, 3);
  for (int32_t x = 0; x < 16; ++x)
    EXPECT_EQ(map.At(x, 1), x);
  EXPECT_EQ(map.At(0, 2), app::TransparentPixel);
  EXPECT_TRUE(map.HasTransparency());
  EXPECT_FALSE(Parse(row).HasTransparency());
}

TEST(Artwork, BitmapFileHoldsBottomRowFirstAndReadsBackInPaletteColours) {
  // Three pixels a row: the row takes 2 bytes of pixels and 2 of padding.
  const std::vector<unsigned char> bytes = app::EncodeBitmapFile(Parse("kW.\nRGB\n"));
  ASSERT_EQ(bytes.size(), 118u + 2 * 4);
  EXPECT_EQ(bytes[0], 'B');
  EXPECT_EQ(bytes[1], 'M');
  EXPECT_EQ(Read32(bytes, 2), bytes.size());
  EXPECT_EQ(Read32(bytes, 10), 118u);                // pixels after the palette
  EXPECT_EQ(Read32(bytes, 18), 3u);                  // width
  EXPECT_EQ(Read32(bytes, 22), 2u);                  // height, positive: bottom row first
  EXPECT_EQ(Read16(bytes, 28), 4u);                  // bits a pixel
  EXPECT_EQ(Read32(bytes, 54 + 9 * 4), 0x00FF0000u); // palette entry 9: red, as blue-green-red
  const std::vector<unsigned char> pixels(bytes.begin() + 118, bytes.end());
  EXPECT_EQ(pixels, (std::vector<unsigned char>{0x9A, 0xC0, 0, 0, 0x0F, 0x70, 0, 0}));

  // A full button read back by an independent reader.
  std::string text;
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x)
      text += std::string(1, app::ArtworkPalette[(x + y) % 16].Symbol) + (x == 15 ? "\n" : "");
  const std::vector<unsigned char> button = app::EncodeBitmapFile(Parse(text));
  // A name of its own, so that builds testing side by side do not share the file.
  const std::string path =
      (std::filesystem::temp_directory_path() /
       ("brushmote_artwork_" +
        std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()) + ".bmp"))
          .string();
  std::ofstream(path, std::ios::binary)
      .write(reinterpret_cast<const char *>(button.data()), std::streamsize(button.size()));
  app::Image image;
  std::string error;
  ASSERT_TRUE(app::ReadPictureFile(path, image, error)) << error;
  std::remove(path.c_str());
  ASSERT_EQ(image.GetWidth(), 16);
  ASSERT_EQ(image.GetHeight(), 16);
  for (int y = 0; y < 16; ++y)
    for (int x = 0; x < 16; ++x) {
      const app::ARTWORK_COLOR &color = app::ArtworkPalette[(x + y) % 16];
      const unsigned char *pixel = image.GetPixel(x, y);
      EXPECT_EQ(std::vector<int>(pixel, pixel + 4),
                (std::vector<int>{color.Red, color.Green, color.Blue, 255}))
          << x << ", " << y;
    }
}

TEST(Artwork, IconFileListsEachImageAndMasksTransparentPixels) {
  const app::PIXEL_MAP large = Parse("_W\nRk\n");
  const app::PIXEL_MAP small = Parse("_\n");
  const std::vector<unsigned char> bytes = app::EncodeIconFile({large, small});
  EXPECT_EQ(Read16(bytes, 0), 0u);
  EXPECT_EQ(Read16(bytes, 2), 1u); // an icon
  ASSERT_EQ(Read16(bytes, 4), 2u); // two images
  // Each image: header, palette, colour rows (4 bytes each), mask rows (4 bytes each).
  const uint32_t largeSize = 40 + 64 + 2 * 4 + 2 * 4, smallSize = 40 + 64 + 4 + 4;
  const size_t entry0 = 6, entry1 = 6 + 16;
  EXPECT_EQ(bytes[entry0], 2);
  EXPECT_EQ(bytes[entry0 + 1], 2);
  EXPECT_EQ(bytes[entry0 + 2], 16); // colours
  EXPECT_EQ(Read16(bytes, entry0 + 6), 4u);
  EXPECT_EQ(Read32(bytes, entry0 + 8), largeSize);
  EXPECT_EQ(Read32(bytes, entry0 + 12), 6u + 2 * 16);
  EXPECT_EQ(bytes[entry1], 1);
  EXPECT_EQ(Read32(bytes, entry1 + 8), smallSize);
  EXPECT_EQ(Read32(bytes, entry1 + 12), 6u + 2 * 16 + largeSize);
  ASSERT_EQ(bytes.size(), 6u + 2 * 16 + largeSize + smallSize);

  const size_t image = 6 + 2 * 16;
  EXPECT_EQ(Read32(bytes, image + 8), 4u); // header height: colours and mask
  const size_t colors = image + 40 + 64, mask = colors + 2 * 4;
  EXPECT_EQ(bytes[colors], 0x90);     // bottom row: red, black
  EXPECT_EQ(bytes[colors + 4], 0x0F); // top row: transparent (as 0), white
  EXPECT_EQ(bytes[mask], 0x00);       // bottom row: both shown
  EXPECT_EQ(bytes[mask + 4], 0x80);   // top row: the first pixel is see-through
}

} // namespace
