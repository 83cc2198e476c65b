// Bound windows, the shared window procedure, the main window and tool-tip texts, in real
// windows.
#include "framework_test_ids.h"
#include "framework_test_support.h"

#include "foundation/Exception.h"
#include "framework/win32/Panel.h"
#include "framework/win32/ToolTip.h"
#include "services/String.h"

#include <commctrl.h>

#include <cstring>
#include <stdexcept>

namespace {

using fwtest::FrameworkTest;
using fwtest::ShownMessages;

// A top-level window that records its commands; a command id of 9 throws code 9.
class CommandWindow : public app::Window {
public:
  // One command as OnCommand got it: the id, the notification code from the high word, and the
  // sending control's handle, which is null for menus and accelerators.
  struct Received {
    int32_t Id;
    int32_t Code;
    HWND Control;
  };
  std::vector<Received> Commands;
  int Destroys = 0;
  // Ids 9 and 10 throw before anything is recorded, so Commands holds only the ids that were
  // handled without an exception.
  void OnCommand(int32_t id, int32_t code, HWND control) override {
    if (id == 9) {
      throw app::Exception(app::ErrorAddItem);
    }
    if (id == 10) {
      throw std::runtime_error("not one of ours");
    }
    Commands.push_back({id, code, control});
  }
  // Passes on to the base after counting; the test below expects the object's handle to be null
  // once its window is destroyed.
  void OnDestroy() override {
    ++Destroys;
    app::Window::OnDestroy();
  }
};

// Takes edges, not sizes: Rect(10, 20, 110, 220) gives a window at 10, 20 that is 100 wide and 200
// high.
RECT Rect(int left, int top, int right, int bottom) { return RECT{left, top, right, bottom}; }

// CW_USEDEFAULT as an int, used for all four edges when the system should pick both place and
// size.
const int Default = static_cast<int>(CW_USEDEFAULT);

using FrameworkWindowTest = FrameworkTest;

TEST_F(FrameworkWindowTest, CreatesAppWindowsOfTheSharedClassAtGivenOrDefaultPlacement) {
  CommandWindow placed;
  placed.CreateAppWindow("Placed", WS_POPUP, Rect(10, 20, 110, 220), nullptr);
  RECT rect = {};
  ASSERT_TRUE(placed.GetWindowRect(rect));
  EXPECT_EQ(10, rect.left);
  EXPECT_EQ(20, rect.top);
  EXPECT_EQ(100, rect.right - rect.left);
  EXPECT_EQ(200, rect.bottom - rect.top);
  EXPECT_STREQ("Placed", placed.GetText().GetText());

  char className[32] = {};
  GetClassNameA(placed.GetHandle(), className, sizeof className);
  EXPECT_STREQ("AppWindow", className);
  EXPECT_EQ(static_cast<ULONG_PTR>(CS_VREDRAW | CS_HREDRAW | CS_OWNDC),
            GetClassLongPtrA(placed.GetHandle(), GCL_STYLE));
  // System colour brushes are stored as the colour index plus one, so the class background is the
  // application workspace colour.
  EXPECT_EQ(static_cast<ULONG_PTR>(COLOR_APPWORKSPACE + 1),
            GetClassLongPtrA(placed.GetHandle(), GCLP_HBRBACKGROUND));

  CommandWindow chosen;
  chosen.CreateAppWindow(nullptr, WS_OVERLAPPEDWINDOW, Rect(Default, Default, Default, Default),
                         nullptr);
  // The system chooses the placement, so only a non-empty size can be required.
  ASSERT_TRUE(chosen.GetWindowRect(rect));
  EXPECT_GT(rect.right - rect.left, 0);
  EXPECT_GT(rect.bottom - rect.top, 0);
}

TEST_F(FrameworkWindowTest, CommandsArriveWithTheirSourceCode) {
  CommandWindow window;
  window.CreateAppWindow(nullptr, WS_POPUP, Rect(0, 0, 50, 50), nullptr);
  HWND button = CreateWindowExA(0, "BUTTON", "b", WS_CHILD, 0, 0, 10, 10, window.GetHandle(),
                                reinterpret_cast<HMENU>(77), nullptr, nullptr);

  // A menu item, a control notification and an accelerator translated by the system.
  window.Send(WM_COMMAND, MAKEWPARAM(501, 0), 0);
  window.Send(WM_COMMAND, MAKEWPARAM(77, BN_CLICKED), reinterpret_cast<LPARAM>(button));
  // Ctrl+K maps to command 502; the key state below makes Control look held, because translation
  // checks the keyboard state rather than the message.
  ACCEL key = {FVIRTKEY | FCONTROL, 'K', 502};
  HACCEL table = CreateAcceleratorTableA(&key, 1);
  MSG press = {window.GetHandle(), WM_KEYDOWN, 'K', 0, 0, {0, 0}};
  BYTE keys[256] = {};
  keys[VK_CONTROL] = 0x80;
  SetKeyboardState(keys);
  EXPECT_NE(0, TranslateAcceleratorA(window.GetHandle(), table, &press));
  // Releases Control again so that later tests do not see it held down.
  keys[VK_CONTROL] = 0;
  SetKeyboardState(keys);
  DestroyAcceleratorTable(table);

  // TranslateAcceleratorA sends WM_COMMAND directly, so all three commands have arrived by now, in
  // order. The accelerator one carries code 1 in its high word.
  ASSERT_EQ(3u, window.Commands.size());
  EXPECT_EQ(501, window.Commands[0].Id);
  EXPECT_EQ(0, window.Commands[0].Code);
  EXPECT_EQ(nullptr, window.Commands[0].Control);
  EXPECT_EQ(77, window.Commands[1].Id);
  EXPECT_EQ(BN_CLICKED, window.Commands[1].Code);
  EXPECT_EQ(button, window.Commands[1].Control);
  EXPECT_EQ(502, window.Commands[2].Id);
  EXPECT_EQ(1, window.Commands[2].Code);
}

TEST_F(FrameworkWindowTest, AnExceptionInAHandlerIsReportedOnceAndTheWindowGoesOn) {
  CommandWindow window;
  window.CreateAppWindow(nullptr, WS_POPUP, Rect(0, 0, 50, 50), nullptr);

  // The handler's exception does not leave the window procedure: Send returns 0, and one message
  // with the framework's text and caption is captured.
  EXPECT_EQ(0, window.Send(WM_COMMAND, 9, 0));
  ASSERT_EQ(1u, ShownMessages().size());
  EXPECT_EQ("Can't add item.", ShownMessages()[0].Text);
  EXPECT_EQ("Brushmote", ShownMessages()[0].Caption);

  // An exception of another class gets the message for unknown failures.
  window.Send(WM_COMMAND, 10, 0);
  ASSERT_EQ(2u, ShownMessages().size());
  EXPECT_EQ("Can't process any error.", ShownMessages()[1].Text);

  // The window keeps dispatching after both failures: id 11 is recorded and no third message
  // appears.
  window.Send(WM_COMMAND, 11, 0);
  EXPECT_TRUE(window.IsWindow());
  ASSERT_EQ(1u, window.Commands.size());
  EXPECT_EQ(11, window.Commands[0].Id);
  EXPECT_EQ(2u, ShownMessages().size());
}

TEST_F(FrameworkWindowTest, ObjectOutlivesItsWindowAndDetachRestoresTheControl) {
  CommandWindow window;
  window.CreateAppWindow(nullptr, WS_POPUP, Rect(0, 0, 50, 50), nullptr);
  HWND handle = window.GetHandle();
  EXPECT_EQ(&window, app::GetWindowObject(handle));
  // Destroying the window directly, not through the object, still runs OnDestroy once and clears
  // the object's handle while the object lives on.
  DestroyWindow(handle);
  EXPECT_EQ(1, window.Destroys);
  EXPECT_EQ(nullptr, window.GetHandle());
  EXPECT_EQ(nullptr, app::Window::HandleOf(nullptr));

  // A control of a window taken over and given back.
  CommandWindow parent;
  parent.CreateAppWindow(nullptr, WS_POPUP, Rect(0, 0, 50, 50), nullptr);
  HWND edit = CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 40, 12, parent.GetHandle(),
                              reinterpret_cast<HMENU>(31), nullptr, nullptr);
  // The edit box's own procedure, saved so the test can check that Detach puts it back.
  LONG_PTR original = GetWindowLongPtrA(edit, GWLP_WNDPROC);
  CommandWindow control;
  // Binds the object to the parent's child with id 31, so the object's handle, control id and
  // parent all come from that edit box.
  control.AttachDlgItem(parent.GetHandle(), 31);
  EXPECT_EQ(edit, control.GetHandle());
  EXPECT_EQ(31, control.GetControlId());
  EXPECT_EQ(parent.GetHandle(), control.GetParent());
  // Unhandled messages reach the edit box's own procedure.
  control.SetText("typed");
  EXPECT_STREQ("typed", parent.GetItemText(31).GetText());
  control.Detach();
  EXPECT_EQ(nullptr, control.GetHandle());
  // Detach leaves no object pointer in the window's user data and no replaced procedure behind.
  EXPECT_EQ(0, GetWindowLongPtrA(edit, GWLP_USERDATA));
  EXPECT_EQ(original, GetWindowLongPtrA(edit, GWLP_WNDPROC));
}

