// The picture view and the options dialog in real windows: strokes by mouse messages, undo and
// redo byte for byte, pause, command states, the title, the pixels on the screen at each zoom,
// and the options dialog's checks.
#include "framework_test_support.h"

#include "document/AppDoc.h"
#include "document/History.h"
#include "document/Session.h"
#include "document/Tools.h"
#include "engine/ColorStyle.h"
#include "engine/Core.h"
#include "engine/SprayStyle.h"
#include "foundation/Image.h"
#include "foundation/Random.h"
#include "framework/win32/Command.h"
#include "resources/ids.h"
#include "services/HostPicture.h"
#include "services/Options.h"
#include "ui/ViewLayout.h"
#include "ui/win32/AppView.h"
#include "ui/win32/AppWiring.h"
#include "ui/win32/OptionsDialog.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<unsigned char>;
using fwtest::Pump;
using fwtest::ShownMessages;

// The host: a 60 x 40 picture whose left half is opaque and right half transparent, with a
// band of half-transparent pixels; what the plug-in hands back is kept.
struct Host {
  enum { Width = 60, Height = 40 };
  static Bytes Color, Alpha;
  // Copies one whole row of colour, three bytes a pixel, into the plug-in's buffer and reports
  // success with 1. The offset is row * count * 3, so it lands on the right row only when count is
  // the full width: row 2 with count 60 starts at byte 360. The column and the last argument are
  // ignored.
  static int32_t ReadColor(int32_t row, int32_t, int32_t count, unsigned char *buffer, int32_t) {
    std::memcpy(buffer, &Color[static_cast<size_t>(row) * count * 3], size_t(count) * 3);
    return 1;
  }
  // The alpha counterpart of ReadColor, one byte a pixel. Row 2 with count 60 starts at byte 120,
  // and again only a full-width count lands on the row start.
  static int32_t ReadAlpha(int32_t row, int32_t, int32_t count, unsigned char *buffer, int32_t,
                           int32_t) {
    std::memcpy(buffer, &Alpha[static_cast<size_t>(row) * count], size_t(count));
    return 1;
  }
  // The destination channel accepts every row it is handed and drops it, so whatever the plug-in
  // writes back never changes Color or Alpha.
  static int32_t Ignore(int32_t, int32_t, int32_t, unsigned char *, int32_t) { return 1; }
  static int32_t IgnoreAlpha(int32_t, int32_t, int32_t, unsigned char *, int32_t, int32_t) {
    return 1;
  }
  // Fills the buffers, then hands the picture records over. It runs before any Build, so the
  // picture the view shows afterwards is this one. The record objects are static, so the addresses
  // passed stay valid after Offer returns.
  static void Offer() {
    Color.resize(size_t(Width) * Height * 3);
    Alpha.resize(size_t(Width) * Height);
    for (int32_t y = 0; y < Height; ++y)
      for (int32_t x = 0; x < Width; ++x) {
        unsigned char *c = &Color[(size_t(y) * Width + x) * 3];
        // Each channel varies with the position so that an unchanged picture can be told apart
        // byte for byte. Red at x = 59 is 236, green at y = 39 is 234 and blue at x = 59 is 141,
        // all within a byte.
        c[0] = static_cast<unsigned char>(4 * x);
        c[1] = static_cast<unsigned char>(6 * y);
        c[2] = static_cast<unsigned char>(200 - x);
        // Columns 0 to 29 are opaque. To the right, rows 0 to 9 get 128 and the rest 0: (45, 5)
        // gives 128, (45, 20) gives 0 and (10, 20) gives 255.
        Alpha[size_t(y) * Width + x] = x < Width / 2 ? 255 : y < 10 ? 128 : 0;
      }
    static const app::HostPictureInfo info{Width, Height, 24};
    static const app::HostRowChannel source{&ReadColor, &ReadAlpha};
    static const app::HostRowChannel destination{&Ignore, &IgnoreAlpha};
    app::AcceptHostRecords(&info, &destination, &source, nullptr);
  }
};
Bytes Host::Color, Host::Alpha;

// Copies the whole pixel buffer, GetByteSize bytes, so comparisons cover every byte the image
// holds.
Bytes PictureBytes(const app::Image &picture) {
  return Bytes(picture.GetBits(), picture.GetBits() + picture.GetByteSize());
}

