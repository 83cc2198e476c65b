// The system's save-file dialog for choosing a file by name, run modally with the main frame
// and its panels disabled. No overwrite prompt: choosing an existing file is how one is opened.
#pragma once

#include <windows.h>

#include <cstdint>
#include <memory>

namespace app {

struct FileDialogMember;

class FileDialog {
public:
  // The title and the filter are string-table entries; in the filter every "|" separates a
  // description from its pattern ("Spray Catalog(*.spr)|*.spr||"). The flags are added to
  // OFN_EXPLORER and OFN_HIDEREADONLY, which are always given.
  FileDialog(uint32_t titleId, uint32_t filterId, const char *fileName,
             const char *defaultExtension, DWORD flags, HWND owner);
  FileDialog(const FileDialog &) = delete;
  FileDialog &operator=(const FileDialog &) = delete;
  ~FileDialog();

  // Runs the dialog; true when the user confirmed a name.
  bool ChooseFile();
  // The chosen path (the initial name until the user confirms one).
  const char *GetFileName() const;

private:
  std::unique_ptr<FileDialogMember> Member;
};

} // namespace app
