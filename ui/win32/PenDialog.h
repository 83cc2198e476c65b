// "Pen": the modal dialog of the spray panel's pen button. It takes a working copy of the
// current tool's pen settings when it opens and stores it on OK and on Apply once every floor
// lies within 0 to 100 percent; Cancel stores nothing more. A floor's box is enabled while its
// switch is on, and a line under the switches shows the last pressure a pen gave, so that the
// painter sees the pen is heard.
#pragma once

#include "framework/win32/Dialog.h"

#include <memory>

namespace app {

class Session;

struct PenDialogMember;

class PenDialog : public Dialog {
public:
  explicit PenDialog(Session &session);
  ~PenDialog() override;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnInitDialog() override;
  // A switch: stored into the fields and shown again, so the floors' enabled states follow.
  void OnCommand(int32_t id, int32_t code, HWND control) override;
  void DoDataExchange(UpdateControl &exchange) override;
  // Every floor within 0 to 100 (60500); then the fields are stored.
  bool Validate() override;

private:
  // The last pressure read, as the line under the switches shows it.
  void ShowPressure();

  std::unique_ptr<PenDialogMember> Member;
};

} // namespace app