// A frame of the test's own (status bar, no tool bar) with the picture view over the host's
// picture, in the main-frame slot, painting with a session of the test's own.
class AppViewTest : public fwtest::FrameworkTest {
protected:
  // A turn interval of 1 and a fixed seed make the particles' random choices repeat from run to
  // run. Setting both colours the same makes the stroke's colour not depend on which colour is in
  // use.
  void SetUp() override {
    FrameworkTest::SetUp();
    app::OPTIONS options = app::DefaultOptions();
    options.TurnInterval = 1;
    Session.SetOptions(options);
    app::COLORSTYLE color = app::DefaultColorStyle();
    color.Colors[0] = color.Colors[1] = 0xFF2040E0; // opaque, red 0xE0 green 0x40 blue 0x20
    Session.SetColor(color, app::ToolIndexPaint);
    Session.SetSeed(3);
    Host::Offer();
  }
  // Drops the session listener and the main-frame slot before the framework tears the windows
  // down, undoing in reverse the two registrations Build made.
  void TearDown() override {
    app::ListenToSession(nullptr);
    app::SetMainFrame(nullptr);
    FrameworkTest::TearDown();
  }

  // The view learns its frame before the frame builds its windows. Pump(5) lets the creation and
  // first paint messages run before a test starts sending input.
  void Build(const RECT &rect = RECT{60, 60, 520, 420}) {
    frame = new fwtest::TestFrame;
    view = new app::AppView(Session);
    app::ListenToSession(&Session); // the windows hear the session's changes, as in a run
    view->SetFrame(frame);
    frame->SetView(view);
    app::SetMainFrame(frame);
    frame->Build(rect, false);
    Pump(5);
  }

  app::AppDoc &Document() const { return view->GetAppDoc(); }
  app::Image &Picture() const { return Document().GetPicture(); }
  app::Core &Engine() const { return Document().GetEngine(); }

  // The client position that shows picture pixel (x, y).
  POINT At(int32_t x, int32_t y) const {
    const app::CONTENT_POINT content = app::PictureToContent(view->GetLayout(), x, y);
    const POINT scroll = view->GetScrollPosition();
    return POINT{content.X - scroll.x, content.Y - scroll.y};
  }
  // Moves the real cursor to the same spot as the message's coordinates, so any code that reads
  // the cursor position agrees with lParam. The button flag is dropped only on release, as Windows
  // reports it. The message is sent, so it is handled before Mouse returns.
  void Mouse(UINT message, POINT client) {
    POINT screen = client;
    ClientToScreen(view->GetHandle(), &screen);
    SetCursorPos(screen.x, screen.y);
    view->Send(message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON, MAKELPARAM(client.x, client.y));
  }
  // Messages and idle calls, as the run loop makes them, until the condition holds.
  bool RunUntil(const std::function<bool()> &done, DWORD milliseconds = 10000) {
    const DWORD start = GetTickCount();
    while (!done()) {
      if (GetTickCount() - start > milliseconds)
        return false;
      Pump(0);
      app::IdleStep();
    }
    return true;
  }
  // The target is counted from the current turn count, so the call always waits for that many more
  // turns, whatever ran before.
  void RunTurns(uint64_t turns) {
    const uint64_t target = view->GetTurnCount() + turns;
    ASSERT_TRUE(RunUntil([&] { return view->GetTurnCount() >= target; }));
  }
  // Asks the view through its registered query message; a reply of 1 counts as quiet. The tests
  // expect false while a stroke is held and wait for true after release.
  bool Quiet() const { return view->Send(app::AppView::GetQuietQueryMessage(), 0, 0) == 1; }
  // A short stroke from picture pixel (5, 5) to (25, 20), then until the history has it.
  void Stroke() {
    Mouse(WM_LBUTTONDOWN, At(5, 5));
    EXPECT_EQ(view->GetHandle(), GetCapture());
    EXPECT_FALSE(Quiet());
    for (int32_t k = 1; k <= 4; ++k) {
      Mouse(WM_MOUSEMOVE, At(5 + 5 * k, 5 + 4 * k));
      RunTurns(1);
    }
    Mouse(WM_LBUTTONUP, At(25, 20));
    EXPECT_EQ(nullptr, GetCapture());
    ASSERT_TRUE(RunUntil([&] { return Quiet(); }));
  }
  // Sent to the frame as a menu command, with notification code 0, and handled before Command
  // returns.
  void Command(int32_t id) { frame->Send(WM_COMMAND, MAKEWPARAM(id, 0), 0); }
  std::string Title() const { return frame->GetText().GetText(); }

