// The whole plug-in run inside the test program: start-up, the main window and its commands,
// the picture handed back, the settings kept for the next run, and a start-up that fails.
#include "run_test_support.h"

#include "document/Session.h"

#include "framework/win32/Panel.h"
#include "framework/win32/Window.h"
#include "resources/ids.h"
#include "services/Options.h"
#include "ui/win32/AppWiring.h"

#include <commctrl.h>

#include <fstream>
#include <sstream>

namespace {

using runtest::Check;
using runtest::Close;
using runtest::Command;
using runtest::Host;
using runtest::MainWindow;
using runtest::RunTest;
using runtest::ShownMessages;
using runtest::TimerScript;

// Takes any WM_QUIT waiting on this thread's queue. The tests expect none after a run, because one
// left behind would end whatever message loop runs next on this thread.
bool QuitPending() {
  MSG quit;
  return PeekMessageA(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE) != FALSE;
}

// Text longer than 255 characters comes back cut short.
std::string WindowText(HWND window) {
  char text[256] = {};
  GetWindowTextA(window, text, sizeof text);
  return text;
}

// The tip the main window gives a tool-bar button, as the tool bar asks for it.
std::string ToolBarTip(int command) {
  // Sends WM_NOTIFY to the main window as the tool bar's tooltip would, with the command as
  // idFrom. The tip is read from the request's own szText buffer afterwards.
  NMTTDISPINFOA request = {};
  request.hdr.code = TTN_GETDISPINFOA;
  request.hdr.idFrom = static_cast<UINT_PTR>(command);
  SendMessageA(MainWindow(), WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request));
  return request.szText;
}

// Asks the tool bar for each button by index. Separators come back with command 0, which is why
// the expected lists below hold zeros between groups.
std::vector<int> ToolBarCommands() {
  HWND bar = GetDlgItem(MainWindow(), IDC_TOOLBAR);
  std::vector<int> ids;
  int count = static_cast<int>(SendMessageA(bar, TB_BUTTONCOUNT, 0, 0));
  for (int index = 0; index < count; ++index) {
    TBBUTTON button = {};
    SendMessageA(bar, TB_GETBUTTON, index, reinterpret_cast<LPARAM>(&button));
    ids.push_back(button.idCommand);
  }
  return ids;
}

// The popup that holds the item itself (not through a submenu), searched depth first.
HMENU PopupHolding(HMENU menu, int32_t id) {
  // Searches depth first and returns the first popup that holds the id. A null result means no
  // popup holds it.
  for (int item = 0; item < GetMenuItemCount(menu); ++item) {
    if (HMENU inner = GetSubMenu(menu, item)) {
      if (HMENU found = PopupHolding(inner, id)) {
        return found;
      }
    } else if (GetMenuItemID(menu, item) == UINT(id)) {
      return menu;
    }
  }
  return nullptr;
}

// The check state of a menu item once its popup was asked for its states, as when the user
// opens it.
bool MenuChecked(int32_t id) {
  // ADD_FAILURE does not stop the test, so the caller still gets a value (false) and the test goes
  // on to its other checks.
  HMENU popup = PopupHolding(GetMenu(MainWindow()), id);
  if (popup == nullptr) {
    ADD_FAILURE() << "no menu item " << id;
    return false;
  }
  // WM_INITMENUPOPUP gives the window its chance to set the check marks, as it would just before
  // the user sees the popup. Without it, the state read next could be stale.
  SendMessageA(MainWindow(), WM_INITMENUPOPUP, reinterpret_cast<WPARAM>(popup), 0);
  return (GetMenuState(popup, id, MF_BYCOMMAND) & MF_CHECKED) != 0;
}

HWND FindOwnedDialog(const char *title) {
  // "#32770" is the system dialog class. The owner check keeps only a dialog that belongs to the
  // main window.
  HWND found = FindWindowA("#32770", title);
  return found != nullptr && GetWindow(found, GW_OWNER) == MainWindow() ? found : nullptr;
}

