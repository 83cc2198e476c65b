// The picture view of the main frame: shows the painting document's picture at one of eight zoom
// steps over a mat, turns mouse and key messages into tool events, holds the mouse capture
// during a stroke, runs the particle engine in idle time (one turn per TurnInterval
// milliseconds, a display step every DisplayingInterval turns), records a history entry when
// the engine falls quiet, and serves the Edit, Action and View commands and the tool buttons.
//
// Turns run only while none of the stop flags is set: paused, host application inactive,
// suspended (the window is going away or an options change is being applied), not ready (no
// initial update yet, or the frame is closing) and quiet (the engine was found without
// particles at the last display step and no tool event has woken it since).
#pragma once

#include "document/Tools.h"
#include "framework/win32/View.h"
#include "ui/ViewLayout.h"

namespace app {

class AppDoc;
class Image;
class Session;

struct AppViewMember;

class AppView : public View {
public:
  // The view owns a new painting document of the session from the start.
  explicit AppView(Session &session);
  ~AppView() override;

  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override;
  // Stops the turns, then the base.
  void OnDestroy() override;
  void OnCommand(int32_t id, int32_t code, HWND control) override;
  // Sizes the content for the picture, sets the engine to the current tool, shows the zoom in
  // the title and lets the turns begin.
  void OnInitialUpdate() override;
  // One engine turn when TurnInterval milliseconds have passed; false while a stop flag is set.
  bool OnIdle() override;
  void OnUpdateCommand(int32_t id, Command &command) override;
  // Fits the scroll bars and repaints everything (the picture may be centred anew).
  void OnSize(int32_t type, int32_t width, int32_t height) override;
  // Stops the turns, then hands the picture back through the document.
  void OnFrameClose() override;

  // Sets the frame's title to the product name and the zoom: "Brushmote (100%)".
  void UpdateTitle();
  // Sets the zoom (always one of the zoom table's values), lays out and repaints everything.
  void SetZoom(int32_t zoom);
  int32_t GetZoom() const;
  bool IsPaused() const;
  // The engine has no particles and the last painting action is recorded in the history.
  bool IsQuiet() const;
  // Engine turns run since the view was made.
  uint64_t GetTurnCount() const;
  AppDoc &GetAppDoc() const;
  Session &GetSession() const;
  // The geometry of the view as its window is now.
  VIEW_LAYOUT GetLayout() const;
  // The back buffer of the last drawing (24-bit, the last drawn area's size).
  const Image &GetBackBuffer() const;
  // Draws the part of the picture inside the content rectangle through a context whose
  // viewport origin PrepareDC has set.
  void DrawPicture(HDC dc, const CONTENT_RECT &area);

  // The registered message "BrushmoteQuietQuery": the view answers 1 when IsQuiet, else 0.
  static UINT GetQuietQueryMessage();

private:
  void OnPaint();
  void TurnStep();
  void DisplayStep();
  // A tool event at a client position, in picture pixels as the tool receives it.
  TOOL_EVENT MakeToolEvent(int32_t code, POINT client, int32_t key);
  // Records the event, then hands it to the tool.
  void SendToolEvent(int32_t code, POINT client, int32_t key);
  void SendToolEvent(TOOL_EVENT &event);
  // Hands the event to the tool and follows its capture and the engine's waking.
  void DispatchToolEvent(TOOL_EVENT &event);
  POINT LastMessagePosition() const;
  bool IsEngineBusy() const;
  bool WantsTurns() const;
  void PostToolBarUpdate() const;
  void OnUndoRedo(bool undo);
  void OnClear();
  void OnSelectTool(int32_t tool);
  void OnSelectMat(int32_t mat);
  // File > Save Session Script: the recording so far, through the save dialog, written to a
  // new file that then takes the chosen name's place.
  void SaveSessionScript();
  void OnOptionsChanged();
  void RunOptionsDialog();
  LRESULT OnMouseMove(POINT client);
  LRESULT OnLeftDown(POINT client, UINT keys);
  LRESULT OnLeftUp(POINT client);
  // Shift+click: a straight stroke from where the last stroke ended to the click, its spray
  // point moved along it at an even pace, one step a turn. False without an earlier stroke.
  bool BeginStraightLine(POINT client);
  // Ctrl+click: the picture pixel under the pointer becomes the fore (0) or back (1) colour.
  void PickColor(POINT client, int32_t which);
  // Middle or Space drags move the picture under the pointer.
  void BeginPan(POINT client);
  void PanTo(POINT client);
  void EndPan();
  // The wheel scrolls (Shift: sideways); Ctrl+wheel zooms about the pointer.
  void OnWheel(int32_t delta, UINT keys, bool sideways, POINT screen);
  void ZoomAt(int32_t zoom, POINT client);
  bool IsOverPicture(POINT client) const;
  // The pointer's shape over the client area: a hand while panning, none over the picture
  // (the outline shows instead), a cross for a brush too small to outline, else the arrow.
  bool SetViewCursor();
  // The brush outline: a ring of the spray's Size at the zoom, around the pointer, over the
  // picture only; hiding it draws the picture under it again.
  void MoveOutline(POINT client);
  void HideOutline();
  void DrawOutline(HDC dc);
  // The symmetry's guides (axes or spokes, and a ring at the centre) over the picture's part
  // of the area just drawn: on the screen only, never into the picture.
  void DrawGuides(HDC dc, const CONTENT_RECT &area);
  // Alt+click: the symmetry's centre where the pointer is (half pixels).
  void SetSymmetryCentre(POINT client);
  // The tool-bar button: symmetry off, or on again in the last mode it had (vertical at first).
  void ToggleSymmetry();
  // The guides and the outline's copies drawn anew; the button's state follows.
  void OnSymmetryChanged();
  void OnScrolling() override;
  // The keys painters know (AppViewKeys.cpp): the colour swap, the brush size step and the zoom
  // that fits the picture.
  void OnPainterCommand(int32_t id);
  void StepBrushSizeBy(bool larger);
  void SwapColors();
  void FitToWindow();
  // A stroke is held (or the picture is being panned): keys other than the zoom wait.
  bool IsHoldingStroke() const;

  std::unique_ptr<AppViewMember> Member;
};

} // namespace app
