// The spray panel's detail dialogs for the forces and the velocity. Each derives from the limit
// dialog, so the panel runs it like one (Initialize with the slider's limit, DoModal, GetResult
// as the new limit); besides the limit it edits spray settings the panel itself does not show,
// storing them into the current tool's spray style on OK and on Apply. Cancel stores nothing
// more (what an Apply stored stays).
#pragma once

#include "ui/win32/LimitDialog.h"

#include <memory>

namespace app {

class Session;
struct AreaDetailMember;

// A force's effective area on a slider; with `editsLimit` also the upper limit of the force's
// panel slider.
class AreaDetail : public LimitDialog {
public:
  AreaDetail(Session &session, int32_t templateId, int32_t areaId, int32_t areaRow,
             bool editsLimit);
  ~AreaDetail() override;

  void OnInitDialog() override;
  void DoDataExchange(UpdateControl &exchange) override;
  // The limit's check (when the dialog has the limit box), then the area is stored.
  bool Validate() override;

private:
  std::unique_ptr<AreaDetailMember> Member;
};

// "Repulsion Details": the repulsion slider's limit and RepulsionArea.
class RepulsionDetail : public AreaDetail {
public:
  explicit RepulsionDetail(Session &session);
};

// "Gravity Details": the gravity slider's limit and gravityArea.
class GravityDetail : public AreaDetail {
public:
  explicit GravityDetail(Session &session);
};

// "Viscosity Details": ViscosityArea only; the result is the limit it was given.
class ViscosityDetail : public AreaDetail {
public:
  explicit ViscosityDetail(Session &session);
};

struct VelocityDetailMember;

// "Velocity Details": the velocity slider's limit, the speed's random slow-down (Wiggle), the
// sweep's width and rotation speed, and the sweep mode. Rotation speed means nothing to the
// Random mode and is disabled with it.
class VelocityDetail : public LimitDialog {
public:
  explicit VelocityDetail(Session &session);
  ~VelocityDetail() override;

  void OnInitDialog() override;
  // A mode button: stored into the fields and shown again, so the rotation box follows.
  void OnCommand(int32_t id, int32_t code, HWND control) override;
  void DoDataExchange(UpdateControl &exchange) override;
  // The limit, the width (60121), the rotation speed (60122); then the fields are stored.
  bool Validate() override;

private:
  std::unique_ptr<VelocityDetailMember> Member;
};

} // namespace app
