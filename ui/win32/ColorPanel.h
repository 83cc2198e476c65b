// "Color", the floating panel of the current tool's colour style: a table of colours whose
// click sets the red, green and blue of the colour being edited, a track bar for the level (the
// component the table cannot show), the fore and back colour squares whose click chooses the
// colour being edited, a slider for each colour's opacity and the colouring mode. Every change
// is stored into the current tool's colour style at once; the details button edits the cycle
// length. The level is kept in the settings.
#pragma once

#include "framework/win32/Dialog.h"
#include "framework/win32/Panel.h"

#include <memory>

namespace app {

class Image;
class Session;

// The colour table (an owner-drawn button taken over with AttachDlgItem): a picture of the
// client's size whose blue grows downwards and green to the right, at the level's red. A left
// press posts the colour under the pointer to the parent (WM_APP + 7, code ControlCommitted,
// lParam the colour with red in the low byte). The keyboard and double clicks pick nothing.
struct ColorTableControlMember;

class ColorTableControl : public Window {
public:
  ColorTableControl();
  ~ColorTableControl() override;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDestroy() override;

  // The picture at the control's client size, filled at level 0.
  void CreatePicture();
  // Refills the picture at the level (when it changed) and redraws the control.
  void SetLevel(int32_t level);
  int32_t GetLevel() const;
  const Image &GetPicture() const;

private:
  std::unique_ptr<ColorTableControlMember> Member;
};

// The fore and back colour squares of the current tool's colour style; the colour being edited
// has the white outline. A left press on a square makes its colour the one being edited (the
// front square wins where they overlap) and stores the style. Disabled, it shows no squares.
struct CurrentColorControlMember;

class CurrentColorControl : public Window {
public:
  explicit CurrentColorControl(Session &session);
  ~CurrentColorControl() override;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  void OnDestroy() override;

private:
  void Draw(const DRAWITEMSTRUCT &item);
  std::unique_ptr<CurrentColorControlMember> Member;
};

struct ColorPanelMember;

class ColorPanel : public Panel {
public:
  explicit ColorPanel(Session &session);
  ~ColorPanel() override;

  // The level's track bar (every scroll message, also while dragging) and the tool change.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The colouring buttons store the mode; the details button runs the colour details.
  void OnCommand(int32_t id, int32_t code, HWND control) override;
  void OnInitDialog() override;
  // A colour picked from the table, or an opacity slider committed: stored at once.
  void OnControlNotify(int32_t id, int32_t code, LPARAM lParam) override;
  // The current tool's colour style and the level with the controls.
  void DoDataExchange(UpdateControl &exchange) override;
  // The panel's placement, then "Level" (brought into 0..255 when loaded).
  void ExchangeSettings(Registry &store) override;

  int32_t GetLevel() const;

private:
  std::unique_ptr<ColorPanelMember> Member;
};

// "Color Details": the cycle length of the current tool's colour style. OK stores a length of
// 1 or more; a smaller one shows message 60119 and keeps the dialog open. Cancel stores nothing.
struct ColorDetailMember;

class ColorDetail : public Dialog {
public:
  explicit ColorDetail(Session &session);
  ~ColorDetail() override;

  void OnInitDialog() override;
  void DoDataExchange(UpdateControl &exchange) override;
  bool Validate() override;

private:
  std::unique_ptr<ColorDetailMember> Member;
};

} // namespace app
