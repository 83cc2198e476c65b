// "General Status", the floating panel of the general style (the same for every tool): the
// gravity as a strength on a slider and a direction on a dial, the gravity type (parallel or
// radial) and "Lively". Every committed change is stored at once. The details button sets the
// gravity slider's upper limit through the limit dialog; the limit is kept in the settings.
// Below them the symmetry row: the mode list, the radial copies (a number from 2 to 16 is
// stored as it is typed), their mirror, the details button of the symmetry dialog and the
// centre ("picture" until set). The symmetry is the painting's, stored with the settings.
#pragma once

#include "framework/win32/Panel.h"

#include <memory>

namespace app {

class Session;
struct GeneralPanelMember;

class GeneralPanel : public Panel {
public:
  explicit GeneralPanel(Session &session);
  ~GeneralPanel() override;

  // A general style stored elsewhere is shown at once.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The type buttons store the type; the details button runs the limit dialog.
  void OnCommand(int32_t id, int32_t code, HWND control) override;
  void OnInitDialog() override;
  // A slider or the dial committed a value: stored at once.
  void OnControlNotify(int32_t id, int32_t code, LPARAM lParam) override;
  // The general style with the controls, and the gravity slider's range.
  void DoDataExchange(UpdateControl &exchange) override;
  // The panel's placement, then the gravity slider's limit ("Panel\General\Limit", "Gravity").
  void ExchangeSettings(Registry &store) override;

  double GetGravityLimit() const;

private:
  void EditGravityLimit();
  // The symmetry row: the painting's symmetry into the row's controls (the copies' edit box
  // too when asked: not while the painter types in it), out of them into the session, and the
  // symmetry dialog.
  void ShowSymmetry(bool withCopies);
  void StoreSymmetry();
  void EditSymmetry();
  std::unique_ptr<GeneralPanelMember> Member;
};

} // namespace app
