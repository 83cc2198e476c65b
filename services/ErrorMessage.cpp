/*
 * Maps error codes to string-table entries and turns a caught exception into the text the reporter
 * shows. FindErrorStringId scans a table that ends with a zero string id. BuildExceptionMessage
 * reads the code, the system error and the file name from the exception's dynamic type, then
 * formats either the system's own text or the code's resource entry.
 */
#include "services/ErrorMessage.h"

#include "foundation/Exception.h"
#include "resources/ids.h"

#include <new>

namespace app {

namespace {

struct ERROR_STRING {
  uint32_t StringId;
  int32_t Code;
};

// The {0, 0} row ends the scan, so a code that no row lists falls through to AnyErrorString.
const ERROR_STRING ErrorStrings[] = {
    {IDS_ERROR_OUT_OF_MEMORY, ErrorOutOfMemory},
    {IDS_ERROR_PICTURE_SIZE, ErrorPictureSize},
    {IDS_ERROR_CREATE_WINDOW, ErrorCreateWindow},
    {IDS_ERROR_INVALID_FILE, ErrorInvalidFile},
    {IDS_ERROR_NEWER_FILE, ErrorNewerFile},
    {IDS_ERROR_ADD_ITEM, ErrorAddItem},
    {IDS_ERROR_IMAGE_SIZE, ErrorImageSize},
    {IDS_ERROR_HELP_FILE, ErrorHelpFile},
    {0, 0},
};

const uint32_t AnyErrorString = IDS_ERROR_ANY;

} // namespace

uint32_t FindErrorStringId(int32_t code) {
  for (const ERROR_STRING *entry = ErrorStrings; entry->StringId != 0; ++entry)
    if (entry->Code == code)
      return entry->StringId;
  return AnyErrorString;
}

bool BuildExceptionMessage(const std::exception &caught, String &message) noexcept {
  try {
    // An exception of no recognised class keeps these starting values and is formatted from
    // ErrorUnknown's table lookup.
    int32_t code = ErrorUnknown;
    int32_t systemError = 0;
    const char *fileName = "";
    // The file exception first: it is also an app::Exception.
    if (dynamic_cast<const std::bad_alloc *>(&caught) != nullptr) {
      code = ErrorOutOfMemory;
    } else if (const auto *file = dynamic_cast<const FileException *>(&caught)) {
      code = file->GetCode();
      systemError = file->GetSystemError();
      fileName = file->GetFileName();
    } else if (const auto *exception = dynamic_cast<const Exception *>(&caught)) {
      code = exception->GetCode();
      systemError = exception->GetSystemError();
    }
    if (code == ErrorSystem)
      message.FormatSystemMessage(systemError, {fileName});
    else
      message.FormatResource(FindErrorStringId(code), fileName);
    return true;
  } catch (const std::exception &) {
    message.Clear();
    return false;
  }
}

} // namespace app
