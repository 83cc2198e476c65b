// The spray panel's preview strip in whole runs: what the screen shows is the renderer's preview
// of the current settings, pixel for pixel, for preset sprays and a hand-changed setting; and
// painting it changes nothing of the picture, its history or the next stroke.
#include "run_test_support.h"

#include "document/AppDoc.h"
#include "document/Session.h"
#include "engine/Core.h"
#include "engine/SprayStyle.h"
#include "foundation/Image.h"
#include "framework/win32/Panel.h"
#include "resources/ids.h"
#include "services/Options.h"
#include "ui/SprayCatalog.h"
#include "ui/SprayPreview.h"
#include "ui/win32/AppFrame.h"
#include "ui/win32/AppView.h"
#include "ui/win32/AppWiring.h"
#include "ui/win32/CatalogPanel.h"
#include "ui/win32/SprayPanel.h"

#include <cstdio>
#include <string>
#include <vector>

namespace {

using runtest::Check;
using runtest::Close;
using runtest::MainWindow;
using runtest::RunTest;
using runtest::TimerScript;

HWND SprayWindow() { return app::GetPanel(app::PanelSpray)->GetHandle(); }

app::SprayPanel *Spray() { return dynamic_cast<app::SprayPanel *>(app::GetPanel(app::PanelSpray)); }

// The preset catalog the build makes, beside the folder of the run tests.
std::string PresetCatalog() {
  char path[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, path, MAX_PATH);
  std::string folder = path;
  folder.resize(folder.find_last_of('\\')); // bin\run
  folder.resize(folder.find_last_of('\\')); // bin
  return folder + "\\preset\\preset.spr";
}

// The strip as the screen shows it, red, green and blue a pixel.
std::vector<unsigned char> StripOnScreen() {
  HWND strip = GetDlgItem(SprayWindow(), IDC_SPRAY_PREVIEW);
  UpdateWindow(strip);
  RECT area = {};
  GetClientRect(strip, &area);
  const int width = area.right, height = area.bottom;
  HDC screen = GetDC(strip);
  HDC memory = CreateCompatibleDC(screen);
  BITMAPINFO info = {};
  info.bmiHeader.biSize = sizeof info.bmiHeader;
  info.bmiHeader.biWidth = width;
  info.bmiHeader.biHeight = -height;
  info.bmiHeader.biPlanes = 1;
  info.bmiHeader.biBitCount = 32;
  info.bmiHeader.biCompression = BI_RGB;
  void *bits = nullptr;
  HBITMAP bitmap = CreateDIBSection(memory, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
  HGDIOBJ old = SelectObject(memory, bitmap);
  BitBlt(memory, 0, 0, width, height, screen, 0, 0, SRCCOPY);
  GdiFlush();
  std::vector<unsigned char> rgb;
  const auto *bgrx = static_cast<const unsigned char *>(bits);
  for (int i = 0; i < width * height; ++i) {
    rgb.push_back(bgrx[4 * i + 2]);
    rgb.push_back(bgrx[4 * i + 1]);
    rgb.push_back(bgrx[4 * i]);
  }
  SelectObject(memory, old);
  DeleteObject(bitmap);
  DeleteDC(memory);
  ReleaseDC(strip, screen);
  return rgb;
}

// The renderer's strip for the run's current settings (its spray and colour lines, then the
// preview stroke), red, green and blue a pixel.
std::vector<unsigned char> RenderedStrip() {
  app::StrokeScript script;
  script.Parse(
      app::PreviewScriptText(runtest::RunSession().Spray(), runtest::RunSession().Color()));
  app::Image strip;
  script.Run(strip);
  std::vector<unsigned char> rgb;
  for (int32_t y = 0; y < strip.GetHeight(); ++y) {
    for (int32_t x = 0; x < strip.GetWidth(); ++x)
      rgb.insert(rgb.end(), strip.GetRow(y) + 4 * x, strip.GetRow(y) + 4 * x + 3);
  }
  return rgb;
}

// Waits for a strip completed after `before` strips.
TimerScript::Step WaitForStrip(const int64_t &before) {
  return [&before] { return Spray()->GetPreviewsPainted() > before; };
}

TimerScript::Step PressCountDown() {
  return [] {
    HWND slider = GetDlgItem(SprayWindow(), IDC_SPRAY_COUNT);
    PostMessageA(slider, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(2, 3));
    PostMessageA(slider, WM_LBUTTONUP, 0, MAKELPARAM(2, 3));
    return true;
  };
}

class PreviewRunTest : public RunTest {
protected:
  void SetUp() override {
    RunTest::SetUp();
    runtest::MakeHostPicture(160, 120);
  }
};

struct SEEN {
  std::string What;
  std::vector<unsigned char> Screen, Rendered;
};

TEST_F(PreviewRunTest, TheStripIsTheRenderersPreviewOfTheCurrentSettings) {
  ForgetSettings(); // a first run: the panels as a first run shows them
  std::vector<SEEN> seen;
  int64_t painted = 0;
  auto mark = [&] { painted = Spray()->GetPreviewsPainted(); };
  auto look = [&](const std::string &what) {
    return Check([&seen, what] { seen.push_back({what, StripOnScreen(), RenderedStrip()}); });
  };
  // The first strip: painted once the run is idle.
  std::vector<TimerScript::Step> steps = {WaitForStrip(painted), look("defaults")};
  for (const char *name : {"Fireworks", "Smoke", "Ink Bleed"}) {
    steps.push_back(Check([&, name] {
      app::SPRAYSTYLE style = app::DefaultSprayStyle();
      ASSERT_TRUE(app::LoadCatalogEntry(PresetCatalog().c_str(), name, style)) << name;
      mark();
      runtest::RunSession().SetSpray(style); // as the catalog panel's Select does
    }));
    steps.push_back(WaitForStrip(painted));
    steps.push_back(look(name));
  }
  int32_t counts[2] = {0, 0};
  steps.push_back(Check([&] {
    mark();
    counts[0] = runtest::RunSession().Spray().Count;
  }));
  steps.push_back(PressCountDown()); // a hand-changed setting
  steps.push_back(Check([&] { counts[1] = runtest::RunSession().Spray().Count; }));
  steps.push_back(WaitForStrip(painted));
  steps.push_back(look("Count down"));
  steps.push_back(Close());
  ASSERT_EQ(0, Run(steps));

  EXPECT_LT(counts[1], counts[0]);
  ASSERT_EQ(seen.size(), 5u);
  for (size_t i = 0; i < seen.size(); ++i) {
    EXPECT_EQ(seen[i].Screen.size(),
              size_t(app::PreviewStripWidth()) * app::PreviewStripHeight() * 3)
        << seen[i].What;
    EXPECT_TRUE(seen[i].Screen == seen[i].Rendered) << seen[i].What;
    if (i > 0) {
      EXPECT_FALSE(seen[i].Screen == seen[i - 1].Screen) << seen[i].What << " looks the same";
    }
  }
  EXPECT_TRUE(runtest::ShownMessages().empty());
}

// Count down on the panel, then a stroke: the host gets the same bytes whether the panel was
// shown (its strip painted again) or hidden (no strip painted).
TEST_F(PreviewRunTest, ThePreviewChangesNothingOfThePicture) {
  std::vector<unsigned char> outputs[2];
  int64_t strips[2] = {0, 0}, atStart[2] = {0, 0};
  for (int shown = 0; shown < 2; ++shown) {
    ForgetSettings();
    runtest::MakeHostPicture(160, 120);
    int64_t painted = 0;
    std::vector<TimerScript::Step> steps = {Check([&] {
      app::OPTIONS fast = runtest::RunSession().Options();
      fast.TurnInterval = 1;
      runtest::RunSession().SetOptions(fast);
      if (!shown)
        Spray()->Show(SW_HIDE);
      painted = Spray()->GetPreviewsPainted();
      atStart[shown] = painted;
    })};
    steps.push_back(PressCountDown());
    if (shown)
      steps.push_back(WaitForStrip(painted));
    // Each run starts its painting from a seed of its own: both take the same one here, and
    // the stroke has the same turns after each of its points, so that any difference between
    // the runs is the preview's.
    steps.push_back(runtest::Ready(1));
    for (auto step : std::vector<std::pair<UINT, int>>{{WM_LBUTTONDOWN, 40},
                                                       {WM_MOUSEMOVE, 60},
                                                       {WM_MOUSEMOVE, 80},
                                                       {WM_MOUSEMOVE, 100},
                                                       {WM_LBUTTONUP, 100}}) {
      steps.push_back(runtest::Mouse(step.first, step.second, step.second / 2));
      steps.push_back(runtest::Turns(3));
    }
    steps.push_back(runtest::WaitQuiet());
    steps.push_back(runtest::Command(IDM_UNDO));
    steps.push_back(runtest::Command(IDM_REDO));
    steps.push_back(runtest::WaitQuiet());
    steps.push_back(Check([&strips, shown] { strips[shown] = Spray()->GetPreviewsPainted(); }));
    steps.push_back(Close());
    ASSERT_EQ(0, Run(steps));
    outputs[shown] = runtest::Host().OutColor;
    outputs[shown].insert(outputs[shown].end(), runtest::Host().OutAlpha.begin(),
                          runtest::Host().OutAlpha.end());
  }
  EXPECT_EQ(strips[0], atStart[0]) << "a hidden panel paints no strip";
  EXPECT_GT(strips[1], atStart[1]) << "Count down painted the strip again";
  EXPECT_TRUE(outputs[0] == outputs[1]);
  runtest::MakeHostPicture(160, 120);
  const std::vector<unsigned char> &original = runtest::Host().Color;
  EXPECT_FALSE(std::vector<unsigned char>(outputs[0].begin(),
                                          outputs[0].begin() + original.size()) == original)
      << "the stroke painted nothing";
}

} // namespace

namespace {

// How long the run's loop keeps a message waiting: a thread of the test posts a probe to the
// list every 5 ms with the loop thread's processor time and the clock at posting; when the loop
// takes the probe from its queue, the differences are the work the loop did before it got to
// the queue (its pause) and the time on the clock (which, on a machine busy with other work,
// also holds the time the loop waited for a processor).
const UINT ProbeMessage = WM_APP + 40;
HANDLE LoopThread = nullptr;
volatile LONG Probing = 0;
double LongestGapMs = 0, LongestWorkMs = 0;
int32_t Probes = 0;

double ThreadMilliseconds(HANDLE thread) {
  FILETIME created, ended, kernel, user;
  GetThreadTimes(thread, &created, &ended, &kernel, &user);
  auto ms = [](const FILETIME &t) {
    return double((uint64_t(t.dwHighDateTime) << 32) | t.dwLowDateTime) / 10000.0;
  };
  return ms(kernel) + ms(user);
}

double ClockMilliseconds() {
  LARGE_INTEGER now, frequency;
  QueryPerformanceCounter(&now);
  QueryPerformanceFrequency(&frequency);
  return 1000.0 * double(now.QuadPart) / double(frequency.QuadPart);
}

struct PROBE {
  double Work, Clock;
};

DWORD WINAPI PostProbes(LPVOID list) {
  while (InterlockedCompareExchange(&Probing, 1, 1) == 1) {
    auto *probe = new PROBE{ThreadMilliseconds(LoopThread), ClockMilliseconds()};
    if (!PostMessageA(static_cast<HWND>(list), ProbeMessage, 0, reinterpret_cast<LPARAM>(probe)))
      delete probe;
    Sleep(5);
  }
  return 0;
}

LRESULT CALLBACK NoteProbe(int code, WPARAM wParam, LPARAM lParam) {
  MSG *message = reinterpret_cast<MSG *>(lParam);
  if (code >= 0 && wParam == PM_REMOVE && message->message == ProbeMessage) {
    auto *probe = reinterpret_cast<PROBE *>(message->lParam);
    const double work = ThreadMilliseconds(GetCurrentThread()) - probe->Work;
    const double clock = ClockMilliseconds() - probe->Clock;
    LongestWorkMs = work > LongestWorkMs ? work : LongestWorkMs;
    LongestGapMs = clock > LongestGapMs ? clock : LongestGapMs;
    ++Probes;
    delete probe;
    message->message = WM_NULL; // nothing for the list
  }
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

app::CatalogPanel *Catalog() {
  return dynamic_cast<app::CatalogPanel *>(app::GetPanel(app::PanelCatalog));
}

// A catalog of 500 entries, each of its own settings (the presets with other counts), as the
// user's catalog of the test's settings folder.
class CatalogThumbnailTest : public RunTest {
protected:
  void SetUp() override {
    RunTest::SetUp();
    runtest::MakeHostPicture(160, 120);
    char module[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, module, MAX_PATH);
    std::string name = module;
    name = name.substr(name.find_last_of('\\') + 1);
    UserPath = Folder + "\\" + name.substr(0, name.rfind('.')) + ".spr";
    app::SprayCatalog presets, big;
    presets.Read(PresetCatalog().c_str());
    ASSERT_GT(presets.GetCount(), 0);
    for (int32_t i = 0; i < 500; ++i) {
      app::SPRAYSTYLE style = presets.GetEntry(i % presets.GetCount()).Style;
      style.Count = 1 + i / presets.GetCount();
      char entry[32];
      std::snprintf(entry, sizeof entry, "Entry %03d", static_cast<int>(i));
      big.Add(entry, style);
    }
    big.Write(UserPath.c_str());
  }
  void TearDown() override {
    DeleteFileA(UserPath.c_str());
    RunTest::TearDown();
  }
  std::string UserPath;
};

} // namespace

TEST_F(CatalogThumbnailTest, FiveHundredEntriesScrollToTheEndPaintingOnlyThoseInSight) {
  HWND list = nullptr;
  int32_t count = 0, inSightAtStart = 0, atEnd = 0;
  LRESULT lastTop = -1;
  HHOOK hook = nullptr;
  HANDLE prober = nullptr;
  std::vector<TimerScript::Step> steps = {
      Check([&] {
        list = GetDlgItem(Catalog()->GetHandle(), IDC_CATALOG_LIST);
        count = static_cast<int32_t>(SendMessageA(list, LB_GETCOUNT, 0, 0));
      }),
      // The entries in sight get their thumbnails in idle time.
      [&] { return Catalog()->GetThumbnailCount() >= 2; }, Check([&] {
        inSightAtStart = Catalog()->GetThumbnailCount();
        LongestGapMs = 0;
        LongestWorkMs = 0;
        Probes = 0;
        DuplicateHandle(GetCurrentProcess(), GetCurrentThread(), GetCurrentProcess(), &LoopThread,
                        0, FALSE, DUPLICATE_SAME_ACCESS);
        hook = SetWindowsHookExA(WH_GETMESSAGE, NoteProbe, nullptr, GetCurrentThreadId());
        InterlockedExchange(&Probing, 1);
        prober = CreateThread(nullptr, 0, PostProbes, list, 0, nullptr);
      }),
      // A page down a tick, as a held Page Down key gives it, until the list ends.
      [&] {
        const LRESULT top = SendMessageA(list, LB_GETTOPINDEX, 0, 0);
        if (top == lastTop)
          return true;
        lastTop = top;
        PostMessageA(list, WM_VSCROLL, SB_PAGEDOWN, 0);
        return false;
      },
      [&] {
        const int32_t before = Catalog()->GetThumbnailCount();
        atEnd = before;
        return before > inSightAtStart + 1; // the last entries' thumbnails
      },
      Check([&] {
        InterlockedExchange(&Probing, 0);
        WaitForSingleObject(prober, 1000);
        CloseHandle(prober);
        UnhookWindowsHookEx(hook);
        CloseHandle(LoopThread);
      }),
      Close()};
  ASSERT_EQ(0, Run(steps));
  EXPECT_EQ(count, 500);
  EXPECT_GT(lastTop, 480);
  EXPECT_LT(atEnd, 500) << "thumbnails are painted only for the entries in sight";
  std::printf("longest wait of a message while scrolling 500 entries: %.1f ms of the loop's "
              "processor time, %.1f ms on the clock (%d probes); %d thumbnails painted\n",
              LongestWorkMs, LongestGapMs, static_cast<int>(Probes), static_cast<int>(atEnd));
  // The longest wait is printed, not asserted: it is a figure of the machine and its load
  // (20-30 ms on an idle machine of this kind, 60-80 ms beside a build).
  EXPECT_GT(Probes, 100);
}

namespace {

// The turn rate with TurnInterval 1 while the button is held and the pointer moves, each phase
// after a change of the current tool's Count (so a new strip is due all the while): with the
// spray panel hidden (no strip painted) and shown. No strip is painted while the picture has
// particles, so the rates differ only by the noise. Printed for comparison.
TEST_F(PreviewRunTest, TurnRateWhileAStripIsDue) {
  HWND view = nullptr;
  POINT centre = {};
  double rates[2] = {};
  int64_t stripsDuringStroke = 0;
  int moves = 0;
  uint64_t first = 0;
  DWORD start = 0;
  int64_t stripsBefore = 0;
  const auto appView = [] { return static_cast<app::AppView *>(app::GetMainFrame()->GetView()); };
  std::vector<TimerScript::Step> steps = {Check([&] {
    app::OPTIONS fast = runtest::RunSession().Options();
    fast.TurnInterval = 1;
    runtest::RunSession().SetOptions(fast);
    view = appView()->GetHandle();
    RECT client = {};
    GetClientRect(view, &client);
    centre = {client.right / 2, client.bottom / 2};
    PostMessageA(view, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(centre.x, centre.y));
  })};
  for (int phase = 0; phase < 2; ++phase) {
    steps.push_back(Check([&, phase] {
      Spray()->Show(phase == 0 ? SW_HIDE : SW_SHOWNOACTIVATE);
      first = appView()->GetTurnCount();
      start = GetTickCount();
      stripsBefore = Spray()->GetPreviewsPainted();
      // A committed change of the current tool's spray: a new strip is due from now on.
      app::SPRAYSTYLE spray = runtest::RunSession().Spray();
      spray.Count = 20 + phase;
      runtest::RunSession().SetSpray(spray);
    }));
    steps.push_back([&, phase] {
      ++moves;
      PostMessageA(view, WM_MOUSEMOVE, MK_LBUTTON,
                   MAKELPARAM(centre.x + (moves % 2) * 7, centre.y + (moves % 3) * 5));
      return GetTickCount() - start >= 1000;
    });
    steps.push_back(Check([&, phase] {
      rates[phase] = double(appView()->GetTurnCount() - first) * 1000.0 / (GetTickCount() - start);
      if (phase == 1)
        stripsDuringStroke = Spray()->GetPreviewsPainted() - stripsBefore;
    }));
  }
  steps.push_back(Check([&] {
    PostMessageA(view, WM_LBUTTONUP, 0, MAKELPARAM(centre.x, centre.y));
    appView()->GetAppDoc().GetEngine().EraseAllParticles();
  }));
  steps.push_back(Close());
  ASSERT_EQ(0, Run(std::move(steps)));
  std::printf("turns a second with TurnInterval 1 and the pointer moving: spray panel hidden %.0f, "
              "shown %.0f, a new strip due in both (%d moves)\n",
              rates[0], rates[1], moves);
  EXPECT_EQ(stripsDuringStroke, 0) << "a strip was painted while the picture had particles";
  EXPECT_GT(rates[0], 100.0);
  EXPECT_GT(rates[1], 100.0);
}

} // namespace
