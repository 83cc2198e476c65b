// The keys painters know, pressed through the host program's driver as a person presses them,
// each case from a fresh settings folder, so with everything shown as a first run shows it. The
// settings the run writes at its end, the picture the host gets back and screenshots tell what
// the keys did.
#include "run_test_support.h"

#include "foundation/Image.h"
#include "tools/picture/PictureFile.h"

#include <cstring>
#include <functional>
#include <string>
#include <vector>

namespace {

using runtest::DriveTest;
using runtest::ReadText;
using runtest::SamePixels;

// A value of the settings file, by section and name; "" when absent.
std::string IniValue(const std::string &text, const std::string &section, const std::string &name) {
  size_t at = text.find("[" + section + "]");
  if (at == std::string::npos)
    return "";
  const size_t end = text.find("\n[", at);
  at = text.find("\n" + name + "=", at);
  if (at == std::string::npos || at > end)
    return "";
  at += name.size() + 2;
  return text.substr(at, text.find_first_of("\r\n", at) - at);
}

// Fewer pixels of the desktop than the four panels of a first run cover.
const int64_t PanelPixels = 100000;

const char *const PanelSections[] = {"Panel\\General", "Panel\\Spray", "Panel\\Color",
                                     "Panel\\Catalog"};

// Screen pixels that are not the bare black desktop.
int64_t CoveredPixels(const std::string &file) {
  app::Image shot;
  std::string error;
  if (!app::ReadPictureFile(file, shot, error)) {
    ADD_FAILURE() << error;
    return 0;
  }
  int64_t covered = 0;
  for (int32_t y = 0; y < shot.GetHeight(); ++y)
    for (int32_t x = 0; x < shot.GetWidth(); ++x) {
      const unsigned char *pixel = shot.GetPixel(x, y);
      covered += (pixel[0] | pixel[1] | pixel[2]) != 0 ? 1 : 0;
    }
  return covered;
}

// Whether a screenshot shows the colour anywhere.
bool Shows(const std::string &file, const unsigned char *rgb) {
  app::Image shot;
  std::string error;
  if (!app::ReadPictureFile(file, shot, error)) {
    ADD_FAILURE() << error;
    return false;
  }
  for (int32_t y = 0; y < shot.GetHeight(); ++y)
    for (int32_t x = 0; x < shot.GetWidth(); ++x)
      if (std::memcmp(shot.GetPixel(x, y), rgb, 3) == 0)
        return true;
  return false;
}

// A 2400 x 1800 picture, grey, with a block of its own colour at each corner. (The test
// programs' desktop is 1024 x 768: a 4000 x 3000 picture and its margins need 1060 x 830
// pixels at the zoom table's smallest step, which only a larger screen has.)
const int32_t Big[2] = {2400, 1800};
const unsigned char Corners[4][4] = {
    {250, 10, 10, 255}, {10, 250, 10, 255}, {10, 10, 250, 255}, {250, 250, 10, 255}};

void WriteCornerPicture(const std::string &path) {
  app::Image picture;
  picture.Create(Big[0], Big[1], 4);
  const int32_t right = Big[0] - 60, bottom = Big[1] - 60;
  for (int32_t y = 0; y < Big[1]; ++y) {
    unsigned char *row = picture.GetWritableRow(y);
    for (int32_t x = 0; x < Big[0]; ++x, row += 4) {
      const int32_t corner = x < 60 && y < 60            ? 0
                             : x >= right && y < 60      ? 1
                             : x < 60 && y >= bottom     ? 2
                             : x >= right && y >= bottom ? 3
                                                         : -1;
      const unsigned char grey[4] = {128, 128, 128, 255};
      std::memcpy(row, corner < 0 ? grey : Corners[corner], 4);
    }
  }
  std::string error;
  ASSERT_TRUE(app::WritePngFile(path, picture, error)) << error;
}

class KeysDriveTest : public DriveTest {
public:
  // A file of the test's folder, the settings the run wrote, and whether it painted.
  std::string File(const char *name) const { return Folder + "\\" + name; }
  std::string Settings() const { return ReadText(Folder + "\\brushmote.ini"); }
  bool Painted() const { return !SamePixels(Original, Result); }
  using DriveTest::Drive;
  // Pixels of the 13 x 13 square around (x, y) that the run changed.
  int32_t ChangedAround(int32_t x, int32_t y) const {
    int32_t changed = 0;
    for (int32_t j = y - 6; j <= y + 6; ++j)
      for (int32_t i = x - 6; i <= x + 6; ++i)
        changed += std::memcmp(Original.GetPixel(i, j), Result.GetPixel(i, j), 4) != 0 ? 1 : 0;
    return changed;
  }
};

TEST_F(KeysDriveTest, EachKeyFromAFreshSettingsFolder) {
  const std::string big = File("corners.png");
  const struct {
    const char *Name;
    std::string Script;
    std::string Input;
    std::function<void(KeysDriveTest &)> Expect;
  } cases[] = {
      {"E chooses Erase", "key e\n", "",
       [](KeysDriveTest &t) { EXPECT_EQ("Erase", IniValue(t.Settings(), "App", "Tool")); }},
      {"R chooses Blur", "key r\n", "",
       [](KeysDriveTest &t) { EXPECT_EQ("Blur", IniValue(t.Settings(), "App", "Tool")); }},
      {"B chooses Paint again", "key e\nkey b\n", "",
       [](KeysDriveTest &t) { EXPECT_EQ("Paint", IniValue(t.Settings(), "App", "Tool")); }},
      {"X swaps red and black", "key x\n", "",
       [](KeysDriveTest &t) {
         const std::string text = t.Settings();
         EXPECT_EQ("0", IniValue(text, "Paint\\Color", "Color0_0"));
         EXPECT_EQ("255", IniValue(text, "Paint\\Color", "Color1_0"));
       }},
      {"] five times", "key ]\nkey ]\nkey ]\nkey ]\nkey ]\n", "",
       [](KeysDriveTest &t) { EXPECT_EQ("15", IniValue(t.Settings(), "Paint\\Spray", "Size")); }},
      {"[ once", "key [\n", "",
       [](KeysDriveTest &t) { EXPECT_EQ("9", IniValue(t.Settings(), "Paint\\Spray", "Size")); }},
      // Escape first gives the keyboard to the main window, should a panel have it (in a panel
      // Tab moves between its controls).
      {"Tab puts every panel away and the next Tab brings them back",
       "key escape\nkey tab\nsleep 300\nscreenshot-desktop " + File("away.png") +
           "\nkey tab\nsleep 300\nscreenshot-desktop " + File("back.png") + "\n",
       "",
       [](KeysDriveTest &t) {
         // The four panels cover some 130,000 pixels of the desktop beside the main window.
         EXPECT_GT(CoveredPixels(t.File("back.png")) - CoveredPixels(t.File("away.png")),
                   PanelPixels);
       }},
      {"A run that ends with the panels put away shows them at the next start",
       "key escape\nkey tab\n", "",
       [](KeysDriveTest &t) {
         for (const char *section : PanelSections)
           EXPECT_EQ("1", IniValue(t.Settings(), section, "Show")) << section;
         ASSERT_EQ(0u, t.Drive("sleep 300\nscreenshot-desktop " + t.File("next.png") +
                               "\nkey escape\nkey tab\nsleep 300\nscreenshot-desktop " +
                               t.File("next-away.png") + "\nkey tab\nclose\n"));
         EXPECT_GT(CoveredPixels(t.File("next.png")) - CoveredPixels(t.File("next-away.png")),
                   PanelPixels);
       }},
      {"Ctrl+0 shows a 2400 x 1800 picture whole",
       "wait-window\nsleep 500\nkey ctrl+0\nsleep 500\nscreenshot " + File("fit.png") + "\n", big,
       [](KeysDriveTest &t) {
         for (const unsigned char *corner : Corners)
           EXPECT_TRUE(Shows(t.File("fit.png"), corner))
               << int(corner[0]) << "," << int(corner[1]) << "," << int(corner[2]);
       }},
      {"Ctrl+Shift+Z redoes what Ctrl+Z undid",
       "command IDM_ZOOM_400\ndrag 200 150 320 200 400\nwait-quiet\nkey ctrl+z\nkey "
       "ctrl+shift+z\n",
       "", [](KeysDriveTest &t) { EXPECT_TRUE(t.Painted()); }},
      // At 400 % view (x, y) is picture ((x - 30) / 4, (y - 40) / 4): the stroke ends near
      // (12, 7) and the click is at (217, 145), so the line's middle is near (115, 76), far
      // from both.
      {"A plain click there leaves the middle alone",
       "command IDM_ZOOM_400\ndrag 60 60 80 70 200\nwait-quiet\nclick-view 900 620\n"
       "wait-quiet\n",
       "", [](KeysDriveTest &t) { EXPECT_EQ(0, t.ChangedAround(115, 76)); }},
      {"Shift+click paints a line from where the stroke ended",
       "command IDM_ZOOM_400\ndrag 60 60 80 70 200\nwait-quiet\nshift+click-view 900 620\n"
       "wait-quiet\n",
       "", [](KeysDriveTest &t) { EXPECT_GT(t.ChangedAround(115, 76), 20); }},
      // The name dialog of the catalog and the Size limit dialog take the typing; the painting's
      // keys do not see it.
      {"Bright Red typed into dialogs changes nothing",
       "click 1600 Spray Catalog\ntype Bright Red\nkey enter\nsleep 300\nclick 1429 Spray\n"
       "type Bright Red\nkey escape\nsleep 300\nscreenshot-desktop " +
           File("typed.png") + "\n",
       "",
       [](KeysDriveTest &t) {
         const std::string text = t.Settings();
         EXPECT_EQ("Paint", IniValue(text, "App", "Tool"));
         EXPECT_EQ("10", IniValue(text, "Paint\\Spray", "Size"));
         EXPECT_EQ("255", IniValue(text, "Paint\\Color", "Color0_0"));
         EXPECT_EQ("0", IniValue(text, "Paint\\Color", "Color1_0"));
         for (const char *section : PanelSections)
           EXPECT_EQ("1", IniValue(text, section, "Show")) << section;
         EXPECT_NE(std::string::npos, ReadText(t.File("brushmote.spr")).find("Bright Red"))
             << "the name dialog did not get the name";
       }},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    ForgetSettings();
    if (!c.Input.empty())
      WriteCornerPicture(c.Input);
    ASSERT_EQ(0u, Drive(c.Script + "close\n", c.Input.empty() ? "" : "\"" + c.Input + "\""));
    c.Expect(*this);
  }
}

} // namespace
