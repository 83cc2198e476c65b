/*
 * Keeps the plug-in's module handle and derives the preset folder and settings file names from its
 * file name. Both GetPresetDirectory and GetSettingsFileName go through LibraryFileName, so
 * SetLibraryHandle must run first for them to use the library and not the program.
 */
#include "services/win32/Library.h"

#include "services/HostPicture.h"
#include "services/Paths.h"
#include "services/String.h"

namespace app {

namespace {

HINSTANCE LibraryHandle = nullptr;

std::string LibraryFileName() {
  char name[MAX_PATH + 1] = {};
  // Only MAX_PATH bytes are offered, so the extra zeroed byte still terminates a name the call cut
  // short.
  GetModuleFileNameA(GetLibraryHandle(), name, MAX_PATH);
  return name;
}

} // namespace

void SetLibraryHandle(HINSTANCE handle) { LibraryHandle = handle; }

HINSTANCE GetLibraryHandle() {
  return LibraryHandle != nullptr ? LibraryHandle : GetModuleHandleA(nullptr);
}

String GetPresetDirectory() {
  return String(MakePresetDirectory(LibraryFileName().c_str()).c_str());
}

String GetSettingsFileName(const char *extension) {
  std::string current(MAX_PATH, '\0');
  for (;;) {
    const DWORD length = GetCurrentDirectoryA(static_cast<DWORD>(current.size()), &current[0]);
    // A result below the buffer size is the length written; otherwise it is the size needed, and
    // the loop tries again.
    if (length < current.size()) {
      current.resize(length);
      break;
    }
    current.resize(length); // too small: the length asked for includes the terminating zero
  }
  return String(
      MakeSettingsFileName(LibraryFileName().c_str(), GetSettingsPath(), current.c_str(), extension)
          .c_str());
}

} // namespace app
