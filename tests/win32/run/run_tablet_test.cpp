// Mouse strokes in whole runs of the plug-in inside the test program, beside the stand-in tablet
// library loaded as a driver's would be: a tablet being there changes nothing of what the mouse
// paints, and a pen stroke before a mouse stroke leaves the mouse its full pressure.
//
// Strokes are played with fixed input per turn: the view is paused, and after the pointer
// reaches each point the test runs a fixed number of turns itself, so the engine gets the same
// events in the same turns in every run and two runs of one seed paint the same bytes.
#include "run_test_support.h"

#include "document/AppDoc.h"
#include "document/Session.h"
#include "engine/Core.h"
#include "foundation/Image.h"
#include "resources/ids.h"
#include "services/Options.h"
#include "ui/win32/AppFrame.h"
#include "ui/win32/AppView.h"
#include "ui/win32/AppWiring.h"
#include "ui/win32/TabletPen.h"

#include <string>
#include <vector>

namespace {

using runtest::Check;
using runtest::Close;
using runtest::Join;
using runtest::MainWindow;
using runtest::PictureBytes;
using runtest::Ready;
using runtest::RunTest;
using runtest::TimerScript;
using runtest::Turns;
using runtest::View;
using runtest::WaitQuiet;
using Bytes = std::vector<unsigned char>;
using Steps = std::vector<TimerScript::Step>;

size_t Differing(const Bytes &a, const Bytes &b) {
  size_t count = 0;
  for (size_t i = 0; i < a.size() && i < b.size(); ++i)
    count += a[i] != b[i];
  return count;
}

// The screen point over picture pixel (x, y) at 100 %.
POINT ScreenOver(POINT pixel) {
  POINT point = runtest::Over(pixel.x, pixel.y);
  ClientToScreen(View().GetHandle(), &point);
  return point;
}

// The stand-in tablet library's own calls (see tests/win32/tablet/StandInTablet.cpp).
struct STAND_IN {
  HMODULE Library = nullptr;
  BOOL(WINAPI *Packet)(DWORD buttons, double pressure, LONG x, LONG y) = nullptr;
  BOOL(WINAPI *Proximity)(BOOL entering) = nullptr;
  HWND(WINAPI *Owner)() = nullptr;
};
STAND_IN Tablet;

template <typename F> void Find(F &function, const char *name) {
  function = reinterpret_cast<F>(reinterpret_cast<void *>(GetProcAddress(Tablet.Library, name)));
}

// What leads the mouse's messages of a stroke: nothing (the mouse itself), the stand-in
// tablet's pen (a packet before each message) or a pen of the system's pointer messages (a pen
// pointer message before each, read through StandInPenInfo).
enum class SOURCE { Mouse, Tablet, PointerMessages };
struct PEN {
  SOURCE Source = SOURCE::Mouse;
  double Pressure = 1.0; // while pressed
};

// The pressure StandInPenInfo reports for pointer 7, pressing on the screen, 0..1024.
UINT32 PointerPressure = 1024;
const UINT32 PenPointer = 7;

BOOL WINAPI StandInPenInfo(UINT32 pointer, POINTER_PEN_INFO *info) {
  if (pointer != PenPointer)
    return FALSE;
  *info = POINTER_PEN_INFO{};
  info->pointerInfo.pointerType = PT_PEN;
  info->pointerInfo.pointerId = pointer;
  info->pointerInfo.pointerFlags = POINTER_FLAG_INRANGE | POINTER_FLAG_INCONTACT;
  info->penMask = PEN_MASK_PRESSURE;
  info->pressure = PointerPressure;
  return TRUE;
}

// The pen's packet at `pixel`, announced to the view before the mouse's message there (as the
// driver's pen-drag does); the run fails when no context is open.
void PenPacket(DWORD buttons, double pressure, POINT pixel) {
  const POINT screen = ScreenOver(pixel);
  EXPECT_TRUE(Tablet.Packet != nullptr && Tablet.Packet(buttons, pressure, screen.x, screen.y))
      << "the view holds no context of the stand-in tablet";
}

// The pointer to picture pixel `pixel` and the left button's message there, posted as the
// system posts the mouse's; a pen's packet or pointer message comes first.
TimerScript::Step Pointer(UINT message, POINT pixel, PEN pen) {
  return [message, pixel, pen] {
    const POINT screen = ScreenOver(pixel);
    POINT client = screen;
    ScreenToClient(View().GetHandle(), &client);
    if (pen.Source == SOURCE::Tablet)
      PenPacket(1, pen.Pressure, pixel);
    if (pen.Source == SOURCE::PointerMessages) {
      PointerPressure = static_cast<UINT32>(pen.Pressure * 1024);
      PostMessageA(View().GetHandle(),
                   message == WM_LBUTTONDOWN ? WM_POINTERDOWN : WM_POINTERUPDATE,
                   MAKEWPARAM(PenPointer, POINTER_FLAG_INCONTACT), MAKELPARAM(screen.x, screen.y));
    }
    SetCursorPos(screen.x, screen.y);
    PostMessageA(View().GetHandle(), message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON,
                 MAKELPARAM(client.x, client.y));
    return true;
  };
}

const std::vector<POINT> Path = {{20, 60}, {50, 60}, {80, 60}, {110, 60}, {140, 60}};
const uint64_t TurnsPerPoint = 3;

// A stroke along Path with the mouse, or led by a pen at a pressure, from a seed; the button is
// let go at its end with no pen before it.
Steps Stroke(uint32_t seed, PEN pen = {}) {
  Steps steps = {Ready(seed), Pointer(WM_LBUTTONDOWN, Path[0], pen), Turns(TurnsPerPoint)};
  for (size_t i = 1; i < Path.size(); ++i) {
    steps.push_back(Pointer(WM_MOUSEMOVE, Path[i], pen));
    steps.push_back(Turns(TurnsPerPoint));
  }
  steps.push_back(Pointer(WM_LBUTTONUP, Path.back(), {}));
  return steps;
}

class TabletRunTest : public RunTest {
protected:
  void SetUp() override {
    RunTest::SetUp();
    runtest::MakeHostPicture(160, 120);
    app::TabletPen::SetPenInfoFunction(StandInPenInfo);
  }
  void TearDown() override {
    app::TabletPen::SetPenInfoFunction(nullptr);
    RegDeleteKeyValueA(HKEY_CURRENT_USER, OverrideKey, "wintab32");
    UnloadTablet();
    RunTest::TearDown();
  }

