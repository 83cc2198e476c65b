// The keys painters know, pressed as the keyboard sends them into a run in the test program:
// B, E and R choose the tools, X swaps the colours, ] and [ step the brush size, Tab puts the
// panels away and brings them back, Ctrl+0, Ctrl+1, Ctrl+= and Ctrl+- (and the number pad's +
// and -) zoom, Ctrl+Shift+Z redoes; none of the plain keys acts during a held stroke.
#include "run_test_support.h"

#include "document/AppDoc.h"
#include "document/Session.h"
#include "framework/win32/Frame.h"
#include "resources/ids.h"
#include "ui/PainterKeys.h"
#include "ui/win32/AppView.h"
#include "ui/win32/AppWiring.h"

#include <commctrl.h>

#include <algorithm>
#include <cstring>

#include <functional>
#include <string>
#include <vector>

namespace {

using runtest::Check;
using runtest::Close;
using runtest::PressKeys;
using runtest::RunSession;
using runtest::RunTest;
using runtest::Settle;
using runtest::TimerScript;
using runtest::View;

// The keyboard is the main window's, as after a click on the picture.
TimerScript::Step FocusView() {
  return Check([] {
    SetForegroundWindow(runtest::MainWindow());
    SetFocus(View().GetHandle());
  });
}

bool ToolBarChecked(int32_t id) {
  HWND bar = GetDlgItem(runtest::MainWindow(), IDC_TOOLBAR);
  return SendMessageA(bar, TB_ISBUTTONCHECKED, static_cast<WPARAM>(id), 0) != 0;
}

int32_t PanelsShown() {
  int32_t shown = 0;
  for (int32_t index = 0; index < app::PanelCount; ++index)
    shown += app::IsPanelVisible(index) ? 1 : 0;
  return shown;
}

// One key and what must hold once the run has taken it in.
struct KEY_CASE {
  const char *Name;
  std::vector<WORD> Modifiers;
  WORD Key;
  std::function<void()> Expect;
};

std::vector<TimerScript::Step> PressAll(const std::vector<KEY_CASE> &cases) {
  std::vector<TimerScript::Step> steps;
  for (const KEY_CASE &c : cases) {
    steps.push_back(Check([&c] { PressKeys(c.Modifiers, c.Key); }));
    steps.push_back(Settle());
    steps.push_back(Check([&c] {
      SCOPED_TRACE(c.Name);
      c.Expect();
    }));
  }
  return steps;
}

TEST_F(RunTest, PaintersKeysChooseToolsSwapColoursStepTheSizeHideThePanelsAndZoom) {
  runtest::MakeHostPicture(320, 240);
  const uint32_t fore = 0x80FF2010, back = 0xFF10E020; // red-ish half opaque, green opaque
  auto zoom = [] { return View().GetZoom(); };
  const std::vector<KEY_CASE> cases = {
      {"E", {}, 'E', [] { EXPECT_EQ(1, RunSession().Tool()); }},
      {"R",
       {},
       'R',
       [] {
         EXPECT_EQ(2, RunSession().Tool());
         EXPECT_TRUE(ToolBarChecked(IDM_TOOL_BLUR));
       }},
      {"B",
       {},
       'B',
       [] {
         EXPECT_EQ(0, RunSession().Tool());
         EXPECT_TRUE(ToolBarChecked(IDM_TOOL_PAINT));
       }},
      {"X",
       {},
       'X',
       [=] {
         EXPECT_EQ(back, RunSession().Color().Colors[0]);
         EXPECT_EQ(fore, RunSession().Color().Colors[1]);
       }},
      {"X again", {}, 'X', [=] { EXPECT_EQ(fore, RunSession().Color().Colors[0]); }},
      {"]", {}, VK_OEM_6, [] { EXPECT_EQ(11, RunSession().Spray().Size); }},
      {"[", {}, VK_OEM_4, [] { EXPECT_EQ(10, RunSession().Spray().Size); }},
      {"[ again", {}, VK_OEM_4, [] { EXPECT_EQ(9, RunSession().Spray().Size); }},
      {"Tab",
       {},
       VK_TAB,
       [] {
         EXPECT_EQ(0, PanelsShown());
         EXPECT_FALSE(ToolBarChecked(IDM_PANEL_SPRAY));
       }},
      {"Tab again",
       {},
       VK_TAB,
       [] {
         EXPECT_EQ(app::PanelCount, PanelsShown());
         EXPECT_TRUE(ToolBarChecked(IDM_PANEL_SPRAY));
       }},
      {"Ctrl+=", {VK_CONTROL}, VK_OEM_PLUS, [=] { EXPECT_EQ(150, zoom()); }},
      {"Ctrl+-", {VK_CONTROL}, VK_OEM_MINUS, [=] { EXPECT_EQ(100, zoom()); }},
      {"Ctrl+pad -", {VK_CONTROL}, VK_SUBTRACT, [=] { EXPECT_EQ(75, zoom()); }},
      {"Ctrl+pad +", {VK_CONTROL}, VK_ADD, [=] { EXPECT_EQ(100, zoom()); }},
      {"Ctrl+0",
       {VK_CONTROL},
       '0',
       [=] {
         // The whole picture with its margins fits, and the next step would not.
         const app::VIEW_LAYOUT layout = View().GetLayout();
         EXPECT_EQ(app::FitZoom(layout), zoom());
         EXPECT_GT(zoom(), 100);
         const app::CONTENT_POINT size = app::GetContentSize(layout);
         EXPECT_LE(size.X, layout.ClientWidth);
         EXPECT_LE(size.Y, layout.ClientHeight);
       }},
      {"Ctrl+1", {VK_CONTROL}, '1', [=] { EXPECT_EQ(100, zoom()); }},
  };
  ASSERT_EQ(0, Run(runtest::Join({{Check([=] {
                                     app::COLORSTYLE color = RunSession().Color();
                                     color.Colors[0] = fore;
                                     color.Colors[1] = back;
                                     RunSession().SetColor(color);
                                   }),
                                   FocusView()},
                                  PressAll(cases),
                                  {Close()}})));
}

// Ctrl+Shift+Z redoes what Ctrl+Z undid.
TEST_F(RunTest, CtrlShiftZRedoes) {
  runtest::MakeHostPicture(320, 240);
  std::vector<unsigned char> painted, undone, redone;
  const auto bytes = [](std::vector<unsigned char> &into) {
    return Check([&into] { into = runtest::PictureBytes(); });
  };
  ASSERT_EQ(0, Run(runtest::Join(
                   {runtest::SeededStroke(3, {{60, 60}, {200, 120}}, 4),
                    {bytes(painted), FocusView(), Check([] { PressKeys({VK_CONTROL}, 'Z'); }),
                     Settle(), bytes(undone), Check([] {
                       PressKeys({VK_CONTROL, VK_SHIFT}, 'Z');
                     }),
                     Settle(), bytes(redone), Close()}})));
  EXPECT_NE(painted, undone);
  EXPECT_EQ(painted, redone);
}

// With the button held in the view, the plain keys wait: the stroke goes on with its tool,
// colours and size, and the panels stay; the zoom keys act, as Ctrl+T always has.
TEST_F(RunTest, PlainKeysWaitWhileAStrokeIsHeld) {
  runtest::MakeHostPicture(320, 240);
  app::COLORSTYLE colorBefore = {};
  int32_t toolAfter = -1, sizeAfter = 0, shownAfter = 0, zoomAfter = 0;
  bool stillStroking = false;
  app::COLORSTYLE colorAfter = {};
  ASSERT_EQ(0, Run({FocusView(), Check([&] { colorBefore = RunSession().Color(); }),
                    runtest::Mouse(WM_LBUTTONDOWN, 100, 100), Settle(),
                    Check([] { PressKeys({}, 'E'); }), Settle(), Check([] { PressKeys({}, 'X'); }),
                    Settle(), Check([] { PressKeys({}, VK_OEM_6); }), Settle(),
                    Check([] { PressKeys({}, VK_TAB); }), Settle(),
                    Check([] { PressKeys({VK_CONTROL}, VK_OEM_PLUS); }), Settle(), Check([&] {
                      stillStroking = RunSession().IsToolBusy();
                      toolAfter = RunSession().Tool();
                      colorAfter = RunSession().Color();
                      sizeAfter = RunSession().Spray().Size;
                      shownAfter = PanelsShown();
                      zoomAfter = View().GetZoom();
                    }),
                    runtest::Mouse(WM_LBUTTONUP, 100, 100), runtest::WaitQuiet(), Close()}));
  EXPECT_TRUE(stillStroking);
  EXPECT_EQ(0, toolAfter);
  EXPECT_EQ(colorBefore.Colors[0], colorAfter.Colors[0]);
  EXPECT_EQ(10, sizeAfter);
  EXPECT_EQ(app::PanelCount, shownAfter);
  EXPECT_EQ(150, zoomAfter);
}

// A Shift+click after a stroke paints a line from the stroke's end, one history step: one undo
// gives back the picture as the stroke left it. Before any stroke it is a plain click.
TEST_F(RunTest, AShiftClickLineIsOneHistoryStep) {
  runtest::MakeHostPicture(320, 240);
  std::vector<unsigned char> original, stroke, line, undone;
  bool busyAfterFirstClick = true;
  const auto bytes = [](std::vector<unsigned char> &into) {
    return Check([&into] { into = runtest::PictureBytes(); });
  };
  const auto shiftClick = [](int32_t x, int32_t y) {
    return Check([x, y] {
      const POINT point = runtest::PointerOver(x, y);
      const LPARAM at = MAKELPARAM(static_cast<WORD>(point.x), static_cast<WORD>(point.y));
      PostMessageA(View().GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON | MK_SHIFT, at);
      PostMessageA(View().GetHandle(), WM_LBUTTONUP, MK_SHIFT, at);
    });
  };
  ASSERT_EQ(
      0, Run(runtest::Join({{bytes(original), shiftClick(100, 100), Settle(), runtest::WaitQuiet(),
                             Check([&] { busyAfterFirstClick = RunSession().IsToolBusy(); })},
                            runtest::SeededStroke(5, {{40, 40}, {60, 50}}, 3),
                            {bytes(stroke), shiftClick(280, 200), Settle(), runtest::WaitQuiet(),
                             bytes(line), runtest::Command(IDM_UNDO), bytes(undone), Close()}})));
  EXPECT_FALSE(busyAfterFirstClick) << "the first Shift+click did not end as a click";
  EXPECT_NE(stroke, line);
  EXPECT_EQ(stroke, undone) << "the line took more than one history step";
}

// The same seeded stroke after ] five times paints more pixels than before.
TEST_F(RunTest, FiveTimesRightBracketMakesTheSameStrokeWider) {
  runtest::MakeHostPicture(320, 240);
  std::vector<unsigned char> original, narrow, wide;
  const std::vector<POINT> path = {{60, 120}, {120, 120}, {180, 120}, {240, 120}};
  const auto bytes = [](std::vector<unsigned char> &into) {
    return Check([&into] { into = runtest::PictureBytes(); });
  };
  std::vector<TimerScript::Step> brackets;
  for (int i = 0; i < 5; ++i) {
    brackets.push_back(Check([] { PressKeys({}, VK_OEM_6); }));
    brackets.push_back(Settle());
  }
  ASSERT_EQ(0, Run(runtest::Join({{bytes(original)},
                                  runtest::SeededStroke(9, path, 3),
                                  {bytes(narrow), runtest::Command(IDM_UNDO), FocusView()},
                                  brackets,
                                  {Check([] { EXPECT_EQ(15, RunSession().Spray().Size); })},
                                  runtest::SeededStroke(9, path, 3),
                                  {bytes(wide), Close()}})));
  // Rows touched by the mark: a wider brush reaches further above and below the path.
  const auto rows = [&](const std::vector<unsigned char> &picture) {
    int32_t top = 240, bottom = -1;
    for (int32_t y = 0; y < 240; ++y)
      for (int32_t x = 0; x < 320; ++x)
        if (std::memcmp(&picture[(size_t(y) * 320 + x) * 4], &original[(size_t(y) * 320 + x) * 4],
                        4) != 0) {
          top = std::min(top, y);
          bottom = std::max(bottom, y);
        }
    return bottom - top + 1;
  };
  const int32_t before = rows(narrow), after = rows(wide);
  EXPECT_GT(after, before) << "rows touched: " << before << " then " << after;
}

} // namespace
