// Symmetry in whole runs. Driven as a person paints, from a fresh settings folder with the host
// program's driver: the mode chosen on the General Status panel, a stroke, and the host's
// picture symmetric (exactly, for the vertical mirror); the guide lines on the screen and never
// in the host's picture; undo gives the host's bytes back; the session saved through the menu
// replays byte for byte. In runs inside the test program: the panel row, the details dialog
// with its refusals, the tool-bar button and Alt+click, and the symmetry kept from one run to
// the next in either settings medium.
#include "../thread_windows.h"
#include "run_test_support.h"

#include "document/Session.h"
#include "engine/SymmetryStyle.h"
#include "foundation/Image.h"
#include "framework/win32/Panel.h"
#include "resources/ids.h"
#include "tools/picture/PictureFile.h"
#include "ui/StrokeScript.h"
#include "ui/win32/AppView.h"
#include "ui/win32/AppWiring.h"

#include <commctrl.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

namespace {

using runtest::Check;
using runtest::Close;
using runtest::Command;
using runtest::DriveTest;
using runtest::MainWindow;
using runtest::ReadText;
using runtest::RunSession;
using runtest::RunTest;
using runtest::SamePixels;
using runtest::ShownMessages;
using runtest::TimerScript;
using wintest::ThreadWindow;

// Screenshots are kept where BRUSHMOTE_SHOTS names a folder, for a person to look at.
void KeepShot(const std::string &from, const std::string &name) {
  const char *folder = std::getenv("BRUSHMOTE_SHOTS");
  if (folder != nullptr && *folder != 0)
    CopyFileA(from.c_str(), (std::string(folder) + "\\" + name).c_str(), FALSE);
}

// A white picture of the embedded picture's size, written for the host to open.
std::string WriteWhitePicture(const std::string &folder, app::Image &white) {
  white.Create(320, 240, 4);
  std::memset(white.GetWritableBits(), 255, size_t(white.GetByteSize()));
  const std::string path = folder + "\\white.png";
  std::string error;
  EXPECT_TRUE(app::WritePngFile(path, white, error)) << error;
  return path;
}

bool IsGuide(const unsigned char *p) { return p[0] == 0 && p[1] == 255 && p[2] == 255; }

// The most guide-coloured pixels in one column of the picture.
int32_t LongestGuideColumn(const app::Image &shot) {
  int32_t best = 0;
  for (int32_t x = 0; x < shot.GetWidth(); ++x) {
    int32_t count = 0;
    for (int32_t y = 0; y < shot.GetHeight(); ++y)
      count += IsGuide(shot.GetPixel(x, y)) ? 1 : 0;
    best = std::max(best, count);
  }
  return best;
}

// The column with a guide line at least 200 pixels long, or -1.
int32_t GuideColumn(const app::Image &shot) {
  for (int32_t x = 0; x < shot.GetWidth(); ++x) {
    int32_t count = 0;
    for (int32_t y = 0; y < shot.GetHeight(); ++y)
      count += IsGuide(shot.GetPixel(x, y)) ? 1 : 0;
    if (count >= 200)
      return x;
  }
  return -1;
}

// Black pixels in the columns from `left` to `right` (the outline's outer ring, and the frame
// around the picture).
int32_t BlackPixels(const app::Image &shot, int32_t left, int32_t right) {
  int32_t count = 0;
  for (int32_t y = 0; y < shot.GetHeight(); ++y)
    for (int32_t x = std::max(0, left); x <= right && x < shot.GetWidth(); ++x) {
      const unsigned char *p = shot.GetPixel(x, y);
      count += p[0] == 0 && p[1] == 0 && p[2] == 0 ? 1 : 0;
    }
  return count;
}

int32_t GuidePixels(const app::Image &picture) {
  int32_t count = 0;
  for (int32_t y = 0; y < picture.GetHeight(); ++y)
    for (int32_t x = 0; x < picture.GetWidth(); ++x)
      count += IsGuide(picture.GetPixel(x, y)) ? 1 : 0;
  return count;
}

// Pixels that differ from their image across the vertical axis through the picture's centre.
int32_t Unmirrored(const app::Image &picture) {
  const int32_t w = picture.GetWidth(), bytes = picture.GetBytesPerPixel();
  int32_t count = 0;
  for (int32_t y = 0; y < picture.GetHeight(); ++y)
    for (int32_t x = 0; x < w / 2; ++x)
      count += std::memcmp(picture.GetPixel(x, y), picture.GetPixel(w - 1 - x, y), bytes) != 0;
  return count;
}

// The panel's mode list: opened with a click, the mode's first letter (v, h, b, r, o) typed,
// Enter. The letter picks the same mode whether or not the list has opened yet.
std::string ChooseMode(char letter) {
  return std::string("sleep 500\nclick 2600 General Status\nsleep 200\nkey ") + letter +
         "\nkey enter\nsleep 300\n";
}

std::string SaveAs(const std::string &path) {
  return "wait-quiet\nkey alt+f\nkey s\nsleep 500\ntype " + path + "\nkey enter\nsleep 800\n";
}

const char Stroke[] = "command IDM_ZOOM_400\ndrag 100 100 300 220 400\nwait-quiet\n";

TEST_F(DriveTest, AVerticalMirrorChosenOnThePanelPaintsAMirroredPictureGuidedOnScreenOnly) {
  app::Image white;
  const std::string input = WriteWhitePicture(Folder, white);
  const std::string panel = Folder + "\\panel.png", view = Folder + "\\view.png",
                    saved = Folder + "\\session.txt", outline = Folder + "\\outline.png",
                    single = Folder + "\\single.png";
  ASSERT_EQ(0u,
            Drive(ChooseMode('v') + "screenshot " + panel + " General Status\n" + Stroke +
                      "command IDM_ZOOM_100\nsleep 300\nscreenshot " + view + "\n" + SaveAs(saved) +
                      "command IDM_ZOOM_200\nmove 300 250\nsleep 300\nsnapshot " + outline +
                      "\ncommand IDM_SYMMETRY\nmove 301 250\nmove 300 250\nsleep 300\n"
                      "snapshot " +
                      single + "\ncommand IDM_SYMMETRY\nclose\n",
                  "\"" + input + "\""));
  ASSERT_EQ(Result.GetSize(), white.GetSize());
  EXPECT_FALSE(SamePixels(white, Result)) << "the stroke painted nothing";
  EXPECT_EQ(0, Unmirrored(Result)) << "the host's picture is not its own mirror image";
  EXPECT_EQ(0, GuidePixels(Result)) << "guide lines went into the picture";
  app::Image shot;
  std::string error;
  ASSERT_TRUE(app::ReadPictureFile(view, shot, error)) << error;
  EXPECT_GE(LongestGuideColumn(shot), 200) << "no vertical guide line on the screen";
  // The brush outline has its mirror copy right of the guide while symmetry is on, and none
  // once the tool-bar button has turned it off.
  app::Image withCopy, without;
  ASSERT_TRUE(app::ReadPictureFile(outline, withCopy, error)) << error;
  ASSERT_TRUE(app::ReadPictureFile(single, without, error)) << error;
  const int32_t axis = GuideColumn(withCopy);
  ASSERT_GT(axis, 0) << "no guide at 200 %";
  EXPECT_EQ(-1, GuideColumn(without)) << "a guide without symmetry";
  EXPECT_GE(BlackPixels(withCopy, axis + 3, axis + 300),
            BlackPixels(without, axis + 3, axis + 300) + 20)
      << "no outline copy right of the axis";
  EXPECT_NEAR(BlackPixels(withCopy, axis - 300, axis - 3),
              BlackPixels(without, axis - 300, axis - 3), 4);
  KeepShot(outline, "symmetry-outline.png");
  KeepShot(panel, "symmetry-panel.png");
  KeepShot(view, "symmetry-vertical-view.png");

  // The session saved through the menu replays to the host's picture byte for byte.
  const std::string text = ReadText(saved);
  ASSERT_NE(std::string::npos, text.find("\nsymmetry vertical\n")) << text.substr(0, 800);
  app::StrokeScript script;
  script.Parse(text);
  app::Image replayed;
  replayed.CopyFrom(white);
  script.Run(replayed);
  EXPECT_TRUE(SamePixels(replayed, Result));

  // From fresh settings again: the same stroke undone gives the host's bytes back.
  ForgetSettings();
  WriteWhitePicture(Folder, white);
  ASSERT_EQ(0u, Drive(ChooseMode('v') + Stroke + "key ctrl+z\nclose\n", "\"" + input + "\""));
  EXPECT_TRUE(SamePixels(white, Result));
}

TEST_F(DriveTest, ARadialSymmetryFromThePanelAndItsDialogPaintsAKaleidoscope) {
  app::Image white;
  const std::string input = WriteWhitePicture(Folder, white);
  const std::string dialog = Folder + "\\dialog.png", view = Folder + "\\radial.png",
                    saved = Folder + "\\session.txt";
  ASSERT_EQ(0u, Drive(ChooseMode('r') +
                          "click 2601 General Status\nkey end\nkey backspace\nkey backspace\n"
                          "type 8\nclick 2602 General Status\nsleep 300\n"
                          "click 2603 General Status\nsleep 800\nscreenshot " +
                          dialog + " Symmetry\nclick 2 Symmetry\nsleep 300\n" +
                          "command IDM_ZOOM_200\nalt+click-view 400 330\nsleep 300\n"
                          "drag 150 120 260 200 500\ndrag 260 90 180 220 400\n"
                          "wait-quiet\ncommand IDM_ZOOM_100\nsleep 300\nscreenshot " +
                          view + "\n" + SaveAs(saved) + "close\n",
                      "\"" + input + "\""));
  EXPECT_FALSE(SamePixels(white, Result));
  EXPECT_EQ(0, GuidePixels(Result));
  KeepShot(dialog, "symmetry-dialog.png");
  KeepShot(view, "symmetry-radial-view.png");
  const std::string text = ReadText(saved);
  ASSERT_NE(std::string::npos, text.find("\nsymmetry radial 8 mirror\n")) << text.substr(0, 800);
  // Alt+click set the centre, and the recorder wrote it.
  EXPECT_NE(std::string::npos, text.find("\nsymmetry-centre ")) << text.substr(0, 800);
  app::StrokeScript script;
  script.Parse(text);
  app::Image replayed;
  replayed.CopyFrom(white);
  script.Run(replayed);
  EXPECT_TRUE(SamePixels(replayed, Result));
  // The host's picture as it came back, for a person to look at.
  std::string error;
  const char *folder = std::getenv("BRUSHMOTE_SHOTS");
  if (folder != nullptr && *folder != 0)
    app::WritePngFile(std::string(folder) + "\\symmetry-radial-picture.png", Result, error);
}

HWND GeneralWindow() { return app::GetPanel(app::PanelGeneral)->GetHandle(); }

bool ButtonPressed() {
  HWND bar = GetDlgItem(MainWindow(), IDC_TOOLBAR);
  return (SendMessageA(bar, TB_GETSTATE, IDM_SYMMETRY, 0) & TBSTATE_CHECKED) != 0;
}

std::string ItemText(HWND window, int32_t id) {
  char text[128] = {};
  GetDlgItemTextA(window, id, text, sizeof text);
  return text;
}

class SymmetryRunTest : public RunTest, public ::testing::WithParamInterface<bool> {};

TEST_P(SymmetryRunTest, ThePanelRowTheDialogAndTheButtonSetASymmetryThatSurvivesARun) {
  UseRegistry(GetParam());
  std::vector<bool> pressed;
  ASSERT_EQ(0, Run({Check([&] {
                      pressed.push_back(ButtonPressed()); // off at first
                      HWND panel = GeneralWindow();
                      EXPECT_EQ("Off", ItemText(panel, IDC_SYMMETRY_MODE));
                      SendDlgItemMessageA(panel, IDC_SYMMETRY_MODE, CB_SETCURSEL, 4, 0);
                      SendMessageA(panel, WM_COMMAND, MAKEWPARAM(IDC_SYMMETRY_MODE, CBN_SELCHANGE),
                                   reinterpret_cast<LPARAM>(GetDlgItem(panel, IDC_SYMMETRY_MODE)));
                      SetDlgItemTextA(panel, IDC_SYMMETRY_COPIES, "40"); // refused as typed
                      EXPECT_EQ(6, RunSession().Symmetry().Copies);
                      SetDlgItemTextA(panel, IDC_SYMMETRY_COPIES, "5");
                      PostMessageA(GetDlgItem(panel, IDC_SYMMETRY_DETAILS), BM_CLICK, 0, 0);
                    }),
                    [] { // the dialog refuses 17 copies with a message and stays open
                      HWND box = ThreadWindow("Symmetry");
                      if (box == nullptr)
                        return false;
                      EXPECT_EQ("5", ItemText(box, IDC_SYMMETRY_COPIES));
                      SetDlgItemTextA(box, IDC_SYMMETRY_COPIES, "17");
                      SendMessageA(GetDlgItem(box, IDC_APPLY), BM_CLICK, 0, 0);
                      EXPECT_EQ(1u, ShownMessages().size());
                      EXPECT_NE(nullptr, ThreadWindow("Symmetry"));
                      SetDlgItemTextA(box, IDC_SYMMETRY_COPIES, "7");
                      SendMessageA(GetDlgItem(box, IDC_SYMMETRY_MIRROR), BM_CLICK, 0, 0);
                      SendMessageA(GetDlgItem(box, IDC_SYMMETRY_CENTRE_SET), BM_CLICK, 0, 0);
                      SetDlgItemTextA(box, IDC_SYMMETRY_CENTRE_X, "20.5");
                      SetDlgItemTextA(box, IDC_SYMMETRY_CENTRE_Y, "11");
                      SendMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
                      return true;
                    },
                    Check([&] {
                      const app::SYMMETRYSTYLE &s = RunSession().Symmetry();
                      EXPECT_EQ(app::SymmetryRadial, s.Mode);
                      EXPECT_EQ(7, s.Copies);
                      EXPECT_TRUE(s.Mirror);
                      EXPECT_TRUE(s.CentreSet);
                      EXPECT_EQ(20.5, s.CentreX);
                      EXPECT_EQ(11, s.CentreY);
                      EXPECT_EQ("at 20.5, 11", ItemText(GeneralWindow(), IDC_SYMMETRY_CENTRE));
                      EXPECT_EQ("7", ItemText(GeneralWindow(), IDC_SYMMETRY_COPIES));
                    }),
                    Command(IDM_SYMMETRY), // off, and on again in the mode it had
                    Check([&] {
                      EXPECT_EQ(app::SymmetryOff, RunSession().Symmetry().Mode);
                      pressed.push_back(ButtonPressed());
                    }),
                    Command(IDM_SYMMETRY), Check([&] {
                      EXPECT_EQ(app::SymmetryRadial, RunSession().Symmetry().Mode);
                      pressed.push_back(ButtonPressed());
                    }),
                    Close()}));
  ASSERT_EQ(3u, pressed.size());
  EXPECT_FALSE(pressed[0]);
  EXPECT_FALSE(pressed[1]);
  EXPECT_TRUE(pressed[2]);

  ShownMessages().clear();
  ASSERT_EQ(0, Run({Check([] {
                      const app::SYMMETRYSTYLE &s = RunSession().Symmetry();
                      EXPECT_EQ(app::SymmetryRadial, s.Mode);
                      EXPECT_EQ(7, s.Copies);
                      EXPECT_TRUE(s.Mirror);
                      EXPECT_TRUE(s.CentreSet);
                      EXPECT_EQ(20.5, s.CentreX);
                      EXPECT_EQ(11, s.CentreY);
                      HWND panel = GeneralWindow();
                      EXPECT_EQ("Radial", ItemText(panel, IDC_SYMMETRY_MODE));
                      EXPECT_EQ("7", ItemText(panel, IDC_SYMMETRY_COPIES));
                      EXPECT_EQ(BST_CHECKED, IsDlgButtonChecked(panel, IDC_SYMMETRY_MIRROR));
                      EXPECT_TRUE(ButtonPressed());
                    }),
                    // Alt+click on the picture moves the centre there.
                    [] {
                      const POINT at = runtest::PointerOver(10, 30);
                      BYTE keys[256] = {};
                      GetKeyboardState(keys);
                      keys[VK_MENU] = 0x80;
                      SetKeyboardState(keys);
                      SendMessageA(runtest::View().GetHandle(), WM_LBUTTONDOWN, MK_LBUTTON,
                                   MAKELPARAM(at.x, at.y));
                      SendMessageA(runtest::View().GetHandle(), WM_LBUTTONUP, 0,
                                   MAKELPARAM(at.x, at.y));
                      keys[VK_MENU] = 0;
                      SetKeyboardState(keys);
                      return true;
                    },
                    Check([] {
                      const app::SYMMETRYSTYLE &s = RunSession().Symmetry();
                      EXPECT_TRUE(s.CentreSet);
                      EXPECT_NEAR(10.5, s.CentreX, 0.5);
                      EXPECT_NEAR(30.5, s.CentreY, 0.5);
                      EXPECT_EQ(app::SymmetryRadial, s.Mode);
                    }),
                    Close()}));
  EXPECT_TRUE(ShownMessages().empty());
}

INSTANTIATE_TEST_SUITE_P(Media, SymmetryRunTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                           return info.param ? "Registry" : "File";
                         });

} // namespace
