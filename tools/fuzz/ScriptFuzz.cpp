// Fuzzing harness of the stroke-script reader (clang's libFuzzer): any text either reads or is
// refused with a StrokeScriptError, never anything else, and whatever was read writes out to a
// text that reads back and writes out the same again. Texts naming a catalog file (preset) are
// skipped, so that the fuzzer never opens files of its choosing.
#include "ui/StrokeScript.h"

#include <cstdint>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
  const std::string text(reinterpret_cast<const char *>(data), size);
  if (text.find("preset") != std::string::npos)
    return 0;
  app::StrokeScript script;
  try {
    script.Parse(text);
  } catch (const app::StrokeScriptError &) {
    return 0;
  }
  const std::string written = script.Write();
  app::StrokeScript again;
  again.Parse(written); // throws, and so fails, if the writer wrote what the reader refuses
  if (again.Write() != written)
    std::abort();
  return 0;
}
