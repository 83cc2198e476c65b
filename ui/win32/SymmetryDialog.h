// "Symmetry": the modal detail dialog of the general panel's symmetry row, in the style of the
// other detail dialogs. It edits a working copy of the painting's symmetry in numbers (the mode,
// the radial copies and their mirror, and the centre, which is the picture's until "Centre at"
// is checked) and stores it on OK and on Apply once the numbers pass their checks; Cancel stores
// nothing more. A refused number is named in a message owned by the dialog, which stays open.
#pragma once

#include "engine/SymmetryStyle.h"
#include "framework/win32/Dialog.h"

#include <memory>

namespace app {

class Session;
class UpdateControl;
struct SymmetryDialogMember;

// The mode list shared by the panel and the dialog: fills the combo box with the modes' names
// (string-table entries IDS_SYMMETRY_OFF onward) and moves its selection to or from the mode.
void FillSymmetryModes(HWND comboBox);
void ExchangeSymmetryMode(UpdateControl &exchange, HWND comboBox, int32_t &mode);

class SymmetryDialog : public Dialog {
public:
  explicit SymmetryDialog(Session &session);
  ~SymmetryDialog() override;

  // The picture's size, so that the centre shown while it is not set is the picture's.
  void SetPictureSize(int32_t width, int32_t height);

  void OnInitDialog() override;
  // The mode list and the "Centre at" box: stored into the working copy and shown again, so
  // that the enabled states follow.
  void OnCommand(int32_t id, int32_t code, HWND control) override;
  void DoDataExchange(UpdateControl &exchange) override;
  // Copies within 2 to 16 (60607), a set centre within the store's bounds (60608); then the
  // symmetry is stored.
  bool Validate() override;

private:
  std::unique_ptr<SymmetryDialogMember> Member;
};

} // namespace app
