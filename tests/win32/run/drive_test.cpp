// The plug-in as a person uses it: the host program loads the real library and its driver
// plays mouse, keys and commands into the real windows; the picture the host writes tells what
// happened.
#include "run_test_support.h"

#include "foundation/Image.h"
#include "tools/picture/PictureFile.h"

#include <cstring>
#include <fstream>
#include <sstream>

namespace {

using runtest::DriveTest;
using runtest::ReadText;
using runtest::SamePixels;
using runtest::WriteText;

// At 400 % the embedded picture (320 x 240) is larger than the view, so every point of the view
// is over the picture. The four floating panels are hidden first, so that these runs also show
// that the panel commands reach the main window from the driver.
const char HidePanels[] = "command IDM_PANEL_GENERAL\ncommand IDM_PANEL_SPRAY\n"
                          "command IDM_PANEL_COLOR\ncommand IDM_PANEL_CATALOG\n";
const std::string Stroke =
    std::string(HidePanels) + "command IDM_ZOOM_400\ndrag 200 150 320 200 400\n";

TEST_F(DriveTest, AStrokeChangesThePictureAndItsUndoGivesBackTheHostsBytes) {
  ASSERT_EQ(0u, Drive(std::string(Stroke) + "wait-quiet\nclose\n"));
  EXPECT_FALSE(SamePixels(Original, Result));
  // Each run starts from the default settings, so that the stroke's first commands hide the
  // panels rather than showing them again.
  ForgetSettings();
  ASSERT_EQ(0u, Drive(std::string(Stroke) + "wait-quiet\nkey ctrl+z\nclose\n"));
  EXPECT_TRUE(SamePixels(Original, Result));
  // Undo, redo, Clear and two undos: the stroke comes back, then the host's picture.
  ForgetSettings();
  ASSERT_EQ(0u, Drive(std::string(Stroke) + "wait-quiet\ncommand IDM_UNDO\ncommand IDM_REDO\n"
                                            "command IDM_CLEAR\nwait-quiet\ncommand IDM_UNDO\n"
                                            "command IDM_UNDO\nclose\n"));
  EXPECT_TRUE(SamePixels(Original, Result));
}

TEST_F(DriveTest, NothingMovesWhilePausedAndTheParticlesGoOnAfterwards) {
  const std::string a = Folder + "\\a.png", b = Folder + "\\b.png", c = Folder + "\\c.png";
  ASSERT_EQ(0u, Drive(std::string(HidePanels) +
                      "command IDM_ZOOM_400\ndown 200 150\nmove 260 180\nsleep 200\ncommand "
                      "IDM_PAUSE\nsleep 300\n"
                      "screenshot " +
                      a + "\nsleep 500\nscreenshot " + b +
                      "\ncommand IDM_PAUSE\nsleep 500\nscreenshot " + c +
                      "\nup 260 180\nwait-quiet\nclose\n"));
  const std::string first = ReadText(a), second = ReadText(b), third = ReadText(c);
  ASSERT_FALSE(first.empty());
  EXPECT_TRUE(first == second) << "the window changed while paused";
  EXPECT_TRUE(second != third) << "nothing moved after the pause";
}

// Settings written at the end of one run are read by the next one: the next run, closed at
// once, writes back what it loaded.
TEST_F(DriveTest, SettingsOfOneRunAreReadByTheNext) {
  const std::string ini = Folder + "\\brushmote.ini";
  ASSERT_EQ(0u, Drive("command IDM_TOOLBAR\ncommand IDM_MAT_BLACK\nclose\n"));
  ASSERT_EQ(0u, Drive("close\n"));
  const std::string text = ReadText(ini);
  EXPECT_NE(std::string::npos, text.find("ShowToolBar=0")) << text;
  EXPECT_NE(std::string::npos, text.find("ViewMat=1")) << text;
  EXPECT_NE(std::string::npos, text.find("ShowStatusBar=1")) << text;
}

// A big picture as common writers store it: a 32-bit BMP with a version-5 header whose colour
// masks follow the header again. Its top third is half transparent in steps, 0 included.
void WriteBigBitmap(const std::string &path, int32_t width, int32_t height, app::Image &pixels) {
  pixels.Create(width, height, 4);
  std::string file = "BM";
  auto put = [&file](uint32_t v, int n) {
    for (int i = 0; i < n; ++i)
      file.push_back(static_cast<char>(i < 4 ? v >> (8 * i) : 0));
  };
  const uint32_t masks[4] = {0x00FF0000, 0x0000FF00, 0x000000FF, 0xFF000000};
  const uint32_t offset = 14 + 124 + 12, bytes = uint32_t(width) * uint32_t(height) * 4;
  put(offset + bytes, 4);
  put(0, 4);
  put(offset, 4);
  put(124, 4);
  put(uint32_t(width), 4);
  put(uint32_t(-height), 4); // top-down
  put(1, 2);
  put(32, 2);
  put(3, 4); // bit-field masks
  put(bytes, 4);
  put(0, 16);
  for (uint32_t mask : masks)
    put(mask, 4);
  file += "BGRs";
  put(0, 36 + 12 + 16);
  for (int i = 0; i < 3; ++i)
    put(masks[i], 4); // the colour masks again, after the header
  for (int32_t y = 0; y < height; ++y) {
    unsigned char *row = pixels.GetWritableRow(y);
    for (int32_t x = 0; x < width; ++x, row += 4) {
      row[0] = static_cast<unsigned char>(x * 255 / width);
      row[1] = static_cast<unsigned char>(y * 255 / height);
      row[2] = static_cast<unsigned char>(x ^ y);
      row[3] = static_cast<unsigned char>(y < height / 3 ? (x + y) & 255 : 255);
      put(uint32_t(row[3]) << 24 | uint32_t(row[0]) << 16 | uint32_t(row[1]) << 8 | row[2], 4);
    }
  }
  WriteText(path, file);
}

// A whole run on a picture bigger than the view, from a fresh settings folder: a stroke, undo
// and redo, the picture at 25 % and at 400 %, and an undo hand back the host's bytes exactly;
// without the undo the stroke goes back to the host, and nothing else changes.
TEST_F(DriveTest, ABigPictureRunsWholeAndItsFirstStrokeUndoesExactly) {
  const std::string input = Folder + "\\big.bmp";
  app::Image big;
  WriteBigBitmap(input, 2400, 1800, big);
  const std::string stroke = std::string(HidePanels) + "drag 150 150 500 320 600\nwait-quiet\n";
  ASSERT_EQ(0u, Drive(stroke + "command IDM_UNDO\ncommand IDM_REDO\ncommand IDM_ZOOM_25\n"
                               "sleep 300\ncommand IDM_ZOOM_400\nsleep 300\ncommand IDM_UNDO\n"
                               "close\n",
                      "\"" + input + "\""));
  EXPECT_TRUE(SamePixels(big, Result));

  ForgetSettings(); // which empties the folder
  WriteBigBitmap(input, 2400, 1800, big);
  ASSERT_EQ(0u, Drive(stroke + "close\n", "\"" + input + "\""));
  ASSERT_EQ(Result.GetSize(), big.GetSize());
  EXPECT_FALSE(SamePixels(big, Result));
  // The view shows the picture's top left corner at 100 %: below it, nothing moved.
  for (int32_t y = 900; y < 1800; ++y)
    ASSERT_EQ(0, std::memcmp(big.GetRow(y), Result.GetRow(y), 2400 * 4)) << "row " << y;
}

} // namespace