  // With `present`, the stand-in library of the pen folder is loaded before the run, so that
  // the view's load of "wintab32.dll" by name finds it as it would find a driver's; else no
  // library of that name can be loaded at all (not even Wine's own).
  void UseTablet(bool present) {
    UnloadTablet();
    const char *order = present ? "native,builtin" : "";
    HKEY key = nullptr;
    ASSERT_EQ(ERROR_SUCCESS, RegCreateKeyExA(HKEY_CURRENT_USER, OverrideKey, 0, nullptr, 0,
                                             KEY_SET_VALUE, nullptr, &key, nullptr));
    RegSetValueExA(key, "wintab32", 0, REG_SZ, reinterpret_cast<const BYTE *>(order),
                   DWORD(strlen(order) + 1));
    RegCloseKey(key);
    if (!present) {
      HMODULE none = LoadLibraryA("wintab32.dll");
      EXPECT_EQ(nullptr, none) << "a tablet library can still be loaded";
      if (none != nullptr)
        FreeLibrary(none);
      return;
    }
    char name[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, name, MAX_PATH);
    std::string path(name);
    path = path.substr(0, path.find_last_of('\\') + 1) + "..\\pen\\wintab32.dll";
    Tablet.Library = LoadLibraryA(path.c_str());
    ASSERT_NE(nullptr, Tablet.Library) << path;
    Find(Tablet.Packet, "StandInTabletPacket");
    Find(Tablet.Proximity, "StandInTabletProximity");
    Find(Tablet.Owner, "StandInTabletOwner");
    ASSERT_TRUE(Tablet.Packet != nullptr && Tablet.Proximity != nullptr && Tablet.Owner != nullptr);
  }

  static void UnloadTablet() {
    if (Tablet.Library != nullptr)
      FreeLibrary(Tablet.Library);
    Tablet = STAND_IN{};
  }

