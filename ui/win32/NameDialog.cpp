/*
 * Exchanges one name with the edit box and accepts it on OK only when it is not empty.
 */
#include "ui/win32/NameDialog.h"

#include "framework/win32/ErrorReport.h"
#include "framework/win32/UpdateControl.h"
#include "resources/ids.h"
#include "services/String.h"

namespace app {

struct NameDialogMember {
  String Name;
};

NameDialog::NameDialog() : Dialog(IDD_NAME), Member(std::make_unique<NameDialogMember>()) {}

NameDialog::~NameDialog() = default;

void NameDialog::SetName(const char *name) { Member->Name.Assign(name); }

const String &NameDialog::GetName() const { return Member->Name; }

void NameDialog::DoDataExchange(UpdateControl &exchange) {
  exchange.ExchangeEditText(IDC_NAME, Member->Name);
}

bool NameDialog::Validate() {
  // Only the length is checked, so a name of blanks alone passes.
  if (Member->Name.GetLength() > 0) {
    return true;
  }
  ShowErrorMessage(GetHandle(), IDS_NAME_MISSING);
  // Focus goes back to the empty box for retyping.
  SetFocus(GetItem(IDC_NAME));
  return false;
}

} // namespace app