TEST_F(RunTest, ClosingHandsTheHostsPictureBackAndEnablesItsWindow) {
  std::string title;
  std::vector<int> buttons;
  std::vector<std::string> tips; // of the buttons, separators left out
  // The values are gathered inside the run and checked after Run returns. An ASSERT inside the
  // lambda would only leave the lambda, not the test.
  ASSERT_EQ(0, Run({Check([&] {
                      title = WindowText(MainWindow());
                      buttons = ToolBarCommands();
                      // Separators are skipped. The expected list has 19 entries, 5 of them 0, so
                      // 14 tips remain: tips[0] is the save button, tips[1] undo, tips[2] redo,
                      // tips[3] pause and tips[4] symmetry.
                      for (int command : buttons)
                        if (command != 0)
                          tips.push_back(ToolBarTip(command));
                    }),
                    Close()}));
  // The title ends with the zoom, which is 100 % at start.
  EXPECT_EQ("Brushmote (100%)", title);
  const std::vector<int> expected = {IDM_SAVE_SESSION,
                                     0,
                                     IDM_UNDO,
                                     IDM_REDO,
                                     0,
                                     IDM_PAUSE,
                                     IDM_SYMMETRY,
                                     0,
                                     IDM_ZOOM_OUT,
                                     IDM_ZOOM_IN,
                                     0,
                                     IDM_TOOL_PAINT,
                                     IDM_TOOL_ERASE,
                                     IDM_TOOL_BLUR,
                                     0,
                                     IDM_PANEL_GENERAL,
                                     IDM_PANEL_SPRAY,
                                     IDM_PANEL_COLOR,
                                     IDM_PANEL_CATALOG};
  EXPECT_EQ(expected, buttons);
  // Every button has its tip, the string table's second line for its command.
  ASSERT_EQ(14u, tips.size());
  EXPECT_EQ("Save Session Script", tips[0]);
  EXPECT_EQ("Undo", tips[1]);
  EXPECT_EQ("Symmetry", tips[4]);
  for (const std::string &tip : tips)
    EXPECT_FALSE(tip.empty());
  // With no painting done, the picture handed back equals the one the host gave, byte for byte.
  EXPECT_EQ(Host().Color, Host().OutColor);
  EXPECT_EQ(Host().Alpha, Host().OutAlpha);
  // The first step of every Run records this from inside the plug-in's loop.
  EXPECT_TRUE(HostWasDisabledDuringRun);
  EXPECT_TRUE(IsWindowEnabled(HostWindow));
  // After the run, no main window is left and no quit message waits that could end a later loop.
  EXPECT_EQ(nullptr, MainWindow());
  EXPECT_FALSE(QuitPending());
  EXPECT_TRUE(ShownMessages().empty());
}

// Fails the creation of every window of one class on this thread while it lives.
class CreationRefuser {
public:
  // Refused is static because the hook procedure is static and gets no object. Only one refuser
  // should live at a time.
  explicit CreationRefuser(const char *className) {
    Refused = className;
    // The hook covers this thread only. A WH_CBT hook hears of each window before it is created.
    Hook = SetWindowsHookExA(WH_CBT, &Proc, nullptr, GetCurrentThreadId());
  }
  ~CreationRefuser() { UnhookWindowsHookEx(Hook); }

private:
  static LRESULT CALLBACK Proc(int code, WPARAM wParam, LPARAM lParam) {
    if (code == HCBT_CREATEWND) {
      char name[64] = {};
      GetClassNameA(reinterpret_cast<HWND>(wParam), name, sizeof name);
      if (lstrcmpiA(name, Refused) == 0) {
        // For HCBT_CREATEWND, a nonzero return makes the system refuse the creation, so
        // CreateWindow fails for the caller.
        return 1;
      }
    }
    return CallNextHookEx(nullptr, code, wParam, lParam);
  }
  static const char *Refused;
  HHOOK Hook = nullptr;
};
const char *CreationRefuser::Refused = "";

TEST_F(RunTest, AStartThatFailsShowsOneMessageAndLeavesThePictureUntouched) {
  // The start fails once at the main window and once at its tool bar. The shared state is reset
  // before each try, so each message check counts only its own run.
  for (const char *windowClass : {"AppWindow", TOOLBARCLASSNAMEA}) {
    ShownMessages().clear();
    Host().RowsStored = 0;
    {
      // The refuser lives only through the run. Its hook is gone before the checks below create or
      // inspect anything.
      CreationRefuser refuser(windowClass);
      // false: the start fails before any message loop, so no step may run, not even the one Run
      // inserts.
      EXPECT_EQ(0, Run({}, false)) << windowClass;
    }
    // Exactly one message, whichever window failed.
    EXPECT_EQ(std::vector<std::string>{"Can't create a window."}, ShownMessages()) << windowClass;
    // No row reached the destination channel, so the host's picture is untouched.
    EXPECT_EQ(0, Host().RowsStored) << windowClass;
    EXPECT_TRUE(IsWindowEnabled(HostWindow)) << windowClass;
    EXPECT_EQ(nullptr, MainWindow()) << windowClass;
    EXPECT_FALSE(QuitPending()) << windowClass;
  }
}