  // A check inside the run that the view holds the stand-in's context (present) or that no
  // tablet library is loaded (absent).
  static TimerScript::Step TabletIs(bool present) {
    return Check([present] {
      if (present) {
        EXPECT_EQ(View().GetHandle(), Tablet.Owner != nullptr ? Tablet.Owner() : nullptr)
            << "the view opened no stand-in context";
      } else {
        EXPECT_EQ(nullptr, GetModuleHandleA("wintab32.dll"));
      }
    });
  }

  static TimerScript::Step Fast() {
    return Check([] {
      app::OPTIONS fast = runtest::RunSession().Options();
      fast.TurnInterval = 1;
      runtest::RunSession().SetOptions(fast);
    });
  }

  // The prefix's own overrides: Wine looks into a program's own key only when that key was
  // there when the program started, so a key made by the test itself would go unheard.
  static constexpr const char *OverrideKey = "Software\\Wine\\DllOverrides";
};

// The same seeded mouse stroke paints the same picture, byte for byte, with the stand-in tablet
// library loaded and holding a context for the view, and with no tablet library at all.
TEST_F(TabletRunTest, AMouseStrokePaintsTheSameBytesWithAndWithoutATablet) {
  Bytes original, painted[2];
  for (int present = 0; present < 2; ++present) {
    ForgetSettings();
    ASSERT_NO_FATAL_FAILURE(UseTablet(present != 0));
    ASSERT_EQ(
        0, Run(Join({{Fast(), TabletIs(present != 0), Check([&] { original = PictureBytes(); })},
                     Stroke(11),
                     {WaitQuiet(), Check([&] { painted[present] = PictureBytes(); }), Close()}})));
  }
  EXPECT_GT(Differing(original, painted[0]), 0u) << "the stroke painted nothing";
  EXPECT_EQ(painted[0].size(), painted[1].size());
  EXPECT_TRUE(painted[0] == painted[1])
      << Differing(painted[0], painted[1]) << " bytes differ with the tablet";
}

// After a light pen stroke, however the pen went away, a mouse stroke gets full pressure: the
// pen's stroke is undone, and the same seeded mouse stroke then paints what it paints in a run
// without any pen stroke before it.
TEST_F(TabletRunTest, AMouseStrokeAfterThePenHasFullPressure) {
  ASSERT_NO_FATAL_FAILURE(UseTablet(true));
  // The mouse stroke alone.
  Bytes original, alone;
  ASSERT_EQ(0, Run(Join({{Fast(), TabletIs(true), Check([&] { original = PictureBytes(); })},
                         Stroke(11),
                         {WaitQuiet(), Check([&] { alone = PictureBytes(); }), Close()}})));
  const size_t mousePainted = Differing(original, alone);
  ASSERT_GT(mousePainted, 0u);

  const PEN light = {SOURCE::Tablet, 0.1};
  const POINT beside = {-40, -40}; // above and left of the picture, outside the view
  const struct {
    const char *name;
    Steps pen;            // the pen's doing before the mouse stroke
    bool paintsInTheView; // the pen painted a stroke in the view (undone before the mouse's)
  } cases[] = {
      {"lifted from the tablet",
       Join({Stroke(5, light), {Check([] { PenPacket(0, 0, Path.back()); })}}), true},
      {"taken away pressed, its lift never reported", Stroke(5, light), true},
      {"of pointer messages, taken away pressed", Stroke(5, {SOURCE::PointerMessages, 0.1}), true},
      {"pressed beside the view, then taken away from the tablet",
       {Check([&] {
         PenPacket(1, 0.1, beside);
         PenPacket(1, 0.1, beside);
         EXPECT_TRUE(Tablet.Proximity(FALSE));
       })},
       false},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    ForgetSettings();
    Bytes penPainted, after;
    ASSERT_EQ(0, Run(Join({{Fast(), TabletIs(true)},
                           c.pen,
                           {WaitQuiet(), Check([&] { penPainted = PictureBytes(); }),
                            runtest::Command(IDM_UNDO), WaitQuiet()},
                           Stroke(11),
                           {WaitQuiet(), Check([&] { after = PictureBytes(); }), Close()}})));
    if (c.paintsInTheView) {
      const size_t penCount = Differing(original, penPainted);
      EXPECT_GT(penCount, 0u);
      EXPECT_LT(penCount, mousePainted) << "the pen's light stroke painted as much as the mouse";
    }
    EXPECT_TRUE(after == alone) << Differing(after, alone) << " bytes differ from the mouse alone";
  }
}

} // namespace
