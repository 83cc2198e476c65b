// Checks a picture file's bytes before they are decoded, so that a file that lies about its
// size is refused with a clear reason instead of being decoded into a huge picture that is not
// there, or being handed to a decoder that cannot cope with it.
#pragma once

#include <cstddef>
#include <string>

namespace app {

// False, with the reason, when a PNG or BMP file's data is too short for the size its header
// declares, when its picture is larger than the plug-in can hold (4 bytes a pixel in fewer
// than 2^31 bytes), or when a PNG's image data starts with an empty chunk. Other files, and
// details the decoder checks itself, pass.
bool CheckPictureBytes(const unsigned char *data, size_t size, std::string &reason);

} // namespace app
