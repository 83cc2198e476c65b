// A modeless floating tool window owned by the main frame: hidden rather than destroyed by its
// close box, with its position and visibility kept in the settings store.
#pragma once

#include "framework/win32/Dialog.h"

namespace app {

class Registry;

struct PanelMember;

class Panel : public Dialog {
public:
  // The settings section (a literal, not copied) and the dialog template.
  Panel(const char *key, int32_t templateId);
  ~Panel() override;

  // WM_CLOSE hides; WM_SHOWWINDOW from a show call tracks the visibility.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Remembers the window's screen rectangle, then asks the owner to refresh its tool bar.
  void OnDestroy() override;
  // Cancel (Escape) gives the keyboard back to the owner; other commands as a dialog's.
  void OnCommand(int32_t id, int32_t code, HWND control) override;
  virtual void LoadSettings(Registry &store);
  virtual void SaveSettings(Registry &store);
  // Called just before the panel object is deleted at the end of a run.
  virtual void OnShutdown();
  // The section, "Window" and "Show"; derived panels add their own values after these.
  virtual void ExchangeSettings(Registry &store);
  // Hides the panel and asks the owner to refresh its tool bar.
  virtual void Hide();
  // Hides the panel for a while (the painter clears the screen): the remembered visibility
  // stays, so a run that ends with the panel put away shows it again the next time. Showing the
  // panel in any way ends it.
  void PutAway();
  bool IsPutAway() const;

  // Creates the window owned by the owner, placed at the remembered position (the template's
  // when none is remembered), shown or hidden as remembered.
  void CreatePanel(HWND owner);
  // The two halves of CreatePanel, for an owner that places the panels without a remembered
  // position between them. The remembered position is brought into the work area of the
  // monitor nearest to it; the size is always the template's.
  void CreateHidden(HWND owner);
  // Shows the panel when it was shown last time, without taking the keyboard from the owner.
  void ShowAsRemembered();
  // A position is remembered (from an earlier run).
  bool HasPlacement() const;
  // Where the window was when it was last destroyed (screen coordinates; all 0 when unknown).
  RECT GetPlacement() const;
  bool IsShown() const;
  const char *GetKey() const;

private:
  std::unique_ptr<PanelMember> Member;
};

} // namespace app
