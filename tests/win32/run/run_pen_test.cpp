// The pen in whole runs of the plug-in inside the test program: pen pointer messages read
// through a stand-in for the system's pen-information function scale the stroke, and the Pen
// dialog's settings outlive a run in either settings medium.
#include "../thread_windows.h"
#include "run_test_support.h"

#include "document/AppDoc.h"
#include "document/Session.h"
#include "foundation/Image.h"
#include "framework/win32/Panel.h"
#include "resources/ids.h"
#include "services/Options.h"
#include "ui/win32/AppFrame.h"
#include "ui/win32/AppView.h"
#include "ui/win32/AppWiring.h"
#include "ui/win32/TabletPen.h"

namespace {

using runtest::Check;
using runtest::Close;
using runtest::PictureBytes;
using runtest::RunTest;
using runtest::TimerScript;
using runtest::View;
using Bytes = std::vector<unsigned char>;

// The pressure the stand-in reports for pointer 7, 0..1024.
UINT32 PenPressure = 1024;

BOOL WINAPI StandInPenInfo(UINT32 pointer, POINTER_PEN_INFO *info) {
  if (pointer != 7)
    return FALSE;
  *info = POINTER_PEN_INFO{};
  info->pointerInfo.pointerType = PT_PEN;
  info->pointerInfo.pointerId = pointer;
  info->pointerInfo.pointerFlags = POINTER_FLAG_INRANGE | POINTER_FLAG_INCONTACT;
  info->penMask = PEN_MASK_PRESSURE;
  info->pressure = PenPressure;
  return TRUE;
}

// The pen's pointer message, then the mouse message the system makes of it.
TimerScript::Step Pen(UINT message, int x, int y) {
  return [message, x, y] {
    const POINT point = runtest::PointerOver(x, y);
    const UINT pointer = message == WM_LBUTTONDOWN ? WM_POINTERDOWN
                         : message == WM_LBUTTONUP ? WM_POINTERUP
                                                   : WM_POINTERUPDATE;
    PostMessageA(View().GetHandle(), pointer, MAKEWPARAM(7, POINTER_FLAG_INCONTACT),
                 MAKELPARAM(point.x, point.y));
    PostMessageA(View().GetHandle(), message, message == WM_LBUTTONUP ? 0 : MK_LBUTTON,
                 MAKELPARAM(point.x, point.y));
    return true;
  };
}

class PointerPenTest : public RunTest {
protected:
  void SetUp() override {
    RunTest::SetUp();
    runtest::MakeHostPicture(160, 120);
    app::TabletPen::SetPenInfoFunction(StandInPenInfo);
  }
  void TearDown() override {
    app::TabletPen::SetPenInfoFunction(nullptr);
    RunTest::TearDown();
  }

  // The bytes a stroke with the pen at the pressure changed.
  size_t Stroke(UINT32 pressure) {
    PenPressure = pressure;
    Bytes before, after;
    ForgetSettings();
    EXPECT_EQ(0, Run({Check([] {
                        app::OPTIONS fast = runtest::RunSession().Options();
                        fast.TurnInterval = 1;
                        runtest::RunSession().SetOptions(fast);
                      }),
                      Check([&] { before = PictureBytes(); }),
                      // Both strokes from one seed with the same turns after each point, so that
                      // only the pressure differs.
                      runtest::Ready(1), Pen(WM_LBUTTONDOWN, 20, 60), runtest::Turns(1),
                      Pen(WM_MOUSEMOVE, 50, 60), runtest::Turns(1), Pen(WM_MOUSEMOVE, 80, 60),
                      runtest::Turns(1), Pen(WM_MOUSEMOVE, 110, 60), runtest::Turns(1),
                      Pen(WM_MOUSEMOVE, 140, 60), runtest::Turns(1), Pen(WM_LBUTTONUP, 140, 60),
                      runtest::WaitQuiet(), Check([&] { after = PictureBytes(); }), Close()}));
    size_t changed = 0;
    for (size_t i = 0; i < before.size() && i < after.size(); ++i)
      changed += before[i] != after[i];
    return changed;
  }
};

TEST_F(PointerPenTest, APensPressureFromPointerMessagesScalesTheStroke) {
  const size_t full = Stroke(1024), light = Stroke(0);
  EXPECT_GT(light, 0u);
  EXPECT_LT(light * 2, full) << light << " " << full;
  double last = 1;
  EXPECT_TRUE(app::TabletPen::LastPressed(last));
  EXPECT_EQ(0.0, last);
}

// The Pen dialog's settings, set in one run, are the next run's, in either settings medium.
class PenSettingsRunTest : public RunTest, public ::testing::WithParamInterface<bool> {};

TEST_P(PenSettingsRunTest, PenSettingsSurviveARun) {
  UseRegistry(GetParam());
  ASSERT_EQ(0, Run({Check([] {
                      HWND spray = app::GetPanel(app::PanelSpray)->GetHandle();
                      PostMessageA(GetDlgItem(spray, IDC_SPRAY_PEN), BM_CLICK, 0, 0);
                    }),
                    [] {
                      HWND box = wintest::ThreadWindow("Pen");
                      if (box == nullptr)
                        return false;
                      SendMessageA(GetDlgItem(box, IDC_PEN_USE_OPACITY), BM_CLICK, 0, 0);
                      SetDlgItemTextA(box, IDC_PEN_OPACITY_FLOOR, "40");
                      SetDlgItemTextA(box, IDC_PEN_COUNT_FLOOR, "25");
                      SendMessageA(GetDlgItem(box, IDC_PEN_USE_SIZE), BM_CLICK, 0, 0);
                      SendMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0);
                      return true;
                    },
                    Close()}));
  app::PENSTYLE loaded{};
  ASSERT_EQ(
      0, Run({Check([&] { loaded = runtest::RunSession().Pen(app::ToolIndexPaint); }), Close()}));
  EXPECT_TRUE(loaded.UseCount);
  EXPECT_EQ(25, loaded.CountFloor);
  EXPECT_FALSE(loaded.UseSize);
  EXPECT_TRUE(loaded.UseOpacity);
  EXPECT_EQ(40, loaded.OpacityFloor);
  UseRegistry(false);
}

INSTANTIATE_TEST_SUITE_P(Media, PenSettingsRunTest, ::testing::Values(false, true),
                         [](const ::testing::TestParamInfo<bool> &info) {
                           return std::string(info.param ? "Registry" : "File");
                         });

} // namespace