TEST_F(FrameworkWindowTest, ItemIntegersAreWholeSignedNumbers) {
  CommandWindow parent;
  parent.CreateAppWindow(nullptr, WS_POPUP, Rect(0, 0, 50, 50), nullptr);
  CreateWindowExA(0, "EDIT", "", WS_CHILD, 0, 0, 40, 12, parent.GetHandle(),
                  reinterpret_cast<HMENU>(31), nullptr, nullptr);
  struct Case {
    const char *Text;
    bool Ok;
    int32_t Value;
  } cases[] = {{"-42", true, -42},       {" 17 ", true, 17},
               {"12abc", false, 0},      {"abc", false, 0},
               {"", false, 0},           {"2147483647", true, INT32_MAX},
               {"2147483648", false, 0}, {"-2147483648", true, INT32_MIN}};
  for (const Case &c : cases) {
    SetDlgItemTextA(parent.GetHandle(), 31, c.Text);
    // Starts as the opposite of the expected flag, so each case proves GetItemInt wrote the flag.
    bool ok = !c.Ok;
    EXPECT_EQ(c.Value, parent.GetItemInt(31, &ok)) << c.Text;
    EXPECT_EQ(c.Ok, ok) << c.Text;
  }
  // Setting the integer a text already reads as leaves the text alone.
  SetDlgItemTextA(parent.GetHandle(), 31, "+5");
  parent.SetItemInt(31, 5);
  EXPECT_STREQ("+5", parent.GetItemText(31).GetText());
  parent.SetItemInt(31, -6);
  EXPECT_STREQ("-6", parent.GetItemText(31).GetText());
}

