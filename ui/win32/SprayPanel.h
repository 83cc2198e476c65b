// "Spray", the floating panel of the current tool's spray style: ten sliders, the velocity's
// direction on a dial, the speed limit switch, and buttons that open the spin and split dialogs
// and each slider's detail or limit dialog. Every committed change is stored into the current
// tool's spray style at once, so the next stroke paints with it; a tool change or a replaced
// spray shows the record again. Each slider but Brake and Viscosity has an upper limit the user
// sets, kept in the settings ("Panel\Spray\Limit"). A strip at the bottom shows the preview of
// the current tool's spray and colour styles, painted again in idle time after every change.
#pragma once

#include "framework/win32/Panel.h"

#include <memory>

namespace app {

// The panel's slider rows, in the order of their limits.
enum : int32_t {
  SprayRowRepulsion,
  SprayRowGravity,
  SprayRowBrake,
  SprayRowViscosity,
  SprayRowVelocity,
  SprayRowLimitedSpeed,
  SprayRowCount,
  SprayRowSize,
  SprayRowLife,
  SprayRowThrowing,
  SprayRows
};

class Session;
struct SprayPanelMember;

class SprayPanel : public Panel {
public:
  explicit SprayPanel(Session &session);
  ~SprayPanel() override;

  // Tool changed and spray replaced: the controls show the record again.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The speed limit switch, the spin and split buttons, the detail buttons.
  void OnCommand(int32_t id, int32_t code, HWND control) override;
  void OnInitDialog() override;
  // A slider or the dial committed a value: stored at once. The particle count's text.
  void OnControlNotify(int32_t id, int32_t code, LPARAM lParam) override;
  // The current tool's spray style with the controls, and the sliders' ranges.
  void DoDataExchange(UpdateControl &exchange) override;
  // The panel's placement, then the sliders' limits, each raised to its row's minimum.
  void ExchangeSettings(Registry &store) override;

  // A row's upper limit.
  double GetUpperLimit(int32_t row) const;

  // Paints a slice of the preview strip when one is due and the panel is shown; true while
  // more is to be painted. The run calls it in idle time while the picture is at rest.
  bool PaintPreviewSlice();
  // Completed strips so far (the strip shown is the last).
  int64_t GetPreviewsPainted() const;

private:
  void EditDetails(int32_t buttonId);
  void PlacePreviewStrip();
  void DrawPreviewStrip(const DRAWITEMSTRUCT &item);
  std::unique_ptr<SprayPanelMember> Member;
};

} // namespace app
