/*
 * Reads a picture file whole into memory, has CheckPictureBytes compare its header with its
 * length, lets MendPictureLayout move a BMP's headers so the decoder accepts it, and only then
 * decodes it with stb_image as 4 bytes a pixel into an Image; PNG output goes through
 * stb_image_write. The check must come first, because the mend expects a file that passed it, and
 * the decoder then reads from the offset the mend returns.
 */
#include "tools/picture/PictureFile.h"

#include "tools/picture/PictureCheck.h"

#include <cstdint>
#include <cstring>
#include <fstream>
#include <vector>

#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_ONLY_BMP
#define STBI_FAILURE_USERMSG
#include <stb_image.h>
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace app {

bool ReadPictureFile(const std::string &path, Image &image, std::string &error) {
  // The whole file first: its header is checked against its length before it is decoded.
  std::ifstream in(path, std::ios::binary);
  if (!in) {
    error = path + ": cannot read the picture (cannot open the file)";
    return false;
  }
  in.seekg(0, std::ios::end);
  const std::streamoff length = in.tellg();
  in.seekg(0, std::ios::beg);
  // tellg gives -1 on failure; the upper cap keeps the length within the int the decoder takes, so
  // the cast in the decode call cannot overflow.
  if (length < 0 || length > std::streamoff(INT32_MAX)) {
    error = path + ": cannot read the picture (the file is too large)";
    return false;
  }
  std::vector<unsigned char> bytes(static_cast<size_t>(length));
  if (!bytes.empty() && !in.read(reinterpret_cast<char *>(bytes.data()), length)) {
    error = path + ": cannot read the picture (a read failed)";
    return false;
  }
  std::string reason;
  if (!CheckPictureBytes(bytes.data(), bytes.size(), reason)) {
    error = path + ": " + reason;
    return false;
  }
  const size_t skip = MendPictureLayout(bytes.data(), bytes.size());
  int width = 0, height = 0, channels = 0;
  stbi_uc *pixels = stbi_load_from_memory(
      bytes.data() + skip, static_cast<int>(bytes.size() - skip), &width, &height, &channels, 4);
  // The file's bytes are released before the image is allocated, so they are not held alongside
  // both copies of the pixels.
  std::vector<unsigned char>().swap(bytes); // decoded: the file's bytes are of no more use
  if (pixels == nullptr) {
    const char *failure = stbi_failure_reason();
    error = path + ": cannot read the picture (" + (failure != nullptr ? failure : "unknown") + ")";
    return false;
  }
  // Reset may throw when the picture cannot be allocated; the catch frees the decoded pixels so
  // they do not leak.
  try {
    image.Reset(width, height, 4);
    if (image.GetByteSize() > 0)
      std::memcpy(image.GetWritableBits(), pixels, static_cast<size_t>(image.GetByteSize()));
  } catch (...) {
    stbi_image_free(pixels);
    error = path + ": the picture is too large";
    return false;
  }
  stbi_image_free(pixels);
  return true;
}

bool WritePngFile(const std::string &path, const Image &image, std::string &error) {
  if (image.GetBytesPerPixel() != 4 || image.GetWidth() < 1 || image.GetHeight() < 1) {
    error = path + ": a PNG needs a picture of at least one pixel";
    return false;
  }
  // Passing the stride lets rows that end in filler bytes be written correctly; stbi_write_png
  // returns 0 on failure.
  if (stbi_write_png(path.c_str(), image.GetWidth(), image.GetHeight(), 4, image.GetBits(),
                     image.GetStride()) == 0) {
    error = path + ": cannot write the file";
    return false;
  }
  return true;
}

} // namespace app
