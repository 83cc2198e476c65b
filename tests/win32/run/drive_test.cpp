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

} // namespace
