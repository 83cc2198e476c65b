// Painting with a tablet's pen: the host program and the plug-in run from the folder of the
// stand-in tablet library, which the plug-in loads as it would load a driver's, and the driver's
// pen-drag hands the stand-in the pen's positions and pressures.
#include "run_test_support.h"

#include "foundation/Image.h"

#include <array>
#include <cstdlib>
#include <string>

namespace {

using runtest::DriveTest;
using runtest::WriteText;

class PenTest : public DriveTest {
protected:
  void SetUp() override {
    DriveTest::SetUp();
    char name[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, name, MAX_PATH);
    std::string folder(name);
    folder = folder.substr(0, folder.find_last_of('\\') + 1) + "..\\pen\\";
    Host = folder + "brushmote-host.exe";
    Plugin = folder + "brushmote.dll";
    // Wine has a library of that name of its own; the one beside the program must win (the
    // host program elsewhere, with none beside it, still finds Wine's).
    HKEY key = nullptr;
    if (RegCreateKeyExA(HKEY_CURRENT_USER, OverrideKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr, &key,
                        nullptr) == ERROR_SUCCESS) {
      const char order[] = "native,builtin";
      RegSetValueExA(key, "wintab32", 0, REG_SZ, reinterpret_cast<const BYTE *>(order),
                     sizeof order);
      RegCloseKey(key);
    }
  }
  void TearDown() override {
    RegDeleteKeyValueA(HKEY_CURRENT_USER, OverrideKey, "wintab32");
    SetEnvironmentVariableA("BRUSHMOTE_STAND_IN_TABLET", nullptr);
    DriveTest::TearDown();
  }

  // The picture's pixels that the run changed, in three columns of the stroke's length below.
  std::array<int32_t, 3> ChangedThirds() const {
    std::array<int32_t, 3> thirds{};
    for (int32_t y = 0; y < Result.GetHeight(); ++y) {
      for (int32_t x = StrokeLeft; x < StrokeRight; ++x) {
        const unsigned char *a = Original.GetPixel(x, y), *b = Result.GetPixel(x, y);
        const bool changed = a[0] != b[0] || a[1] != b[1] || a[2] != b[2] || a[3] != b[3];
        thirds[(x - StrokeLeft) * 3 / (StrokeRight - StrokeLeft)] += changed;
      }
    }
    return thirds;
  }

  static constexpr const char *OverrideKey =
      "Software\\Wine\\AppDefaults\\brushmote-host.exe\\DllOverrides";
  // At 400 % the picture starts 30 by 40 view pixels in: view x 70..670 are picture x 10..160.
  static constexpr int32_t StrokeLeft = 10, StrokeRight = 160;
};

const char HidePanels[] = "command IDM_PANEL_GENERAL\ncommand IDM_PANEL_SPRAY\n"
                          "command IDM_PANEL_COLOR\ncommand IDM_PANEL_CATALOG\n";
// A horizontal stroke, its pressure rising from 0.1 to 1.0.
const std::string Rising = std::string(HidePanels) +
                           "command IDM_ZOOM_400\npen-drag 70 300 0.1 670 300 1.0 600\n"
                           "wait-quiet\nclose\n";
// A wide spray without gravity, so that the mark's width is made by the spray's Size rather
// than by the particles' own flight (with a Size of 10 any few particles a turn already cover
// their whole path), and the marks stay where they were sprayed.
const char WideSpray[] = "[App]\r\nRegistryVersion=1\r\nGravityY=0\r\n"
                         "[Paint\\Spray]\r\nSize=64\r\n";

TEST_F(PenTest, ARisingPressureStrokeGrowsAlongItsLength) {
  // A first run with the default pen settings.
  WriteText(Folder + "\\brushmote.ini", WideSpray);
  ASSERT_EQ(0u, Drive(Rising));
  const std::array<int32_t, 3> rising = ChangedThirds();
  EXPECT_GT(rising[0], 0);
  EXPECT_GE(rising[2], 2 * rising[0]) << rising[0] << " " << rising[1] << " " << rising[2];

  // Every switch off: the stroke paints evenly, as the mouse does.
  ForgetSettings();
  WriteText(Folder + "\\brushmote.ini",
            std::string(WideSpray) + "[Paint\\Pen]\r\nPressureCount=0\r\nPressureSize=0\r\n");
  ASSERT_EQ(0u, Drive(Rising));
  const std::array<int32_t, 3> flat = ChangedThirds();
  EXPECT_GT(flat[0], 0);
  EXPECT_LT(flat[2], 2 * flat[0]) << flat[0] << " " << flat[1] << " " << flat[2];
  EXPECT_GT(flat[0], rising[0]) << flat[0] << " " << rising[0];
  // The run kept the pen settings it loaded, and wrote the rest, beside the spray settings.
  const std::string ini = runtest::ReadText(Folder + "\\brushmote.ini");
  const size_t pen = ini.find("[Paint\\Pen]\r\n");
  ASSERT_NE(std::string::npos, pen) << ini;
  const std::string section = ini.substr(pen, ini.find('[', pen + 1) - pen);
  for (const char *line : {"PressureCount=0\r\n", "PressureSize=0\r\n", "CountFloor=10\r\n",
                           "PressureOpacity=0\r\n", "OpacityFloor=10\r\n"})
    EXPECT_NE(std::string::npos, section.find(line)) << line << section;
}

TEST_F(PenTest, AFailingTabletLibraryLeavesTheMousePainting) {
  const std::string mouse = std::string(HidePanels) +
                            "command IDM_ZOOM_400\ndrag 200 150 320 200 400\nwait-quiet\nclose\n";
  const std::string pen = std::string(HidePanels) +
                          "command IDM_ZOOM_400\npen-drag 200 150 0.5 320 200 0.5 400\n"
                          "wait-quiet\nclose\n";
  const struct {
    const char *fault;
    bool contextOpens; // the plug-in holds a context, so the pen's drag can be played
  } cases[] = {
      {"refuse-open", false}, {"no-info", false}, {"big-info", false},
      {"no-packet", true},    {"wild", true},
  };
  for (const auto &c : cases) {
    SetEnvironmentVariableA("BRUSHMOTE_STAND_IN_TABLET", c.fault);
    ForgetSettings();
    EXPECT_EQ(0u, Drive(mouse)) << c.fault;
    EXPECT_FALSE(runtest::SamePixels(Original, Result)) << c.fault;
    ForgetSettings();
    // Without a context the driver cannot hand the pen over: the step fails (code 7) after
    // the plug-in started as usual.
    EXPECT_EQ(c.contextOpens ? 0u : 7u, Drive(pen)) << c.fault;
    if (c.contextOpens) {
      EXPECT_FALSE(runtest::SamePixels(Original, Result)) << c.fault;
    }
  }
}

} // namespace
