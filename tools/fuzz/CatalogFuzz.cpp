// Fuzzing harness of the catalog reader (clang's libFuzzer): any bytes either read or are
// refused as an invalid or newer file, never anything else, and whatever was read writes out
// to bytes that read back to the same entries.
#include "foundation/Exception.h"
#include "ui/SprayCatalog.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  app::SprayCatalog catalog;
  try {
    catalog.ReadBytes(data, size, "fuzz.spr");
  } catch (const app::FileException &e) {
    if (e.GetCode() != app::ErrorInvalidFile && e.GetCode() != app::ErrorNewerFile)
      std::abort();
  }
  const std::vector<unsigned char> written = catalog.Encode();
  app::SprayCatalog again;
  again.ReadBytes(written.data(), written.size(), "again.spr"); // throws, and so fails, if bad
  if (again.GetCount() != catalog.GetCount() || again.Encode() != written)
    std::abort();
  return 0;
}
