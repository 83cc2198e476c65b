// The run's painting session hears every change its windows make: the menu, the tool bar, the
// panels, their dialogs, the options dialog and the catalog, each change once.
#include "run_test_support.h"

#include "document/Session.h"
#include "framework/win32/Panel.h"
#include "resources/ids.h"
#include "services/String.h"
#include "services/win32/Library.h"
#include "ui/SprayCatalog.h"
#include "ui/win32/AppWiring.h"

#include <commctrl.h>

#include <string>
#include <utility>
#include <vector>

namespace {

using runtest::Check;
using runtest::Close;
using runtest::Command;
using runtest::MainWindow;
using runtest::RunSession;
using runtest::RunTest;
using runtest::ShownMessages;
using runtest::TimerScript;
using runtest::WaitQuiet;

using Change = std::pair<int32_t, int32_t>; // kind, tool

// Files what it hears under the case being played.
class Listener : public app::SessionListener {
public:
  void OnSessionChange(app::Session &, const app::SESSION_CHANGE &change) override {
    Heard[Case].push_back({change.Kind, change.Tool});
  }
  std::vector<std::vector<Change>> Heard;
  size_t Case = 0;
};

HWND PanelWindow(int32_t index) { return app::GetPanel(index)->GetHandle(); }

// A button of a panel clicked (posted: a click may open a modal dialog whose steps follow
// inside its loop).
TimerScript::Step Click(int32_t panel, int32_t id) {
  return [panel, id] {
    PostMessageA(GetDlgItem(PanelWindow(panel), id), BM_CLICK, 0, 0);
    return true;
  };
}

// A menu command posted, as the menu posts it: a command that opens a modal dialog must not run
// inside a step, whose modal loop would hold the next steps back.
TimerScript::Step PostCommand(int32_t id) {
  return [id] {
    PostMessageA(MainWindow(), WM_COMMAND, MAKEWPARAM(id, 0), 0);
    return true;
  };
}

// A click on a tool-bar button, as the mouse gives it.
TimerScript::Step ClickToolBar(int32_t command) {
  return [command] {
    HWND bar = GetDlgItem(MainWindow(), IDC_TOOLBAR);
    RECT button = {};
    SendMessageA(bar, TB_GETRECT, command, reinterpret_cast<LPARAM>(&button));
    const LPARAM at =
        MAKELPARAM((button.left + button.right) / 2, (button.top + button.bottom) / 2);
    PostMessageA(bar, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(bar, WM_LBUTTONUP, 0, at);
    return true;
  };
}

// Waits for the modal dialog with the title, optionally types into one of its edit boxes, then
// presses its OK button.
TimerScript::Step AnswerDialog(const char *title, int32_t edit = 0, const char *text = nullptr) {
  return [title, edit, text] {
    HWND box = FindWindowA("#32770", title);
    if (box == nullptr || !IsWindowVisible(box))
      return false;
    if (edit != 0)
      SetDlgItemTextA(box, edit, text);
    PostMessageA(box, WM_COMMAND, IDOK, 0);
    return true;
  };
}

// Until the modal dialog with the title is gone and the main window (with its panels) is
// enabled again, so that the next click is not lost on a disabled window.
TimerScript::Step WaitClosed(const char *title) {
  return [title] {
    HWND box = FindWindowA("#32770", title);
    return (box == nullptr || !IsWindowVisible(box)) && IsWindowEnabled(MainWindow()) != FALSE;
  };
}

// The first entry of the catalog list picked with the mouse.
TimerScript::Step PickFirstEntry() {
  return [] {
    HWND list = GetDlgItem(PanelWindow(app::PanelCatalog), IDC_CATALOG_LIST);
    RECT item = {};
    SendMessageA(list, LB_GETITEMRECT, 0, reinterpret_cast<LPARAM>(&item));
    const LPARAM at = MAKELPARAM(item.left + 4, (item.top + item.bottom) / 2);
    PostMessageA(list, WM_LBUTTONDOWN, MK_LBUTTON, at);
    PostMessageA(list, WM_LBUTTONUP, 0, at);
    return true;
  };
}

// The step, given about five seconds to succeed; then the test fails and the steps go on.
TimerScript::Step Limited(TimerScript::Step step, const char *what) {
  return [step, what, ticks = 0]() mutable {
    if (step())
      return true;
    if (++ticks < 250)
      return false;
    ADD_FAILURE() << "gave up waiting: " << what;
    return true;
  };
}

// A preset catalog of one entry beside the test program, so that the catalog panel of a first
// run lists it.
class RunSessionTest : public RunTest {
protected:
  void SetUp() override {
    RunTest::SetUp();
    const std::string folder = app::GetPresetDirectory().GetText();
    CreateDirectoryA(folder.c_str(), nullptr);
    PresetPath = folder + "preset.spr";
    app::SprayCatalog catalog;
    app::SPRAYSTYLE style = app::DefaultSprayStyle();
    style.Count = 33;
    catalog.Add("Only", style);
    catalog.Write(PresetPath.c_str());
  }
  void TearDown() override {
    DeleteFileA(PresetPath.c_str());
    RunTest::TearDown();
  }
  std::string PresetPath;
};

TEST_F(RunSessionTest, AListenerHearsEveryChangeOfTheWindowsOnce) {
  const int32_t None = -1;
  const struct {
    const char *Name;
    std::vector<TimerScript::Step> Act;
    Change Expected;
  } cases[] = {
      {"menu tool", {Command(IDM_TOOL_ERASE)}, {app::SessionChangeTool, app::ToolIndexErase}},
      {"tool bar", {ClickToolBar(IDM_TOOL_PAINT)}, {app::SessionChangeTool, app::ToolIndexPaint}},
      {"mat", {Command(IDM_MAT_BLACK)}, {app::SessionChangeOptions, None}},
      {"clear", {Command(IDM_CLEAR)}, {app::SessionChangeClear, None}},
      {"undo", {WaitQuiet(), Command(IDM_UNDO)}, {app::SessionChangeUndo, None}},
      {"redo", {WaitQuiet(), Command(IDM_REDO)}, {app::SessionChangeRedo, None}},
      {"erase particles", {Command(IDM_ERASE_PARTICLES)}, {app::SessionChangeErase, None}},
      {"spray panel",
       {Click(app::PanelSpray, IDC_SPRAY_USE_LIMITED_SPEED)},
       {app::SessionChangeSpray, app::ToolIndexPaint}},
      {"general panel",
       {Click(app::PanelGeneral, IDC_GRAVITY_RADIAL)},
       {app::SessionChangeGeneral, None}},
      {"spin dialog",
       {Click(app::PanelSpray, IDC_SPRAY_SPIN), AnswerDialog("Spin"), WaitClosed("Spin")},
       {app::SessionChangeSpray, app::ToolIndexPaint}},
      {"colour panel",
       {Click(app::PanelColor, IDC_COLORING_CYCLE)},
       {app::SessionChangeColor, app::ToolIndexPaint}},
      {"colour details",
       {Click(app::PanelColor, IDC_COLOR_DETAILS),
        AnswerDialog("Color Details", IDC_CYCLE_LENGTH, "7"), WaitClosed("Color Details")},
       {app::SessionChangeColor, app::ToolIndexPaint}},
      {"options dialog",
       {PostCommand(IDM_OPTION), AnswerDialog("Options", IDC_TURN_INTERVAL, "9"),
        WaitClosed("Options")},
       {app::SessionChangeOptions, None}},
      {"catalog", {PickFirstEntry()}, {app::SessionChangeSpray, app::ToolIndexPaint}},
  };
  const size_t count = sizeof cases / sizeof cases[0];
  Listener listener;
  listener.Heard.resize(count + 1); // the last slot: anything heard after the last case
  std::vector<TimerScript::Step> steps = {Check([&] { RunSession().AddListener(&listener); })};
  for (size_t i = 0; i < count; ++i) {
    steps.push_back(Check([&listener, i] { listener.Case = i; }));
    for (const TimerScript::Step &act : cases[i].Act)
      steps.push_back(Limited(act, cases[i].Name));
    steps.push_back(Limited([&listener, i] { return !listener.Heard[i].empty(); }, cases[i].Name));
  }
  int32_t cycle = 0, turn = 0, sprayCount = 0;
  steps.push_back(Check([&] { listener.Case = count; }));
  steps.push_back(WaitQuiet());
  steps.push_back(Check([&] {
    app::Session &session = RunSession();
    session.RemoveListener(&listener);
    cycle = session.Color().CycleLength;
    turn = session.Options().TurnInterval;
    sprayCount = session.Spray().Count;
  }));
  steps.push_back(Close());
  ASSERT_EQ(0, Run(steps));
  for (size_t i = 0; i < count; ++i)
    EXPECT_EQ(listener.Heard[i], std::vector<Change>{cases[i].Expected}) << cases[i].Name;
  EXPECT_TRUE(listener.Heard[count].empty());
  EXPECT_EQ(cycle, 7);
  EXPECT_EQ(turn, 9);
  EXPECT_EQ(sprayCount, 33); // the catalog's entry, picked last
  EXPECT_TRUE(ShownMessages().empty());
}

} // namespace
