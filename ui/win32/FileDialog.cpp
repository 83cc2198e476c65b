/*
 * Builds one OPENFILENAMEA description in the constructor and runs the system's save-file dialog
 * with it in ChooseFile. The title, filter, default extension and name buffer live in
 * FileDialogMember, so the pointers stored in the description stay valid for the object's
 * lifetime. GetFileName reads the same buffer the dialog writes the chosen path into.
 */
#include "ui/win32/FileDialog.h"

#include "framework/win32/Modal.h"
#include "services/String.h"

#include <commdlg.h>

#include <cstring>

namespace app {

struct FileDialogMember {
  String Title;
  String Filter;
  String DefaultExtension;
  // Zero-filled, and strncpy copies at most MAX_PATH - 1 bytes, so the last byte always stays the
  // terminator.
  char FileName[MAX_PATH] = {};
  OPENFILENAMEA Description = {};
};

FileDialog::FileDialog(uint32_t titleId, uint32_t filterId, const char *fileName,
                       const char *defaultExtension, DWORD flags, HWND owner)
    : Member(std::make_unique<FileDialogMember>()) {
  FileDialogMember &m = *Member;
  m.Title.Load(titleId);
  m.Filter.Load(filterId);
  // The system wants the descriptions and patterns separated by zero bytes.
  if (char *filter = m.Filter.GetBuffer()) {
    for (char *c = filter; *c != '\0'; ++c) {
      // The loop stops at the string's own terminator, so "A(*.a)|*.a||" becomes "A(*.a)", "*.a"
      // and two zero bytes, the double-zero end the system expects.
      if (*c == '|') {
        *c = '\0';
      }
    }
  }
  m.DefaultExtension.Assign(defaultExtension);
  if (fileName != nullptr) {
    // A longer name than the buffer holds is cut; the dialog then starts from its folder.
    std::strncpy(m.FileName, fileName, MAX_PATH - 1);
  }
  OPENFILENAMEA &d = m.Description;
  d.lStructSize = sizeof d;
  d.hwndOwner = owner;
  // A string that failed to load gives nullptr, and the system then uses its own default.
  d.lpstrFilter = m.Filter.IsNull() ? nullptr : m.Filter.GetText();
  d.lpstrFile = m.FileName;
  d.nMaxFile = MAX_PATH;
  d.lpstrTitle = m.Title.IsNull() ? nullptr : m.Title.GetText();
  d.Flags = flags | OFN_EXPLORER | OFN_HIDEREADONLY;
  d.lpstrDefExt = m.DefaultExtension.IsNull() ? nullptr : m.DefaultExtension.GetText();
}

FileDialog::~FileDialog() = default;

bool FileDialog::ChooseFile() {
  Modal modal;
  modal.DisableOwnerWindows();
  // Zero, after Cancel or an error, gives false.
  return GetSaveFileNameA(&Member->Description) != FALSE;
}

const char *FileDialog::GetFileName() const { return Member->FileName; }

} // namespace app