// A panel of the tests that counts one private message.
class CountingPanel : public app::Panel {
public:
  // Passes a settings key and the dialog resource the panel is built from.
  CountingPanel() : app::Panel("Panel\\Test", IDD_FW_PANEL) {}
  int Received = 0;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    // Counts and answers TRUE for this one private message; every other message goes to the
    // panel's own handling.
    if (message == WM_APP + 40) {
      ++Received;
      return TRUE;
    }
    return app::Panel::WindowProc(message, wParam, lParam);
  }
};

TEST_F(FrameworkWindowTest, TheMainWindowIsTheRegisteredObjectsWindowWhileItExists) {
  EXPECT_EQ(nullptr, app::GetMainWindow());
  auto *frame = new fwtest::TestFrame;
  frame->SetView(new fwtest::TestView);
  // The frame is registered before its window exists; once Build creates the window, its handle
  // becomes the main window.
  SetMainFrame(frame);
  frame->Build(Rect(0, 0, 300, 200), false);
  EXPECT_EQ(frame->GetHandle(), app::GetMainWindow());

  // The frame object outlives its window.
  frame->Destroy();
  EXPECT_EQ(nullptr, app::GetMainWindow());
  EXPECT_EQ(1, frame->FinalDestroys);
  // A registered object that goes away unregisters itself.
  SetMainFrame(new fwtest::TestFrame);
  SetMainFrame(nullptr);
  EXPECT_EQ(nullptr, app::GetMainWindow());
}