TEST_F(RunTest, BarsAndPanelsToggleWithTheirCheckMarks) {
  // The flags start at the opposite of what is expected, so a check that never ran fails the
  // expectations.
  bool toolBarChecked = true, statusBarChecked = true, colorPanelChecked = true;
  bool toolBarVisible = true;
  ASSERT_EQ(
      0,
      Run({Check([&] {
             EXPECT_TRUE(MenuChecked(IDM_TOOLBAR));
             EXPECT_TRUE(MenuChecked(IDM_STATUSBAR));
           }),
           Command(IDM_TOOLBAR), Command(IDM_STATUSBAR), Command(IDM_PANEL_COLOR), Check([&] {
             toolBarChecked = MenuChecked(IDM_TOOLBAR);
             statusBarChecked = MenuChecked(IDM_STATUSBAR);
             colorPanelChecked = MenuChecked(IDM_PANEL_COLOR);
             toolBarVisible = IsWindowVisible(GetDlgItem(MainWindow(), IDC_TOOLBAR));
           }),
           Command(IDM_TOOLBAR), Check([&] { EXPECT_TRUE(MenuChecked(IDM_TOOLBAR)); }), Close()}));
  EXPECT_FALSE(toolBarChecked);
  EXPECT_FALSE(statusBarChecked);
  EXPECT_FALSE(toolBarVisible);
  // No panel exists yet: its command changes nothing.
  EXPECT_FALSE(colorPanelChecked);
}

TEST_F(RunTest, MenuPromptsShowInTheStatusBarUntilTheMenuCloses) {
  std::string prompt, afterClose;
  auto status = [] { return WindowText(GetDlgItem(MainWindow(), IDC_STATUSBAR)); };
  ASSERT_EQ(0, Run({Check([&] {
                      // Highlighting the Undo item sends its id with the menu handle, and the
                      // prompt appears in the status bar.
                      SendMessageA(MainWindow(), WM_MENUSELECT, MAKEWPARAM(IDM_UNDO, MF_STRING),
                                   reinterpret_cast<LPARAM>(GetMenu(MainWindow())));
                      prompt = status();
                      // The flags 0xFFFF with a null menu are the system's way of saying the menu
                      // closed, so the prompt must be cleared.
                      SendMessageA(MainWindow(), WM_MENUSELECT, MAKEWPARAM(0, 0xFFFF), 0);
                      afterClose = status();
                    }),
                    Close()}));
  EXPECT_EQ("Undo the last action", prompt);
  EXPECT_EQ("", afterClose);
}

TEST_F(RunTest, TheInformationBoxIsModalOverTheMainWindow) {
  bool mainEnabledWhileOpen = true, closed = false;
  ASSERT_EQ(0, Run({[] {
                      // The command is posted, not sent. Handling IDM_ABOUT runs the box's modal
                      // loop, and a send would keep this step inside that loop. Posting lets the
                      // step return, and the next tick, played inside the modal loop, finds the
                      // box.
                      PostMessageA(MainWindow(), WM_COMMAND, IDM_ABOUT, 0);
                      return true;
                    },
                    [&] {
                      // Returning false retries at the next tick until the box exists.
                      HWND box = FindOwnedDialog("Information");
                      if (box == nullptr) {
                        return false;
                      }
                      mainEnabledWhileOpen = IsWindowEnabled(MainWindow()) != FALSE;
                      // IDOK closes the box and ends its modal loop.
                      SendMessageA(box, WM_COMMAND, IDOK, 0);
                      return true;
                    },
                    Check([&] {
                      closed = FindOwnedDialog("Information") == nullptr;
                      EXPECT_TRUE(IsWindowEnabled(MainWindow()));
                    }),
                    Close()}));
  // Read while the box was open: the owner must have been disabled then and enabled again
  // afterwards.
  EXPECT_FALSE(mainEnabledWhileOpen);
  EXPECT_TRUE(closed);
}

