// "Spin" and "Split": the modal dialogs of the spray panel's spin and split buttons. Each takes
// a working copy of its settings from the current tool's spray style when it opens and stores
// it on OK and on Apply once the steps, lag and generations pass their checks; Cancel stores
// nothing more. Controls that mean nothing while spin or split is off (or in the split mode
// chosen) are disabled, following the check box and mode buttons at once.
#pragma once

#include "framework/win32/Dialog.h"

#include <memory>

namespace app {

class Session;

struct SpinDialogMember;

class SpinDialog : public Dialog {
public:
  explicit SpinDialog(Session &session);
  ~SpinDialog() override;

  void OnInitDialog() override;
  // "Use Spin": stored into the fields and shown again, so the enabled states follow.
  void OnCommand(int32_t id, int32_t code, HWND control) override;
  void DoDataExchange(UpdateControl &exchange) override;
  // The step within 1 and the spray's Life (60123); then the fields are stored.
  bool Validate() override;

private:
  std::unique_ptr<SpinDialogMember> Member;
};

struct SplitDialogMember;

class SplitDialog : public Dialog {
public:
  explicit SplitDialog(Session &session);
  ~SplitDialog() override;

  void OnInitDialog() override;
  // "Use Split" and the mode buttons: stored into the fields and shown again.
  void OnCommand(int32_t id, int32_t code, HWND control) override;
  void DoDataExchange(UpdateControl &exchange) override;
  // Steps (60124), lag (60125) and generations (60126); then the fields are stored.
  bool Validate() override;

private:
  std::unique_ptr<SplitDialogMember> Member;
};

} // namespace app
