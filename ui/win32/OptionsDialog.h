// The options dialog: the turn interval, the displaying interval and the largest number of undo
// entries. OK and Apply store the options when an edit box has reported anything and the
// values pass; the session then tells every window that the options changed.
#pragma once

#include "framework/win32/Dialog.h"

namespace app {

class Session;
struct OptionsDialogMember;

class OptionsDialog : public Dialog {
public:
  explicit OptionsDialog(Session &session);
  ~OptionsDialog() override;

  // Takes working copies of the options.
  void OnInitDialog() override;
  // Any notification of the three edit boxes marks the values changed and enables Apply.
  void OnCommand(int32_t id, int32_t code, HWND control) override;
  void DoDataExchange(UpdateControl &exchange) override;
  // Refuses a turn or displaying interval below 1 and a negative history size with a message;
  // otherwise stores the options (when changed) in the session.
  bool Validate() override;

  bool IsChanged() const;

private:
  std::unique_ptr<OptionsDialogMember> Member;
};

} // namespace app
