// Picture files as the host program and the stroke renderer read them: files that lie about
// their size are refused before they are decoded.
#include "foundation/Image.h"
#include "tools/picture/PictureFile.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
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
  b.insert(b.end(), type, type + 4);
  b.insert(b.end(), data.begin(), data.end());
  Big(b, 0); // the checksum is the decoder's business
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

} // namespace