TEST_F(RunTest, AMissingHelpDocumentIsReportedAndTheRunGoesOn) {
  // No help document sits beside the test program, so the help command fails and reports it.
  ASSERT_EQ(0, Run({Command(IDM_HELP), Close()}));
  ASSERT_EQ(1u, ShownMessages().size());
  // Position 0 means the message starts with this text. The path it names follows.
  EXPECT_EQ(0u, ShownMessages()[0].find("Can't open a help file as "));
  EXPECT_NE(std::string::npos, ShownMessages()[0].find("help\\index.html."));
  EXPECT_EQ(Host().Color, Host().OutColor);
}

// A panel of the test's own (on the information box's template) that counts what reaches it.
class CountingPanel : public app::Panel {
public:
  // Borrows the information box's dialog template, so the panel has a real window to create.
  CountingPanel() : app::Panel("Panel\\RunTest", IDD_ABOUT) {}
  int ToolChanges = 0, Shutdowns = 0;
  int32_t LastTool = -1;
  // Counts each tool-change notice and keeps the tool it named in wParam. Every other message goes
  // on to the base panel.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == app::WM_APP_TOOLCHANGED) {
      ++ToolChanges;
      LastTool = static_cast<int32_t>(wParam);
      return TRUE;
    }
    return app::Panel::WindowProc(message, wParam, lParam);
  }
  // Counts shutdowns, so the test can tell when the user interface shut the panel down.
  void OnShutdown() override { ++Shutdowns; }
};

// Whether the panel is visible, its menu item checked and its tool-bar button pressed.
struct PanelLook {
  bool Visible, Checked, Pressed;
  bool operator==(const PanelLook &other) const {
    return Visible == other.Visible && Checked == other.Checked && Pressed == other.Pressed;
  }
};

// Reads visibility from the panel registry, the check mark through the menu's own update, and the
// pressed state from the tool bar's button for the command.
PanelLook LookOfPanel(int32_t index, int32_t command) {
  HWND bar = GetDlgItem(MainWindow(), IDC_TOOLBAR);
  return {app::IsPanelVisible(index), MenuChecked(command),
          (SendMessageA(bar, TB_GETSTATE, command, 0) & TBSTATE_CHECKED) != 0};
}

TEST_F(RunTest, PanelSlotsAreReachedWhileTheirWindowsExistAndToggledByTheirCommands) {
  CountingPanel *panel = nullptr;
  int changesSeen = 0, shutdownsBefore = -1;
  std::vector<PanelLook> looks;
  auto look = [&] { looks.push_back(LookOfPanel(app::PanelColor, IDM_PANEL_COLOR)); };
  ASSERT_EQ(0, Run({Check([&] {
                      // The panel is handed to the panel slot with new. The test never deletes it;
                      // the slot is empty after the run.
                      panel = new CountingPanel;
                      app::SetPanel(app::PanelColor, panel);
                      app::BroadcastToolChanged(2); // no window yet: skipped
                      panel->CreatePanel(MainWindow());
                      // ToolChanges must end at 1: the broadcast of 2 before the window existed
                      // did not reach the panel.
                      app::BroadcastToolChanged(1);
                      changesSeen = panel->ToolChanges;
                      EXPECT_EQ(1, panel->LastTool);
                      // Asks the main window to bring its tool bar in line with the panels, so the
                      // first look starts in step.
                      SendMessageA(MainWindow(), app::WM_APP_UPDATETOOLBAR, 0, 0);
                    }),
                    Check(look), Command(IDM_PANEL_COLOR), Check(look), Command(IDM_PANEL_COLOR),
                    Check(look), Check([&] { shutdownsBefore = panel->Shutdowns; }), Close()}));
  EXPECT_EQ(1, changesSeen);
  ASSERT_EQ(3u, looks.size());
  // In every look, the menu check and the tool-bar button agree with visibility.
  for (const PanelLook &seen : looks) {
    EXPECT_EQ(seen.Visible, seen.Checked);
    EXPECT_EQ(seen.Visible, seen.Pressed);
  }
  // One toggle flips visibility, and two toggles give back the first look.
  EXPECT_NE(looks[0].Visible, looks[1].Visible);
  EXPECT_TRUE(looks[0] == looks[2]);
  // Shut down and deleted with the user interface, not before.
  EXPECT_EQ(0, shutdownsBefore);
  EXPECT_EQ(nullptr, app::GetPanel(app::PanelColor));
}