TEST_F(FrameworkWindowTest, TheFrameEndsTheLoopWhenItsWindowIsGone) {
  // A plain Frame, unlike TestFrame, posts a quit message with code 0 when its window goes. The
  // test takes that message straight from the queue, because Pump would drop it.
  app::Frame frame;
  frame.CreateAppWindow(nullptr, WS_POPUP, Rect(0, 0, 50, 50), nullptr);
  frame.Destroy();
  MSG message;
  ASSERT_TRUE(PeekMessageA(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(0u, message.wParam);
}

// Tip texts from the string table.
using FrameworkToolTipTest = FrameworkTest;

TEST_F(FrameworkToolTipTest, SuppliesLineOneOfTheEntryCutTo79Bytes) {
  struct Case {
    UINT_PTR Id;
    std::string Text;
  } cases[] = {
      {IDS_FW_BUTTON, "Button tip"},
      {IDS_FW_WHOLE, "Whole entry"},
      {IDS_FW_LONG, std::string("0123456789abcdefghij0123456789abcdefghij0123456789abcdefghij"
                                "0123456789abcdefghi")},
      {IDS_FW_NOENTRY, ""},
      {62900, ""}, // a string block that does not exist
      {65535, ""},
      {0, ""},
  };
  for (const Case &c : cases) {
    // Zeroed, so the cases expecting "" hold whether the function writes an empty string or writes
    // nothing.
    NMTTDISPINFOA request = {};
    request.hdr.idFrom = c.Id;
    app::SupplyTipText(request);
    EXPECT_EQ(c.Text, request.szText) << c.Id;
    EXPECT_LE(std::strlen(request.szText), 79u);
  }
}

TEST_F(FrameworkToolTipTest, PanelControlsGetTipsByTheirControlId) {
  CountingPanel panel;
  panel.CreatePanel(nullptr);
  // The button's control id equals the string id of its tip, and that is how the tip text is
  // found.
  HWND button = panel.GetItem(IDS_FW_BUTTON);
  ASSERT_NE(nullptr, button);

  NMTTDISPINFOA request = {};
  request.hdr.code = TTN_GETDISPINFOA;
  // With TTF_IDISHWND, idFrom carries the tool's window handle, and the panel must turn it into a
  // control id before looking up the text.
  request.hdr.idFrom = reinterpret_cast<UINT_PTR>(button);
  request.uFlags = TTF_IDISHWND;
  panel.Send(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request));
  EXPECT_STREQ("Button tip", request.szText);

  NMTTDISPINFOA none = {};
  none.hdr.code = TTN_GETDISPINFOA;
  // This control has no string entry, so its tip stays empty.
  none.hdr.idFrom = reinterpret_cast<UINT_PTR>(panel.GetItem(IDC_FW_NOTIP));
  none.uFlags = TTF_IDISHWND;
  panel.Send(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&none));
  EXPECT_STREQ("", none.szText);

  // Every child of the panel is a tool of the tip window the panel owns.
  struct Search {
    HWND Owner;
    HWND Tip;
  } search = {panel.GetHandle(), nullptr};
  // Tip windows are top-level windows of this thread, so the one owned by the panel's window is
  // the panel's tip. The lambda captures nothing, which lets it convert to the callback pointer.
  EnumThreadWindows(
      GetCurrentThreadId(),
      [](HWND window, LPARAM parameter) CALLBACK -> BOOL {
        auto *search = reinterpret_cast<Search *>(parameter);
        char name[32] = {};
        GetClassNameA(window, name, sizeof name);
        if (std::strcmp(name, TOOLTIPS_CLASSA) == 0 &&
            GetWindow(window, GW_OWNER) == search->Owner) {
          search->Tip = window;
        }
        return TRUE;
      },
      reinterpret_cast<LPARAM>(&search));
  HWND tip = search.Tip;
  ASSERT_NE(nullptr, tip);
  // Each of the panel's children is a tool of the tip window, so the count equals the number of
  // children, here three.
  EXPECT_EQ(3, SendMessageA(tip, TTM_GETTOOLCOUNT, 0, 0));
}

} // namespace
