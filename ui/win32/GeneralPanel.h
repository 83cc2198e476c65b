// "General Status", the floating panel of the general style (the same for every tool): the
// gravity as a strength on a slider and a direction on a dial, the gravity type (parallel or
// radial) and "Lively". Every committed change is stored at once. The details button sets the
// gravity slider's upper limit through the limit dialog; the limit is kept in the settings.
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
  std::unique_ptr<GeneralPanelMember> Member;
};

} // namespace app