  fwtest::TestFrame *frame = nullptr;
  app::AppView *view = nullptr;
  app::Session Session;
};

// Clear turns every byte to zero and is undoable like a stroke. Two undos walk back through the
// clear and the stroke to the host's exact bytes.
TEST_F(AppViewTest, StrokeChangesThePictureAndUndoRedoClearGiveBackExactBytes) {
  Build();
  ASSERT_EQ(Host::Width, Picture().GetWidth());
  const Bytes host = PictureBytes(Picture());
  EXPECT_TRUE(Quiet());

  Stroke();
  const Bytes stroke = PictureBytes(Picture());
  EXPECT_NE(host, stroke);
  EXPECT_TRUE(Document().CanUndo());

  Command(IDM_UNDO);
  EXPECT_EQ(host, PictureBytes(Picture()));
  Command(IDM_REDO);
  EXPECT_EQ(stroke, PictureBytes(Picture()));

  Command(IDM_CLEAR);
  EXPECT_EQ(Bytes(stroke.size(), 0), PictureBytes(Picture()));
  Command(IDM_UNDO);
  EXPECT_EQ(stroke, PictureBytes(Picture()));
  Command(IDM_UNDO);
  EXPECT_EQ(host, PictureBytes(Picture()));
}

// While the second stroke is held, its particles are alive. Undo then leaves both the engine and
// the history untouched. Once it settles, one undo removes only the second stroke.
TEST_F(AppViewTest, UndoWaitsWhileParticlesLive) {
  Build();
  Stroke();
  const Bytes stroke = PictureBytes(Picture());
  // A second stroke is held: the history has a step, but the engine is busy.
  Mouse(WM_LBUTTONDOWN, At(40, 30));
  RunTurns(2);
  ASSERT_TRUE(Engine().HasParticles());
  Command(IDM_UNDO);
  EXPECT_TRUE(Engine().HasParticles());
  EXPECT_TRUE(Document().CanUndo());
  Mouse(WM_LBUTTONUP, At(40, 30));
  ASSERT_TRUE(RunUntil([&] { return Quiet(); }));
  // Both strokes are separate steps.
  Command(IDM_UNDO);
  EXPECT_EQ(stroke, PictureBytes(Picture()));
}

// While paused, OnIdle returns false and no turns are counted for 100 ms of pumping. A second
// IDM_PAUSE resumes, and turns advance again.
TEST_F(AppViewTest, PauseStopsTurnsAndResumes) {
  Build();
  Mouse(WM_LBUTTONDOWN, At(10, 10));
  RunTurns(3);
  Command(IDM_PAUSE);
  EXPECT_TRUE(view->IsPaused());
  EXPECT_FALSE(view->OnIdle()); // the loop may block in the message wait
  const uint64_t turns = view->GetTurnCount();
  const DWORD start = GetTickCount();
  while (GetTickCount() - start < 100) {
    Pump(0);
    app::IdleStep();
  }
  EXPECT_EQ(turns, view->GetTurnCount());
  Command(IDM_PAUSE);
  EXPECT_TRUE(view->OnIdle());
  RunTurns(3);
  Mouse(WM_LBUTTONUP, At(10, 10));
  EXPECT_TRUE(RunUntil([&] { return Quiet(); }));
}

