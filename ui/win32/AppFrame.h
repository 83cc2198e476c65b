// The main window of a run: menu, tool bar along the top, status bar along the bottom and the
// picture view in between. It serves the commands about the window itself (the bars, the four
// panels, help, information, exit), passes every other command to the view, and remembers its
// placement and bar visibility in the "Frame" settings.
#pragma once

#include "framework/win32/Frame.h"

namespace app {

class Registry;

struct AppFrameMember;

class AppFrame : public Frame {
public:
  AppFrame();
  ~AppFrame() override;

  // The quiet query goes on to the view; everything else is frame routing.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // The bars, the panels, help and information; anything else as the frame base does.
  void OnCommand(int32_t id, int32_t code, HWND control) override;
  // Check marks of the bars and panels; anything else as the frame base does (the view).
  void OnUpdateCommand(int32_t id, Command &command) override;
  // Remembers the bars' visibility and the window's placement, then closes.
  void Close() override;
  // The frame window (restored placement, maximized when it was), its view, the status bar and
  // the tool bar, owned by the owner window (the host's, or null). Throws app::Exception code 5.
  virtual void CreateWindows(HWND owner);

  // Loads or saves ShowToolBar, ShowStatusBar, Window and Maximize in the "Frame" section.
  void ExchangeFrameSettings(Registry &store);
  // The restored (not maximized) placement in screen coordinates; CW_USEDEFAULT four times
  // when the system chooses.
  RECT GetNormalRect() const;
  bool IsMaximized() const;
  bool IsToolBarShown() const;
  bool IsStatusBarShown() const;

private:
  void ToggleBar(int32_t id, bool &shown);
  void ShowHelp();
  void ShowInformation();
  void CreateStatusBar();
  void CreateToolBar();

  std::unique_ptr<AppFrameMember> Member;
};

} // namespace app