// Settings written at the end of one run are what the next run starts with, in either medium.
class RunSettingsTest : public RunTest, public ::testing::WithParamInterface<bool> {};

TEST_P(RunSettingsTest, TheNextRunOpensAsTheLastOneEnded) {
  UseRegistry(GetParam());
  // Each changed option differs from its default, so a reload of defaults would fail the checks.
  app::OPTIONS changed = app::DefaultOptions();
  changed.TurnInterval = 7;
  changed.DisplayingInterval = 3;
  changed.ViewMat = app::ViewMatWhite;
  changed.HistoryMax = 12;
  ASSERT_EQ(0, Run({Check([&] {
                      HWND main = MainWindow();
                      EXPECT_FALSE(IsZoomed(main));
                      // The window is placed before it is maximised, so 30, 40, 500 × 400 becomes
                      // the normal position. That gives the rectangle (30, 40)–(530, 440) expected
                      // after the next run.
                      SetWindowPos(main, nullptr, 30, 40, 500, 400, SWP_NOZORDER);
                      ShowWindow(main, SW_MAXIMIZE);
                      runtest::RunSession().SetOptions(changed);
                    }),
                    Command(IDM_TOOLBAR), Command(IDM_STATUSBAR), Close()}));

  WINDOWPLACEMENT placement = {};
  bool maximized = false, toolBar = true, statusBar = true;
  app::OPTIONS loaded = {};
  // A fresh run on the same settings path, so what it shows comes only from the stored settings.
  ASSERT_EQ(0, Run({Check([&] {
                      loaded = runtest::RunSession().Options();
                      HWND main = MainWindow();
                      maximized = IsZoomed(main) != FALSE;
                      placement.length = sizeof placement;
                      GetWindowPlacement(main, &placement);
                      toolBar = IsWindowVisible(GetDlgItem(main, IDC_TOOLBAR)) != FALSE;
                      statusBar = IsWindowVisible(GetDlgItem(main, IDC_STATUSBAR)) != FALSE;
                      // The next run's menu must show the tool bar's item unchecked, in step with
                      // the hidden bar.
                      EXPECT_FALSE(MenuChecked(IDM_TOOLBAR));
                    }),
                    Close()}));
  EXPECT_TRUE(maximized);
  EXPECT_EQ(30, placement.rcNormalPosition.left);
  EXPECT_EQ(40, placement.rcNormalPosition.top);
  EXPECT_EQ(530, placement.rcNormalPosition.right);
  EXPECT_EQ(440, placement.rcNormalPosition.bottom);
  EXPECT_FALSE(toolBar);
  EXPECT_FALSE(statusBar);
  EXPECT_EQ(7, loaded.TurnInterval);
  EXPECT_EQ(3, loaded.DisplayingInterval);
  EXPECT_EQ(app::ViewMatWhite, loaded.ViewMat);
  EXPECT_EQ(12, loaded.HistoryMax);

  // The values are where the medium keeps them.
  std::ifstream file(SettingsFile());
  std::stringstream text;
  text << file.rdbuf();
  // Only the file medium writes the frame section into the settings file.
  EXPECT_EQ(!GetParam(), text.str().find("[Frame]") != std::string::npos);
  HKEY key = nullptr;
  // Only the registry medium creates the frame's key. The key is closed whenever it was opened.
  bool inRegistry = RegOpenKeyExA(HKEY_CURRENT_USER, "Software\\ORVEK\\Brushmote\\Frame", 0,
                                  KEY_READ, &key) == ERROR_SUCCESS;
  if (key != nullptr) {
    RegCloseKey(key);
  }
  EXPECT_EQ(GetParam(), inRegistry);
}

// Names each instance by its medium, IniFile for false and Registry for true.
INSTANTIATE_TEST_SUITE_P(Media, RunSettingsTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                           return info.param ? "Registry" : "IniFile";
                         });

} // namespace
