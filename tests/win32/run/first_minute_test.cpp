// A painter's first minute, driven as a person would through the host program: a first run's
// panels stand beside the picture, the wheel scrolls and zooms about the pointer, middle and
// Space drags pan, the brush outline follows the pointer without leaving pixels behind, and
// Ctrl+click picks colours from the picture.
#include "run_test_support.h"

#include "document/AppDoc.h"
#include "document/Session.h"
#include "engine/Core.h"
#include "framework/ScreenPlacement.h"
#include "framework/win32/Frame.h"
#include "framework/win32/Panel.h"
#include "resources/ids.h"
#include "services/Options.h"
#include "tools/picture/PictureFile.h"
#include "ui/ViewLayout.h"
#include "ui/win32/AppView.h"
#include "ui/win32/AppWiring.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <initializer_list>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

namespace {

using runtest::Check;
using runtest::Close;
using runtest::DriveTest;
using runtest::ReadText;
using runtest::RunTest;
using runtest::SamePixels;
using runtest::TimerScript;
using runtest::WriteText;

// The picture of these tests: 1600 x 1200, larger than the view at 100 %, so that it starts one
// margin (30, 40) in from the view's corner. A soft gradient, a white field and three marked
// pixels whose colours appear nowhere else.
const int32_t Width = 1600, Height = 1200;
const unsigned char Magenta[4] = {254, 1, 253, 255}; // at (300, 200)
const unsigned char Fore[4] = {12, 34, 200, 180};    // at (200, 150)
const unsigned char Back[4] = {200, 100, 50, 255};   // at (250, 150)
// The white field: picture x 600 to 900, y 100 to 400.
bool InWhiteField(int32_t x, int32_t y) { return x >= 600 && x < 900 && y >= 100 && y < 400; }

void MakeTestPicture(app::Image &picture) {
  picture.Create(Width, Height, 4);
  for (int32_t y = 0; y < Height; ++y) {
    unsigned char *row = picture.GetWritableBits() + size_t(y) * picture.GetStride();
    for (int32_t x = 0; x < Width; ++x) {
      unsigned char *pixel = row + x * 4;
      const unsigned char gradient[4] = {static_cast<unsigned char>(40 + x % 150),
                                         static_cast<unsigned char>(40 + y % 150), 90, 255};
      const unsigned char white[4] = {255, 255, 255, 255};
      std::memcpy(pixel, InWhiteField(x, y) ? white : gradient, 4);
    }
  }
  unsigned char *bits = picture.GetWritableBits();
  std::memcpy(bits + 200 * picture.GetStride() + 300 * 4, Magenta, 4);
  std::memcpy(bits + 150 * picture.GetStride() + 200 * 4, Fore, 4);
  std::memcpy(bits + 150 * picture.GetStride() + 250 * 4, Back, 4);
}

struct BOX {
  int32_t Left = INT32_MAX, Top = INT32_MAX, Right = INT32_MIN, Bottom = INT32_MIN; // inclusive
  bool Empty() const { return Left > Right; }
  void Add(int32_t x, int32_t y) {
    Left = std::min(Left, x), Top = std::min(Top, y);
    Right = std::max(Right, x), Bottom = std::max(Bottom, y);
  }
};

bool IsColor(const app::Image &image, int32_t x, int32_t y, const unsigned char *rgb) {
  const unsigned char *pixel = image.GetPixel(x, y);
  return pixel[0] == rgb[0] && pixel[1] == rgb[1] && pixel[2] == rgb[2];
}

// The screen pixels of a screenshot that show the colour.
BOX FindColor(const std::string &file, const unsigned char *rgb) {
  app::Image shot;
  std::string error;
  BOX box;
  if (!app::ReadPictureFile(file, shot, error)) {
    ADD_FAILURE() << error;
    return box;
  }
  for (int32_t y = 0; y < shot.GetHeight(); ++y) {
    for (int32_t x = 0; x < shot.GetWidth(); ++x) {
      if (IsColor(shot, x, y, rgb)) {
        box.Add(x, y);
      }
    }
  }
  return box;
}

// The pixels in which two screenshots of one size differ.
BOX Difference(const std::string &a, const std::string &b) {
  app::Image first, second;
  std::string error;
  BOX box;
  if (!app::ReadPictureFile(a, first, error) || !app::ReadPictureFile(b, second, error) ||
      first.GetWidth() != second.GetWidth() || first.GetHeight() != second.GetHeight()) {
    ADD_FAILURE() << "cannot compare " << a << " and " << b << " " << error;
    return box;
  }
  for (int32_t y = 0; y < first.GetHeight(); ++y) {
    for (int32_t x = 0; x < first.GetWidth(); ++x) {
      if (std::memcmp(first.GetPixel(x, y), second.GetPixel(x, y), 3) != 0) {
        box.Add(x, y);
      }
    }
  }
  return box;
}

class FirstMinuteTest : public DriveTest {
protected:
  void SetUp() override {
    DriveTest::SetUp();
    MakeTestPicture(Input);
    InputFile = Folder + "\\input.png";
    std::string error;
    ASSERT_TRUE(app::WritePngFile(InputFile, Input, error)) << error;
  }
  DWORD DriveOnPicture(const std::string &script) { return Drive(script, InputFile); }
  std::string Shot(const char *name) const { return Folder + "\\" + name + ".png"; }
  app::Image Input;
  std::string InputFile;
};

// The view position of a picture pixel at 100 % before any scrolling: one margin in.
int32_t ViewX(int32_t x) { return x + app::DefaultMarginX; }
int32_t ViewY(int32_t y) { return y + app::DefaultMarginY; }

TEST_F(FirstMinuteTest, TheVeryFirstDragOfAFirstRunPaintsAndChangesNoSetting) {
  ASSERT_EQ(0u, DriveOnPicture("drag 120 140 420 300 400\nwait-quiet\nclose\n"));
  EXPECT_FALSE(SamePixels(Input, Result)) << "the first drag painted nothing";
  const std::string ini = ReadText(Folder + "\\brushmote.ini");
  const size_t spray = ini.find("[Paint\\Spray]");
  ASSERT_NE(std::string::npos, spray) << ini;
  EXPECT_EQ(ini.find("Life=20\r\n", spray), ini.find("Life=", spray)) << ini;
}

TEST_F(FirstMinuteTest, APanelStoredOffEveryScreenComesBackIntoView) {
  ASSERT_EQ(0u, DriveOnPicture("close\n"));
  std::string ini = ReadText(Folder + "\\brushmote.ini");
  const size_t section = ini.find("[Panel\\Spray]");
  ASSERT_NE(std::string::npos, section) << ini;
  const size_t end = ini.find("\n[", section + 1);
  std::string sprayed = ini.substr(0, section) +
                        "[Panel\\Spray]\r\nWindowLeft=-30000\r\nWindowTop=-20000\r\n"
                        "WindowRight=-29800\r\nWindowBottom=-19700\r\nShow=1\r\n" +
                        (end == std::string::npos ? "" : ini.substr(end + 1));
  WriteText(Folder + "\\brushmote.ini", sprayed);
  ASSERT_EQ(0u, DriveOnPicture("screenshot " + Shot("back") + " Spray\nclose\n"));
  ini = ReadText(Folder + "\\brushmote.ini");
  const size_t again = ini.find("[Panel\\Spray]");
  ASSERT_NE(std::string::npos, again);
  const int32_t left = std::atoi(ini.c_str() + ini.find("WindowLeft=", again) + 11);
  const int32_t top = std::atoi(ini.c_str() + ini.find("WindowTop=", again) + 10);
  EXPECT_GE(left, 0);
  EXPECT_GE(top, 0);
  EXPECT_LT(left, GetSystemMetrics(SM_CXSCREEN));
  EXPECT_LT(top, GetSystemMetrics(SM_CYSCREEN));
}

// The marked pixel under the pointer stays there through a Ctrl+wheel zoom; the wheel, the
// Shift+wheel, a middle drag and a Space drag move the picture by what they scroll or drag; no
// pixel of the picture changes.
TEST_F(FirstMinuteTest, WheelZoomKeepsThePointAndScrollingAndPanningMoveThePicture) {
  const int32_t x = ViewX(300), y = ViewY(200);
  const std::string at = std::to_string(x) + " " + std::to_string(y);
  const std::string away = "move 5 5\nsleep 200\n";
  std::string script = away + "screenshot " + Shot("a") + "\n";
  script += "ctrl+wheel " + at + " 1\nsleep 400\n" + away + "screenshot " + Shot("b") + "\n";
  script += "wheel " + at + " -1\nsleep 300\n" + away + "screenshot " + Shot("c") + "\n";
  script += "shift+wheel " + at + " -1\nsleep 300\n" + away + "screenshot " + Shot("d") + "\n";
  script +=
      "middle-drag 400 300 350 260 300\nsleep 300\n" + away + "screenshot " + Shot("e") + "\n";
  script += "hold space\ndrag 350 260 420 330 300\nrelease space\nsleep 300\n" + away +
            "screenshot " + Shot("f") + "\nclose\n";
  ASSERT_EQ(0u, DriveOnPicture(script));
  EXPECT_TRUE(SamePixels(Input, Result)) << "scrolling or panning painted";

  const BOX a = FindColor(Shot("a"), Magenta), b = FindColor(Shot("b"), Magenta);
  ASSERT_FALSE(a.Empty());
  ASSERT_EQ(a.Left, a.Right); // one screen pixel at 100 %
  ASSERT_FALSE(b.Empty());
  // At 150 % the pixel covers one or two screen pixels; the one the pointer was on is among
  // them, give or take one picture pixel.
  EXPECT_GE(b.Right - b.Left, 0);
  EXPECT_LE(std::abs(b.Left - a.Left), 2);
  EXPECT_LE(std::abs(b.Top - a.Top), 2);

  const int32_t notch = 3 * 16; // three lines of 16 pixels a notch
  const BOX c = FindColor(Shot("c"), Magenta), d = FindColor(Shot("d"), Magenta);
  const BOX e = FindColor(Shot("e"), Magenta), f = FindColor(Shot("f"), Magenta);
  ASSERT_FALSE(c.Empty() || d.Empty() || e.Empty() || f.Empty());
  EXPECT_EQ(b.Left, c.Left);
  EXPECT_EQ(b.Top - notch, c.Top); // toward the user: the picture goes up
  EXPECT_EQ(c.Left - notch, d.Left);
  EXPECT_EQ(c.Top, d.Top);
  EXPECT_EQ(d.Left - 50, e.Left); // the middle drag's distance
  EXPECT_EQ(d.Top - 40, e.Top);
  EXPECT_EQ(e.Left + 70, f.Left); // the Space drag's distance
  EXPECT_EQ(e.Top + 70, f.Top);
}

// The outline is a ring of the spray's Size (10 pixels by default) at the zoom; after a stroke
// and with the pointer gone, the window shows exactly what a full redraw shows.
TEST_F(FirstMinuteTest, TheOutlineIsTheSizeAtTheZoomAndLeavesNothingBehind) {
  std::string script;
  for (const char *zoom : {"IDM_ZOOM_100", "IDM_ZOOM_200"}) {
    const std::string name = zoom + 9;
    script += std::string("command ") + zoom + "\nmove 500 400\nsleep 200\nmove 501 400\n" +
              "sleep 200\nsnapshot " + Shot(("ring" + name).c_str()) + "\nmove 5 5\nsleep 200\n" +
              "snapshot " + Shot(("plain" + name).c_str()) + "\n";
  }
  script += "command IDM_ZOOM_100\ndrag 400 300 600 420 600\nmove 610 430\nsleep 100\nsnapshot " +
            Shot("during") + "\nwait-quiet\nmove 5 5\nsleep 200\nsnapshot " + Shot("after") +
            "\nscreenshot " + Shot("redrawn") + "\nclose\n";
  ASSERT_EQ(0u, DriveOnPicture(script));
  for (const auto &[name, diameter] : {std::pair<const char *, int>{"100", 10}, {"200", 20}}) {
    const BOX ring = Difference(Shot((std::string("ring") + name).c_str()),
                                Shot((std::string("plain") + name).c_str()));
    ASSERT_FALSE(ring.Empty()) << name << " %: no outline";
    EXPECT_NEAR(diameter, ring.Right - ring.Left + 1, 1) << name << " %";
    EXPECT_NEAR(diameter, ring.Bottom - ring.Top + 1, 1) << name << " %";
  }
  EXPECT_FALSE(Difference(Shot("during"), Shot("after")).Empty()) << "the stroke painted nothing";
  const BOX left = Difference(Shot("after"), Shot("redrawn"));
  EXPECT_TRUE(left.Empty()) << "pixels left behind from " << left.Left << "," << left.Top << " to "
                            << left.Right << "," << left.Bottom;
}

// Ctrl+click takes the fore colour with its opacity, Ctrl+Shift+click the back colour; neither
// is a step of the history (the undo after them takes back the stroke before them), and the
// next stroke paints with the picked fore colour.
TEST_F(FirstMinuteTest, CtrlClickPicksColoursFromThePictureWithoutAHistoryStep) {
  const auto view = [](int32_t x, int32_t y) {
    return std::to_string(ViewX(x)) + " " + std::to_string(ViewY(y));
  };
  const std::string script = "drag " + view(620, 120) + " " + view(700, 160) +
                             " 300\nwait-quiet\n"
                             "ctrl+click-view " +
                             view(200, 150) + "\nctrl+shift+click-view " + view(250, 150) +
                             "\nsleep 200\nkey ctrl+z\nsleep 200\ndrag " + view(620, 300) + " " +
                             view(800, 340) + " 300\nwait-quiet\nclose\n";
  ASSERT_EQ(0u, DriveOnPicture(script));
  const std::string ini = ReadText(Folder + "\\brushmote.ini");
  const size_t color = ini.find("[Paint\\Color]");
  ASSERT_NE(std::string::npos, color) << ini;
  const auto value = [&](const char *name) {
    const size_t at = ini.find(std::string(name) + "=", color);
    return at == std::string::npos ? -1 : std::atoi(ini.c_str() + at + std::strlen(name) + 1);
  };
  EXPECT_EQ(Fore[0], value("Color0_0"));
  EXPECT_EQ(Fore[1], value("Color0_1"));
  EXPECT_EQ(Fore[2], value("Color0_2"));
  EXPECT_EQ(Fore[3], value("Color0_3"));
  EXPECT_EQ(Back[0], value("Color1_0"));
  EXPECT_EQ(Back[1], value("Color1_1"));
  EXPECT_EQ(Back[2], value("Color1_2"));
  EXPECT_EQ(Back[3], value("Color1_3"));

  // The first stroke was undone; the second one painted blue-ish over the white.
  int changedFirst = 0, changedSecond = 0, notBlue = 0;
  for (int32_t y = 100; y < 400; ++y) {
    for (int32_t x = 600; x < 900; ++x) {
      const unsigned char *was = Input.GetPixel(x, y), *now = Result.GetPixel(x, y);
      if (std::memcmp(was, now, 4) == 0) {
        continue;
      }
      ++(y < 230 ? changedFirst : changedSecond);
      if (!(now[2] >= now[0] && now[2] >= now[1])) { // white towards (12, 34, 200)
        ++notBlue;
      }
    }
  }
  EXPECT_EQ(0, changedFirst) << "the undo after the picks did not take back the stroke";
  EXPECT_GT(changedSecond, 0);
  EXPECT_EQ(0, notBlue);
}

// A first run's panels, the main window and the picture at 100 % on the screen: no panel covers
// another or the picture, and all lie inside the work area.
void ExpectFirstRunLayout() {
  RECT work = {};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  const app::SCREEN_RECT area = {work.left, work.top, work.right, work.bottom};
  auto *view = static_cast<app::AppView *>(app::GetMainFrame()->GetView());
  const app::CONTENT_RECT picture = app::GetPictureArea(view->GetLayout());
  POINT corner = {picture.Left, picture.Top};
  ClientToScreen(view->GetHandle(), &corner);
  const app::SCREEN_RECT shown = {corner.x, corner.y, corner.x + picture.Right - picture.Left,
                                  corner.y + picture.Bottom - picture.Top};
  std::vector<app::SCREEN_RECT> panels;
  for (int32_t index = 0; index < app::PanelCount; ++index) {
    app::Panel *panel = app::GetPanel(index);
    ASSERT_TRUE(panel->IsVisible()) << index;
    RECT rect = {};
    panel->GetWindowRect(rect);
    panels.push_back({rect.left, rect.top, rect.right, rect.bottom});
  }
  for (size_t i = 0; i < panels.size(); ++i) {
    const app::SCREEN_RECT &p = panels[i];
    EXPECT_FALSE(app::Overlaps(p, shown)) << "panel " << i << " covers the picture";
    EXPECT_TRUE(p.Left >= area.Left && p.Top >= area.Top && p.Right <= area.Right &&
                p.Bottom <= area.Bottom)
        << "panel " << i << " leaves the work area";
    for (size_t j = i + 1; j < panels.size(); ++j) {
      EXPECT_FALSE(app::Overlaps(p, panels[j])) << "panels " << i << " and " << j;
    }
  }
  RECT frame = {};
  GetWindowRect(app::GetMainWindow(), &frame);
  EXPECT_TRUE(frame.left >= area.Left && frame.top >= area.Top && frame.right <= area.Right &&
              frame.bottom <= area.Bottom);
}

// CTest runs this test on a 1280 x 1024 and on a 1024 x 768 screen, each a display of its own,
// and names the size in this variable; the test first checks that the screen is that size.
const char ScreenVariable[] = "BRUSHMOTE_FIRST_RUN_SCREEN";

TEST_F(RunTest, AFirstRunsPanelsCoverNeitherThePictureNorOneAnother) {
  char expected[32] = {};
  if (GetEnvironmentVariableA(ScreenVariable, expected, sizeof expected) > 0) {
    ASSERT_EQ(std::string(expected), std::to_string(GetSystemMetrics(SM_CXSCREEN)) + "x" +
                                         std::to_string(GetSystemMetrics(SM_CYSCREEN)))
        << "the screen is not the size asked for";
  }
  runtest::MakeHostPicture(320, 240);
  ASSERT_EQ(0, Run({Check(ExpectFirstRunLayout), Close()}));
}

// A click on the picture does not raise the main window over a panel that lies on it.
TEST_F(RunTest, PanelsStayAboveTheMainWindowWhenThePictureIsClicked) {
  runtest::MakeHostPicture(320, 240);
  HWND spray = nullptr;
  POINT panelCentre = {}, click = {};
  int ticks = 0;
  HWND under = nullptr;
  bool onPanel = false;
  char kind[64] = {}, title[64] = {};
  ASSERT_EQ(0, Run({Check([&] {
                      spray = app::GetPanel(app::PanelSpray)->GetHandle();
                      HWND view = app::GetMainFrame()->GetView()->GetHandle();
                      RECT client = {};
                      GetClientRect(view, &client);
                      POINT corner = {client.right / 2, client.bottom / 2};
                      ClientToScreen(view, &corner);
                      SetWindowPos(spray, nullptr, corner.x, corner.y - 40, 0, 0,
                                   SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
                      RECT rect = {};
                      GetWindowRect(spray, &rect);
                      panelCentre = {(rect.left + rect.right) / 2, (rect.top + rect.bottom) / 2};
                      click = {corner.x - 30, corner.y};
                      HWND before = WindowFromPoint(panelCentre);
                      EXPECT_TRUE(before == spray || IsChild(spray, before))
                          << "not on top at first";
                      SetCursorPos(click.x, click.y);
                      INPUT input[2] = {};
                      input[0].type = input[1].type = INPUT_MOUSE;
                      input[0].mi.dwFlags = MOUSEEVENTF_LEFTDOWN;
                      input[1].mi.dwFlags = MOUSEEVENTF_LEFTUP;
                      SendInput(2, input, sizeof(INPUT));
                    }),
                    [&] { return ++ticks > 10; }, Check([&] {
                      under = WindowFromPoint(panelCentre);
                      onPanel = under == spray || IsChild(spray, under);
                      GetClassNameA(under, kind, sizeof kind);
                      GetWindowTextA(GetAncestor(under, GA_ROOT), title, sizeof title);
                    }),
                    Close()}));
  ASSERT_NE(nullptr, under);
  EXPECT_TRUE(onPanel) << "the main window came over the panel: " << kind << " in " << title
                       << " at " << panelCentre.x << "," << panelCentre.y;
}

} // namespace

namespace {

// Real key presses, each key down and up, with the modifiers held around it.
void PressKeys(std::initializer_list<WORD> modifiers, WORD key) {
  std::vector<INPUT> inputs;
  const auto add = [&](WORD vk, bool up) {
    INPUT input = {};
    input.type = INPUT_KEYBOARD;
    input.ki.wVk = vk;
    input.ki.wScan = static_cast<WORD>(MapVirtualKeyA(vk, MAPVK_VK_TO_VSC));
    input.ki.dwFlags = up ? KEYEVENTF_KEYUP : 0;
    inputs.push_back(input);
  };
  for (WORD modifier : modifiers) {
    add(modifier, false);
  }
  add(key, false);
  add(key, true);
  for (auto it = std::rbegin(modifiers); it != std::rend(modifiers); ++it) {
    add(*it, true);
  }
  SendInput(static_cast<UINT>(inputs.size()), inputs.data(), sizeof(INPUT));
}

void Button(DWORD flag) {
  INPUT input = {};
  input.type = INPUT_MOUSE;
  input.mi.dwFlags = flag;
  SendInput(1, &input, sizeof(INPUT));
}

// A step that lets the run take in the input sent before it.
TimerScript::Step Settle() {
  auto ticks = std::make_shared<int>(0);
  return [ticks] { return ++*ticks > 8; };
}

// Tab and Shift+Tab move between a panel's controls, the accelerators work while a panel has the
// keyboard and while the left button is held in the view, and Escape gives the keyboard back.
TEST_F(RunTest, KeysInPanelsMoveTheFocusReachTheAcceleratorsAndEscapeGivesItBack) {
  runtest::MakeHostPicture(320, 240);
  HWND spray = nullptr, first = nullptr, view = nullptr;
  HWND afterTab = nullptr, afterShiftTab = nullptr, afterEscape = nullptr;
  bool tabStayed = false, colourShownAfterF11 = true, pausedWhileHeld = false, pausedAfter = true;
  auto *frame = static_cast<app::Frame *>(nullptr);
  POINT scrolled = {};
  bool focusStayed = false;
  ASSERT_EQ(0, Run({runtest::Command(IDM_ZOOM_400), Check([&] {
                      frame = app::GetMainFrame();
                      view = frame->GetView()->GetHandle();
                      spray = app::GetPanel(app::PanelSpray)->GetHandle();
                      SetForegroundWindow(spray);
                      first = GetDlgItem(spray, IDC_SPRAY_USE_LIMITED_SPEED);
                      SetFocus(first);
                      // The wheel over the view scrolls it while the panel has the keyboard.
                      RECT client = {};
                      GetClientRect(view, &client);
                      POINT centre = {client.right / 2, client.bottom / 2};
                      ClientToScreen(view, &centre);
                      SetCursorPos(centre.x, centre.y);
                      INPUT wheel = {};
                      wheel.type = INPUT_MOUSE;
                      wheel.mi.dwFlags = MOUSEEVENTF_WHEEL;
                      wheel.mi.mouseData = static_cast<DWORD>(-WHEEL_DELTA);
                      SendInput(1, &wheel, sizeof wheel);
                    }),
                    Settle(), Check([&] {
                      scrolled = frame->GetView()->GetScrollPosition();
                      focusStayed = GetFocus() == first;
                      PressKeys({}, VK_TAB);
                    }),
                    Settle(), Check([&] {
                      afterTab = GetFocus();
                      tabStayed = IsChild(spray, afterTab) != FALSE;
                      PressKeys({VK_SHIFT}, VK_TAB);
                    }),
                    Settle(), Check([&] {
                      afterShiftTab = GetFocus();
                      PressKeys({}, VK_F11); // the colour panel's accelerator
                    }),
                    Settle(), Check([&] {
                      colourShownAfterF11 = app::IsPanelVisible(app::PanelColor);
                      PressKeys({}, VK_ESCAPE);
                    }),
                    Settle(), Check([&] {
                      afterEscape = GetFocus();
                      RECT client = {};
                      GetClientRect(view, &client);
                      POINT centre = {client.right / 2, client.bottom / 2};
                      ClientToScreen(view, &centre);
                      SetCursorPos(centre.x, centre.y);
                      Button(MOUSEEVENTF_LEFTDOWN);
                    }),
                    Settle(), Check([&] { PressKeys({VK_CONTROL}, 'E'); }), Settle(), Check([&] {
                      pausedWhileHeld = static_cast<app::AppView *>(frame->GetView())->IsPaused();
                      Button(MOUSEEVENTF_LEFTUP);
                      PressKeys({VK_CONTROL}, 'E');
                    }),
                    Settle(), Check([&] {
                      pausedAfter = static_cast<app::AppView *>(frame->GetView())->IsPaused();
                    }),
                    Close()}));
  EXPECT_EQ(0, scrolled.x);
  EXPECT_EQ(3 * 16, scrolled.y) << "the wheel did not reach the view under the pointer";
  EXPECT_TRUE(focusStayed);
  EXPECT_NE(first, afterTab);
  EXPECT_TRUE(tabStayed) << "Tab left the panel";
  EXPECT_EQ(first, afterShiftTab);
  EXPECT_FALSE(colourShownAfterF11) << "F11 did not reach the main window from the panel";
  EXPECT_EQ(view, afterEscape) << "Escape did not give the keyboard back to the main window";
  EXPECT_TRUE(pausedWhileHeld) << "Ctrl+E did not pause during a held stroke";
  EXPECT_FALSE(pausedAfter);
}

// The turn rate with TurnInterval 1 while the button is held and the pointer keeps moving over
// the picture: with the outline drawn at every move (Size 10) and without it (Size 2, below
// four screen pixels). Printed for comparison; both far above the default pace.
TEST_F(RunTest, TurnRateWithTheOutlineFollowingThePointer) {
  runtest::MakeHostPicture(320, 240);
  HWND view = nullptr;
  POINT centre = {};
  double rates[2] = {};
  int moves = 0;
  uint64_t first = 0;
  DWORD start = 0;
  const auto view_ = [] { return static_cast<app::AppView *>(app::GetMainFrame()->GetView()); };
  const auto move = [&] {
    ++moves;
    PostMessageA(view, WM_MOUSEMOVE, MK_LBUTTON,
                 MAKELPARAM(centre.x + (moves % 2) * 7, centre.y + (moves % 3) * 5));
  };
  std::vector<TimerScript::Step> steps = {Check([&] {
    app::OPTIONS fast = runtest::RunSession().Options();
    fast.TurnInterval = 1;
    runtest::RunSession().SetOptions(fast);
    view = view_()->GetHandle();
    RECT client = {};
    GetClientRect(view, &client);
    centre = {client.right / 2, client.bottom / 2};
    PostMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
  })};
  for (int phase = 0; phase < 2; ++phase) {
    steps.push_back(Check([&, phase] {
      app::SPRAYSTYLE spray = runtest::RunSession().Spray();
      spray.Size = phase == 0 ? 10 : 2;
      runtest::RunSession().SetSpray(spray);
      first = view_()->GetTurnCount();
      start = GetTickCount();
    }));
    steps.push_back([&] {
      move();
      return GetTickCount() - start >= 1000;
    });
    steps.push_back(Check([&, phase] {
      rates[phase] = double(view_()->GetTurnCount() - first) * 1000.0 / (GetTickCount() - start);
    }));
  }
  steps.push_back(Check([&] {
    PostMessageA(view, WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
    view_()->GetAppDoc().GetEngine().EraseAllParticles();
  }));
  steps.push_back(Close());
  ASSERT_EQ(0, Run(std::move(steps)));
  std::printf("turns a second with TurnInterval 1 and the pointer moving: with the outline %.0f, "
              "without %.0f (%d moves)\n",
              rates[0], rates[1], moves);
  EXPECT_GT(rates[0], 100.0);
  EXPECT_GT(rates[1], 100.0);
}

} // namespace
