// Checks a picture file's bytes before they are decoded, so that a file that lies about its
// size is refused with a clear reason instead of being decoded into a huge picture that is not
// there, or being handed to a decoder that cannot cope with it.
#pragma once

#include <cstddef>
#include <string>

namespace app {

// False, with the reason, when a PNG or BMP file's data is too short for the size its header
// declares, when its picture is larger than the plug-in can hold (4 bytes a pixel in fewer
// than 2^31 bytes), when a PNG chunk fails its checksum, or when a PNG's image data starts
// with an empty chunk. Other files, and details the decoder checks itself, pass.
bool CheckPictureBytes(const unsigned char *data, size_t size, std::string &reason);

// Rewrites in place a sound BMP layout that the decoder refuses: 16- or 32-bit pixels that do
// not follow the header directly, as when a writer stores the colour masks again after a
// version-4 or -5 header (taking them from there when the header's own are 0). The headers
// move up to meet the pixels; returns how many leading bytes to skip from then on (0 when
// nothing changed). For files that passed CheckPictureBytes.
size_t MendPictureLayout(unsigned char *data, size_t size);

} // namespace app