TEST_F(AppViewTest, CommandStatesAndTitleFollowTheView) {
  Build();
  EXPECT_EQ("Brushmote (100%)", Title());
  HMENU menu = CreatePopupMenu();
  const int32_t ids[] = {IDM_TOOL_PAINT, IDM_TOOL_ERASE, IDM_TOOL_BLUR,       IDM_UNDO,
                         IDM_REDO,       IDM_PAUSE,      IDM_ERASE_PARTICLES, IDM_ZOOM_100,
                         IDM_ZOOM_200,   IDM_MAT_CHECK,  IDM_MAT_BLACK};
  for (int32_t id : ids)
    AppendMenuA(menu, MF_STRING, static_cast<UINT_PTR>(id), "item");
  // Refreshes the menu through the frame before every read, so each state reflects the view at
  // that moment. It returns "checked", "grayed", both or "".
  auto state = [&](int32_t id) {
    frame->UpdateMenu(menu);
    const UINT flags = GetMenuState(menu, static_cast<UINT>(id), MF_BYCOMMAND);
    return std::string((flags & MF_CHECKED) ? "checked" : "") +
           ((flags & MF_GRAYED) ? "grayed" : "");
  };
  EXPECT_EQ("checked", state(IDM_TOOL_PAINT));
  EXPECT_EQ("", state(IDM_TOOL_ERASE));
  EXPECT_EQ("grayed", state(IDM_UNDO));
  EXPECT_EQ("grayed", state(IDM_REDO));
  EXPECT_EQ("grayed", state(IDM_ERASE_PARTICLES));
  EXPECT_EQ("checked", state(IDM_ZOOM_100));
  EXPECT_EQ("checked", state(IDM_MAT_CHECK));

  // The particles-erase command is enabled only while particles live. It goes back to grayed once
  // the stroke is quiet.
  Mouse(WM_LBUTTONDOWN, At(10, 10));
  EXPECT_EQ("", state(IDM_ERASE_PARTICLES));
  Mouse(WM_LBUTTONUP, At(10, 10));
  ASSERT_TRUE(RunUntil([&] { return Quiet(); }));
  EXPECT_EQ("", state(IDM_UNDO));
  EXPECT_EQ("grayed", state(IDM_ERASE_PARTICLES));
  Command(IDM_UNDO);
  EXPECT_EQ("", state(IDM_REDO));

  Command(IDM_PAUSE);
  EXPECT_EQ("checked", state(IDM_PAUSE));
  Command(IDM_PAUSE);
  EXPECT_EQ("", state(IDM_PAUSE));

  Command(IDM_MAT_BLACK);
  EXPECT_EQ(app::ViewMatBlack, Session.Options().ViewMat);
  EXPECT_EQ("checked", state(IDM_MAT_BLACK));
  EXPECT_EQ("", state(IDM_MAT_CHECK));

  // Tool switch: the current tool, the engine's mode and the broadcast to the frame.
  const int before = frame->Counts[app::WM_APP_TOOLCHANGED];
  Command(IDM_TOOL_ERASE);
  EXPECT_EQ(app::ToolIndexErase, Session.Tool());
  EXPECT_EQ(app::ToolIndexErase, Engine().GetMode());
  EXPECT_EQ(before + 1, frame->Counts[app::WM_APP_TOOLCHANGED]);
  EXPECT_EQ("checked", state(IDM_TOOL_ERASE));
  EXPECT_EQ("", state(IDM_TOOL_PAINT));

  // Zoom steps: the title follows; the ends stay.
  struct Step {
    int32_t Id;
    int32_t Zoom;
  } steps[] = {{IDM_ZOOM_IN, 150}, {IDM_ZOOM_200, 200}, {IDM_ZOOM_IN, 300}, {IDM_ZOOM_IN, 400},
               {IDM_ZOOM_IN, 400}, {IDM_ZOOM_25, 25},   {IDM_ZOOM_OUT, 25}, {IDM_ZOOM_IN, 50}};
  for (const Step &step : steps) {
    Command(step.Id);
    EXPECT_EQ(step.Zoom, view->GetZoom());
    EXPECT_EQ("Brushmote (" + std::to_string(step.Zoom) + "%)", Title());
  }
  DestroyMenu(menu);
}

// The view's client area as the screen shows it, 32 bits a pixel (blue, green, red, 0).
std::vector<uint32_t> Screen(HWND window, int32_t width, int32_t height) {
  HDC screen = GetDC(window);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  // A negative height makes the section top-down, so index y * width + x is row y from the top, as
  // the comparison below expects.
  info.bmiHeader = {sizeof info.bmiHeader, width, -height, 1, 32, BI_RGB, 0, 0, 0, 0, 0};
  void *bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
  // Makes sure the BitBlt has finished before the section's memory is read.
  GdiFlush();
  std::vector<uint32_t> pixels(static_cast<const uint32_t *>(bits),
                               static_cast<const uint32_t *>(bits) + size_t(width) * height);
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(window, screen);
  // Clears the fourth byte so only the three colour bytes take part in comparisons.
  for (uint32_t &p : pixels)
    p &= 0xFFFFFF;
  return pixels;
}

