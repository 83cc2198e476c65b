// The modal dialog that asks for a catalog entry's name. OK refuses an empty name with a
// message and keeps the dialog open; any other text, blanks included, is taken as typed.
#pragma once

#include "framework/win32/Dialog.h"

namespace app {

class String;

struct NameDialogMember;

class NameDialog : public Dialog {
public:
  NameDialog();
  ~NameDialog() override;

  // The name shown when the dialog opens.
  void SetName(const char *name);
  // The name accepted with OK.
  const String &GetName() const;

  void DoDataExchange(UpdateControl &exchange) override;
  bool Validate() override;

private:
  std::unique_ptr<NameDialogMember> Member;
};

} // namespace app
