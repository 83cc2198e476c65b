// Picture files as the host program and the stroke renderer read them: files that lie about
// their size are refused before they are decoded.
#include "foundation/Image.h"
#include "tools/picture/PictureFile.h"

#include <gtest/gtest.h>
#include <zlib.h>

#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

namespace {

typedef std::vector<unsigned char> Bytes;

void Little(Bytes &b, uint32_t v, int n) {
  for (int i = 0; i < n; ++i)
    b.push_back(static_cast<unsigned char>(i < 4 ? v >> (8 * i) : 0));
}
void Big(Bytes &b, uint32_t v) {
  for (int i = 3; i >= 0; --i)
    b.push_back(static_cast<unsigned char>(v >> (8 * i)));
}

// A 24-bit bottom-up BMP header for width x height; `pixelBytes` bytes of data follow.
Bytes Bmp(int32_t width, int32_t height, size_t pixelBytes) {
  Bytes b = {'B', 'M'};
  Little(b, uint32_t(54 + pixelBytes), 4);
  Little(b, 0, 4);
  Little(b, 54, 4); // data offset
  Little(b, 40, 4); // header size
  Little(b, uint32_t(width), 4);
  Little(b, uint32_t(height), 4);
  Little(b, 1, 2);  // planes
  Little(b, 24, 2); // bits a pixel
  Little(b, 0, 4);  // uncompressed
  Little(b, 0, 20); // image size, resolution, colours
  for (size_t i = 0; i < pixelBytes; ++i)
    b.push_back(static_cast<unsigned char>(i * 7));
  return b;
}

void Chunk(Bytes &b, const char *type, const Bytes &data) {
  Big(b, uint32_t(data.size()));
  const size_t start = b.size();
  b.insert(b.end(), type, type + 4);
  b.insert(b.end(), data.begin(), data.end());
  Big(b, uint32_t(crc32(0, b.data() + start, uInt(b.size() - start))));
}

// An RGBA PNG of width x height whose image data chunks are `chunks`.
Bytes Png(uint32_t width, uint32_t height, const std::vector<Bytes> &chunks) {
  Bytes b = {137, 80, 78, 71, 13, 10, 26, 10};
  Bytes header;
  Big(header, width);
  Big(header, height);
  header.insert(header.end(), {8, 6, 0, 0, 0});
  Chunk(b, "IHDR", header);
  for (const Bytes &data : chunks)
    Chunk(b, "IDAT", data);
  Chunk(b, "IEND", {});
  return b;
}

// A top-down 32-bit BMP with a version-5 header and colour masks (red 0x00FF0000, green
// 0x0000FF00, blue 0x000000FF, alpha 0xFF000000); `pixels` are the pixels' words. With
// `masksAfter` the three colour masks follow the header again, as some writers store them,
// and with `headerMasksZero` they are only there.
Bytes Bmp5(int32_t width, int32_t height, const std::vector<uint32_t> &pixels, bool masksAfter,
           bool headerMasksZero) {
  const uint32_t masks[3] = {0x00FF0000, 0x0000FF00, 0x000000FF};
  const uint32_t offset = 14 + 124 + (masksAfter ? 12 : 0);
  Bytes b = {'B', 'M'};
  Little(b, uint32_t(offset + pixels.size() * 4), 4);
  Little(b, 0, 4);
  Little(b, offset, 4);
  Little(b, 124, 4);
  Little(b, uint32_t(width), 4);
  Little(b, uint32_t(-height), 4); // top-down
  Little(b, 1, 2);
  Little(b, 32, 2);
  Little(b, 3, 4); // bit-field masks
  Little(b, uint32_t(pixels.size() * 4), 4);
  Little(b, 0, 16); // resolution, colours
  for (uint32_t mask : masks)
    Little(b, headerMasksZero ? 0 : mask, 4);
  Little(b, 0xFF000000, 4);
  b.insert(b.end(), {'B', 'G', 'R', 's'}); // colour space: sRGB
  Little(b, 0, 36 + 12 + 16);              // end points, gamma, intent, profile, reserved
  if (masksAfter)
    for (uint32_t mask : masks)
      Little(b, mask, 4);
  for (uint32_t pixel : pixels)
    Little(b, pixel, 4);
  return b;
}

class PictureFile : public ::testing::Test {
protected:
  void SetUp() override {
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    Path = (std::filesystem::temp_directory_path() / ("brushmote_picture_" + test)).string();
  }
  void TearDown() override { std::remove(Path.c_str()); }
  void Write(const Bytes &bytes) {
    std::ofstream out(Path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
  }
  Bytes Read() {
    std::ifstream in(Path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  std::string Path;
};

TEST_F(PictureFile, FilesThatLieAboutTheirSizeAreRefused) {
  struct Case {
    const char *Name;
    Bytes File;
    const char *Reason; // a part of the message
  } cases[] = {
      {"BMP of 119 bytes claiming 520 x 131072", Bmp(520, 131072, 65), "too few for 520 x 131072"},
      {"BMP one byte short", Bmp(2, 2, 8 + 6 - 1), "too few for 2 x 2"},
      {"BMP top-down one row short", Bmp(3, -3, 12 * 2), "too few for 3 x 3"},
      {"BMP larger than the plug-in holds", Bmp(40000, 40000, 0), "larger than the plug-in"},
      {"BMP cut inside its header", Bytes{'B', 'M', 1, 2, 3}, "no complete header"},
      {"PNG with an empty image data chunk", Png(4, 4, {{}, {1, 2, 3}}), "empty chunk"},
      {"PNG with no image data", Png(4, 4, {}), "0 bytes of image data"},
      {"PNG whose data cannot hold its size", Png(10000, 10000, {Bytes(64, 1)}),
       "too few for 10000 x 10000"},
      {"PNG larger than the plug-in holds", Png(30000, 30000, {Bytes(64, 1)}),
       "larger than the plug-in"},
      {"PNG larger than any size", Png(0xFFFFFFFF, 0xFFFFFFFF, {Bytes(64, 1)}),
       "larger than the plug-in"},
  };
  for (Case &c : cases) {
    Write(c.File);
    app::Image image;
    image.Create(1, 1, 4);
    std::string error;
    EXPECT_FALSE(app::ReadPictureFile(Path, image, error)) << c.Name;
    EXPECT_NE(error.find(c.Reason), std::string::npos) << c.Name << ": " << error;
    EXPECT_EQ(error.rfind(Path, 0), 0u) << error;
    EXPECT_EQ(image.GetWidth(), 1) << c.Name;
  }

  Bytes cut; // a good PNG cut inside its image data
  {
    app::Image picture;
    picture.Create(16, 16, 4);
    std::string error;
    ASSERT_TRUE(app::WritePngFile(Path, picture, error)) << error;
    cut = Read();
    cut.resize(cut.size() - 20);
  }
  Write(cut);
  app::Image image;
  std::string error;
  EXPECT_FALSE(app::ReadPictureFile(Path, image, error));
  EXPECT_NE(error.find("cut short"), std::string::npos) << error;
}

TEST_F(PictureFile, WholeFilesAreRead) {
  // A BMP whose last row lacks its padding, as some writers leave it: the pixels are all there.
  Bytes bmp = Bmp(2, 2, 8 + 6);
  Write(bmp);
  app::Image image;
  std::string error;
  ASSERT_TRUE(app::ReadPictureFile(Path, image, error)) << error;
  EXPECT_EQ(image.GetSize(), std::make_pair(2, 2));
  // The bottom row comes first in the file: its first pixel is bytes 0, 7, 14 (blue first).
  EXPECT_EQ(image.GetPixel(0, 1)[0], 14);
  EXPECT_EQ(image.GetPixel(0, 1)[2], 0);
  EXPECT_EQ(image.GetPixel(0, 1)[3], 255);

  // A large plain picture compresses far: the check must not take it for a short one.
  app::Image blank;
  blank.Create(1500, 1000, 4);
  blank.Clear();
  ASSERT_TRUE(app::WritePngFile(Path, blank, error)) << error;
  ASSERT_TRUE(app::ReadPictureFile(Path, image, error)) << error;
  EXPECT_EQ(image.GetSize(), std::make_pair(1500, 1000));
}

// 32-bit BMPs with a version-5 header read exactly, also when the writer put the colour masks
// after the header, whether or not the header holds them too.
TEST_F(PictureFile, VersionFiveBitmapsWithMasksAfterTheHeader) {
  // Words as the masks read them: alpha, red, green, blue from the top byte down.
  const std::vector<uint32_t> pixels = {0xFF102030, 0x80405060, 0x00708090,
                                        0x01A0B0C0, 0xFFD0E0F0, 0x7F010203};
  struct Case {
    const char *Name;
    bool MasksAfter, HeaderMasksZero;
  } cases[] = {{"masks in the header", false, false},
               {"masks in the header and after it", true, false},
               {"masks after the header only", true, true}};
  for (const Case &c : cases) {
    Write(Bmp5(3, 2, pixels, c.MasksAfter, c.HeaderMasksZero));
    app::Image image;
    std::string error;
    ASSERT_TRUE(app::ReadPictureFile(Path, image, error)) << c.Name << ": " << error;
    ASSERT_EQ(image.GetSize(), std::make_pair(3, 2)) << c.Name;
    for (int32_t i = 0; i < 6; ++i) {
      const unsigned char *p = image.GetPixel(i % 3, i / 3);
      const uint32_t w = pixels[size_t(i)];
      EXPECT_EQ(p[0], (w >> 16) & 0xFF) << c.Name << " pixel " << i;
      EXPECT_EQ(p[1], (w >> 8) & 0xFF) << c.Name << " pixel " << i;
      EXPECT_EQ(p[2], w & 0xFF) << c.Name << " pixel " << i;
      EXPECT_EQ(p[3], w >> 24) << c.Name << " pixel " << i;
    }
  }
}

// A chunk whose checksum does not match its type and data is refused before decoding, in the
// image data and in the chunks the decoder passes over alike; the intact file reads.
TEST_F(PictureFile, PngChunksMustPassTheirChecksum) {
  app::Image picture;
  picture.Create(5, 4, 4);
  for (int32_t i = 0; i < picture.GetByteSize(); ++i)
    picture.GetWritableBits()[i] = static_cast<unsigned char>(i * 13);
  std::string error;
  ASSERT_TRUE(app::WritePngFile(Path, picture, error)) << error;
  Bytes good = Read();
  // A text chunk after the header, which the decoder skips without looking.
  Bytes text;
  Chunk(text, "tEXt", Bytes{'a', 0, 'b'});
  good.insert(good.begin() + 8 + 25, text.begin(), text.end());
  Write(good);
  app::Image image;
  ASSERT_TRUE(app::ReadPictureFile(Path, image, error)) << error;
  EXPECT_EQ(std::vector<unsigned char>(image.GetBits(), image.GetBits() + image.GetByteSize()),
            std::vector<unsigned char>(picture.GetBits(), picture.GetBits() + 80));

  const size_t idat = [&] {
    for (size_t at = 8; at + 8 <= good.size();) {
      const size_t length = size_t(good[at]) << 24 | size_t(good[at + 1]) << 16 |
                            size_t(good[at + 2]) << 8 | good[at + 3];
      if (std::memcmp(&good[at + 4], "IDAT", 4) == 0)
        return at;
      at += length + 12;
    }
    return size_t(0);
  }();
  ASSERT_NE(idat, 0u);
  struct Case {
    const char *Name;
    size_t Byte;
    const char *Reason;
  } cases[] = {
      {"a flipped bit in the text", 8 + 25 + 8 + 2, "tEXt chunk at byte 33 fails its checksum"},
      {"a wrong checksum on the text", 8 + 25 + 8 + 3, "tEXt chunk"},
      {"a flipped bit in the image data", idat + 8 + 4, "IDAT chunk"},
      {"a wrong checksum on the header", 8 + 8 + 13, "IHDR chunk"},
  };
  for (const Case &c : cases) {
    Bytes bad = good;
    bad[c.Byte] ^= 0x10;
    Write(bad);
    EXPECT_FALSE(app::ReadPictureFile(Path, image, error)) << c.Name;
    EXPECT_NE(error.find(c.Reason), std::string::npos) << c.Name << ": " << error;
  }
}

} // namespace