TEST_F(AppViewTest, ScreenShowsThePortableComposeAtEveryZoomAndMat) {
  Build(RECT{700, 80, 1160, 440});
  // Keeping the frame topmost stops other windows from covering the area read back from the
  // screen.
  SetWindowPos(frame->GetHandle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  Stroke(); // opaque paint over transparent and half-transparent pixels too
  struct Case {
    int32_t ZoomId, MatId;
  } cases[] = {{IDM_ZOOM_100, IDM_MAT_CHECK},
               {IDM_ZOOM_200, IDM_MAT_WHITE},
               {IDM_ZOOM_300, IDM_MAT_BLACK},
               {IDM_ZOOM_75, IDM_MAT_CHECK}};
  for (const Case &c : cases) {
    Command(c.ZoomId);
    Command(c.MatId);
    view->Update();
    Pump(20);
    const app::VIEW_LAYOUT layout = view->GetLayout();
    const POINT scroll = view->GetScrollPosition();
    const app::CONTENT_RECT visible = {scroll.x, scroll.y, scroll.x + layout.ClientWidth,
                                       scroll.y + layout.ClientHeight};
    const app::CONTENT_RECT whole = app::GetPictureArea(layout);
    // Clips the picture's content area to the scrolled client area. Only pixels that are both
    // picture and visible are checked.
    const app::CONTENT_RECT area = {
        std::max(whole.Left, visible.Left), std::max(whole.Top, visible.Top),
        std::min(whole.Right, visible.Right), std::min(whole.Bottom, visible.Bottom)};
    ASSERT_FALSE(area.IsEmpty());
    app::Image expected;
    expected.Create(area.Right - area.Left, area.Bottom - area.Top, 3);
    app::ComposeArea(layout, Picture(), Session.Options().ViewMat, area, expected);
    const std::vector<uint32_t> shown =
        Screen(view->GetHandle(), layout.ClientWidth, layout.ClientHeight);
    int mismatches = 0;
    for (int32_t y = area.Top; y < area.Bottom; ++y)
      for (int32_t x = area.Left; x < area.Right; ++x) {
        const unsigned char *e = expected.GetRow(y - area.Top) + 3 * (x - area.Left);
        // Packs the expected bytes with the first one lowest, the same order the screen's pixels
        // use.
        const uint32_t want = uint32_t{e[0]} | uint32_t{e[1]} << 8 | uint32_t{e[2]} << 16;
        const uint32_t got =
            shown[size_t(y - scroll.y) * layout.ClientWidth + size_t(x - scroll.x)];
        // Only the first three differences are reported; the total is checked after the loop.
        if (got != want && ++mismatches <= 3)
          ADD_FAILURE() << "zoom " << layout.Zoom << " at content " << x << "," << y << ": "
                        << std::hex << got << " instead of " << want;
      }
    EXPECT_EQ(0, mismatches) << "zoom " << layout.Zoom;
    // The frame around the picture is black.
    EXPECT_EQ(0u, shown[size_t(whole.Top - 1 - scroll.y) * layout.ClientWidth +
                        size_t(whole.Left - 1 - scroll.x)]);
  }
}

// After a stroke drawn by partial display steps, a forced whole redraw must leave the screen
// exactly the same, at one zoom above 100% and one below it.
TEST_F(AppViewTest, DisplayStepsShowWhatAWholeRedrawShows) {
  Build(RECT{700, 460, 1160, 820});
  SetWindowPos(frame->GetHandle(), HWND_TOPMOST, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE);
  for (int32_t zoomId : {IDM_ZOOM_300, IDM_ZOOM_75}) {
    Command(zoomId);
    view->Update();
    Stroke(); // shown by display steps that draw only what changed
    const app::VIEW_LAYOUT layout = view->GetLayout();
    const std::vector<uint32_t> stepped =
        Screen(view->GetHandle(), layout.ClientWidth, layout.ClientHeight);
    view->Invalidate(nullptr, true);
    view->Update();
    EXPECT_EQ(stepped, Screen(view->GetHandle(), layout.ClientWidth, layout.ClientHeight))
        << "zoom " << layout.Zoom;
  }
}

// The options dialog, found among the thread's windows while it runs modally, and filled in by
// a timer as a user would.
struct OptionsScript {
  // Static because the timer callback has no place to carry a capture; each test sets it before
  // opening the dialog.
  static std::function<void(HWND)> Step;
  static HWND Find() {
    HWND found = nullptr;
    EnumThreadWindows(
        GetCurrentThreadId(),
        [](HWND window, LPARAM result) CALLBACK -> BOOL {
          char title[32] = {};
          GetWindowTextA(window, title, sizeof title);
          if (std::strcmp(title, "Options") == 0 && IsWindowVisible(window)) {
            *reinterpret_cast<HWND *>(result) = window;
            return FALSE;
          }
          return TRUE;
        },
        reinterpret_cast<LPARAM>(&found));
    return found;
  }
  // The timer is set before the command that runs the dialog modally, and the modal loop delivers
  // its ticks. It keeps trying for up to 5 s to find the dialog, then stops itself. It resets
  // start to 0 so the next test waits afresh, and it runs Step only if the dialog was found.
  static void CALLBACK Tick(HWND, UINT, UINT_PTR timer, DWORD) {
    static DWORD start = 0;
    if (start == 0)
      start = GetTickCount();
    HWND dialog = Find();
    if (dialog == nullptr && GetTickCount() - start < 5000)
      return;
    KillTimer(nullptr, timer);
    start = 0;
    if (dialog != nullptr)
      Step(dialog);
  }
  // Sends the same command a button sends its parent when clicked, with the control's handle, so
  // the dialog handles it as a real click.
  static void Click(HWND dialog, int id) {
    SendMessageA(dialog, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED),
                 reinterpret_cast<LPARAM>(GetDlgItem(dialog, id)));
  }
};
std::function<void(HWND)> OptionsScript::Step;

