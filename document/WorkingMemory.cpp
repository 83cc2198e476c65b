#include "document/WorkingMemory.h"

#include "foundation/Exception.h"

#include <cstdlib>
#include <memory>

namespace app {

namespace {

struct FreeBlock {
  void operator()(void *block) const { std::free(block); }
};
using Block = std::unique_ptr<void, FreeBlock>;

} // namespace

void CheckWorkingMemory(int32_t width, int32_t height) {
  if (width <= 0 || height <= 0)
    return;
  const int64_t pictureBytes = int64_t(width) * height * 4;
  if (pictureBytes > INT32_MAX)
    return;
  // Blocks of the real sizes, held together: the picture, its copy and the reserve.
  const size_t sizes[] = {size_t(pictureBytes), size_t(pictureBytes), size_t(WorkingReserveBytes)};
  Block blocks[3];
  for (int i = 0; i < 3; ++i) {
    blocks[i].reset(std::malloc(sizes[i]));
    if (blocks[i] == nullptr)
      throw Exception(ErrorOutOfMemory);
  }
}

} // namespace app