// Command returns only once the dialog has closed. The script refuses a turn interval of 0 and
// then a displaying interval of 0, showing one message each while the dialog stays open. It is
// accepted with 7 and 3, and the history maximum keeps its value.
TEST_F(AppViewTest, OptionsDialogRefusesIntervalsBelowOneAndStoresOnOk) {
  Build();
  std::vector<std::string> seen;
  bool stayedOpen = false;
  OptionsScript::Step = [&](HWND dialog) {
    SetDlgItemTextA(dialog, IDC_TURN_INTERVAL, "0");
    OptionsScript::Click(dialog, IDOK);
    stayedOpen = IsWindow(dialog) && IsWindowVisible(dialog);
    SetDlgItemTextA(dialog, IDC_TURN_INTERVAL, "7");
    SetDlgItemTextA(dialog, IDC_DISPLAYING_INTERVAL, "0");
    OptionsScript::Click(dialog, IDOK);
    SetDlgItemTextA(dialog, IDC_DISPLAYING_INTERVAL, "3");
    OptionsScript::Click(dialog, IDOK);
  };
  SetTimer(nullptr, 0, 20, &OptionsScript::Tick);
  Command(IDM_OPTION);
  ASSERT_EQ(2u, ShownMessages().size());
  EXPECT_EQ("Specity equal or more than 1 to the turn interval.", ShownMessages()[0].Text);
  EXPECT_EQ("Specity equal or more than 1 to the displaying interval.", ShownMessages()[1].Text);
  EXPECT_TRUE(stayedOpen);
  EXPECT_EQ(7, Session.Options().TurnInterval);
  EXPECT_EQ(3, Session.Options().DisplayingInterval);
  EXPECT_EQ(100, Session.Options().HistoryMax);
}

// Accepting a history maximum of 0 empties the existing history, and the next stroke is not
// recorded either.
TEST_F(AppViewTest, HistoryMaxZeroAfterOkLeavesNoUndo) {
  Build();
  Stroke();
  ASSERT_TRUE(Document().CanUndo());
  OptionsScript::Step = [](HWND dialog) {
    SetDlgItemTextA(dialog, IDC_HISTORY_MAX, "0");
    OptionsScript::Click(dialog, IDOK);
  };
  SetTimer(nullptr, 0, 20, &OptionsScript::Tick);
  Command(IDM_OPTION);
  EXPECT_TRUE(ShownMessages().empty());
  EXPECT_EQ(0, Session.Options().HistoryMax);
  EXPECT_FALSE(Document().CanUndo());
  // Painting goes on without recording.
  Stroke();
  EXPECT_FALSE(Document().CanUndo());
}

// Apply stores 12 at once. The 30 typed afterwards is dropped by Cancel, so the stored interval
// stays 12.
TEST_F(AppViewTest, OptionsApplyStoresAndCancelLeavesTheRest) {
  Build();
  OptionsScript::Step = [](HWND dialog) {
    SetDlgItemTextA(dialog, IDC_TURN_INTERVAL, "12");
    EXPECT_TRUE(IsWindowEnabled(GetDlgItem(dialog, IDC_APPLY)));
    OptionsScript::Click(dialog, IDC_APPLY);
    SetDlgItemTextA(dialog, IDC_TURN_INTERVAL, "30");
    OptionsScript::Click(dialog, IDCANCEL);
  };
  SetTimer(nullptr, 0, 20, &OptionsScript::Tick);
  Command(IDM_OPTION);
  EXPECT_EQ(12, Session.Options().TurnInterval);
}

} // namespace
