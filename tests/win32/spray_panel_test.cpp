// The spray panel and the dialogs it opens, in real windows: sliders, the dial and the buttons
// driven with mouse messages and clicks, the modal dialogs played from a timer of this thread.
#include "framework_test_support.h"
#include "thread_windows.h"

#include "document/Session.h"
#include "framework/win32/Modal.h"
#include "resources/ids.h"
#include "ui/win32/AngleControl.h"
#include "ui/win32/AppWiring.h"
#include "ui/win32/Messages.h"
#include "ui/win32/SprayPanel.h"
#include "ui/win32/VolumeControl.h"

#include <commctrl.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <utility>
#include <vector>

namespace {

using fwtest::FrameworkTest;
using fwtest::Pump;
using fwtest::ShownMessages;

// Used only to turn the dial's angle into degrees for comparison: velocity (3, -4) is expected at
// 53.13 degrees, the angle whose tangent is 4/3.
const double Pi = 3.14159265358979323846;

// Packs a client point as mouse messages carry it, x in the low word and y in the high word.
LPARAM At(int x, int y) { return MAKELPARAM(static_cast<WORD>(x), static_cast<WORD>(y)); }

// GetClientRect's left and top are always 0, so right and bottom are the width and height.
SIZE ClientSize(HWND window) {
  RECT rect;
  GetClientRect(window, &rect);
  return SIZE{rect.right, rect.bottom};
}

// A press at x (the middle row), released there.
void PressAt(HWND control, int x) {
  // The messages are posted, not sent, so nothing happens until the queue is pumped by Pump or by
  // a running modal loop.
  const int y = ClientSize(control).cy / 2;
  PostMessageA(control, WM_LBUTTONDOWN, MK_LBUTTON, At(x, y));
  PostMessageA(control, WM_MOUSEMOVE, MK_LBUTTON, At(x, y));
  PostMessageA(control, WM_LBUTTONUP, 0, At(x, y));
}

using wintest::ThreadWindow;

// Plays steps against the dialog with the title while a modal loop runs, one per timer tick;
// a step waits while the dialog is not there. Ends the dialog after 10 s.
class ModalPlay : public wintest::ModalScript {
public:
  using Step = std::function<void(HWND)>;
  // Each step is wrapped by OnDialog before the base class sees it, so the base only receives
  // steps that report whether the dialog was found.
  ModalPlay(const std::string &title, std::vector<Step> steps)
      : ModalScript(OnDialog(title, std::move(steps)), title) {}

private:
  // Each step becomes a check-then-act step: false while no window of this thread has the title,
  // so the step is tried again on a later tick; true once it has run on the dialog.
  static std::vector<ModalScript::Step> OnDialog(const std::string &title,
                                                 std::vector<Step> steps) {
    std::vector<ModalScript::Step> played;
    for (Step &step : steps) {
      // Title and step are copied into the lambda because the arguments are gone by the time the
      // timer plays it.
      played.push_back([title, step] {
        HWND box = ThreadWindow(title.c_str());
        if (box == nullptr) {
          return false;
        }
        step(box);
        return true;
      });
    }
    return played;
  }
};

// Session lives in the fixture and is handed to every panel the tests build; panel is only a raw
// pointer registered with SetPanel, and the tests replace it by first setting the slot to null.
class SprayPanelTest : public FrameworkTest {
protected:
  void SetUp() override {
    FrameworkTest::SetUp();
    panel = new app::SprayPanel(Session);
    SetPanel(app::PanelSpray, panel);
  }
  // Puts the default style into the records of tools 0, 1 and 2, so a case never starts from a
  // record an earlier case changed.
  void ResetStyles() {
    for (int32_t tool = 0; tool < 3; ++tool) {
      Session.SetSpray(app::DefaultSprayStyle(), tool);
    }
  }
  // Settings are read from an in-memory store in loading mode before the window exists; the five
  // pumps let the freshly created controls handle their first messages.
  void Create(std::map<std::string, std::string> values = {}) {
    panel->LoadSettings(*fwtest::MakeStore(values, true));
    panel->CreatePanel(nullptr);
    Pump(5);
  }
  // Reaches the C++ object behind a slider's window, so its value, bounds and display mode can be
  // read directly.
  app::VolumeControl &Slider(int32_t id) {
    return *dynamic_cast<app::VolumeControl *>(app::GetWindowObject(panel->GetItem(id)));
  }
  app::AngleControl &Dial() {
    return *dynamic_cast<app::AngleControl *>(
        app::GetWindowObject(panel->GetItem(IDC_SPRAY_VELOCITY_ANGLE)));
  }
  app::Session Session;
  app::SprayPanel *panel = nullptr;
};

// The expected default value, bounds and display mode of every slider, checked row by row against
// the live controls.
TEST_F(SprayPanelTest, ShowsTheSliderTableWithItsRangesAndDisplays) {
  Create();
  struct Row {
    int32_t Id;
    double Value, Lower, Upper;
    int32_t Display;
  } rows[] = {
      {IDC_SPRAY_REPULSION, 2.5, 0, 5, app::DisplayPlain},
      {IDC_SPRAY_GRAVITY, 2.0, 0, 5, app::DisplayPlain},
      {IDC_SPRAY_BRAKE, 0.05, 0, 1, app::DisplayPercent},
      {IDC_SPRAY_VISCOSITY, 0.65, 0, 1, app::DisplayPercent},
      {IDC_SPRAY_VELOCITY, 0, 0, 5, app::DisplayPlain},
      {IDC_SPRAY_LIMITED_SPEED, 1.0, 0, 10, app::DisplayPlain},
      {IDC_SPRAY_COUNT, 20, 1, 50, app::DisplayByOwner},
      {IDC_SPRAY_SIZE, 10, 1, 64, app::DisplayPixels},
      {IDC_SPRAY_LIFE, 20, 1, 200, app::DisplayWhole},
      {IDC_SPRAY_THROWING, 0.01, 0, 1, app::DisplayPlain},
  };
  // Each row is looked up by control id, and the id is printed with any mismatch.
  for (const Row &row : rows) {
    app::VolumeControl &slider = Slider(row.Id);
    EXPECT_EQ(row.Value, slider.GetValue()) << row.Id;
    EXPECT_EQ(row.Lower, slider.GetLower()) << row.Id;
    EXPECT_EQ(row.Upper, slider.GetUpper()) << row.Id;
    EXPECT_EQ(row.Display, slider.GetDisplayMode()) << row.Id;
  }
  // The speed slider waits for its switch; spin and split are off.
  EXPECT_FALSE(IsWindowEnabled(panel->GetItem(IDC_SPRAY_LIMITED_SPEED)));
  // A freshly created panel shows both the spin and split buttons unchecked.
  EXPECT_EQ(BST_UNCHECKED, panel->IsButtonChecked(IDC_SPRAY_SPIN));
  EXPECT_EQ(BST_UNCHECKED, panel->IsButtonChecked(IDC_SPRAY_SPLIT));

  // Tips by control id; sliders, the split button and the viscosity details have none.
  struct Tip {
    int32_t Id;
    const char *Text;
  } tips[] = {{IDC_SPRAY_VELOCITY_ANGLE, "The Angle of the Velocity"},
              {IDC_SPRAY_USE_LIMITED_SPEED, "Use Limited Speed"},
              {IDC_SPRAY_SPIN, "Spin"},
              {IDC_COUNT_DETAILS, "Number of Particles Details"},
              {IDC_SIZE_DETAILS, "Size Details"},
              {IDC_SPRAY_SPLIT, ""},
              {IDC_VISCOSITY_DETAILS, ""},
              {IDC_SPRAY_COUNT, ""}};
  // Each tip is requested as the tooltip control would ask for it: TTF_IDISHWND means idFrom
  // carries the control's window handle, and the panel answers by filling szText.
  for (const Tip &tip : tips) {
    // Zero-filled, so a control the panel gives no tip leaves szText empty, which is what the ""
    // rows expect.
    NMTTDISPINFOA request = {};
    request.hdr.code = TTN_GETDISPINFOA;
    request.hdr.idFrom = reinterpret_cast<UINT_PTR>(panel->GetItem(tip.Id));
    request.uFlags = TTF_IDISHWND;
    panel->Send(WM_NOTIFY, 0, reinterpret_cast<LPARAM>(&request));
    EXPECT_STREQ(tip.Text, request.szText) << tip.Id;
  }
  // These four buttons must carry a bitmap; BM_GETIMAGE returns 0 when a button has none.
  for (int32_t id :
       {IDC_REPULSION_DETAILS, IDC_THROWING_DETAILS, IDC_SPRAY_SPIN, IDC_SPRAY_SPLIT}) {
    EXPECT_NE(0, panel->SendItemMessage(id, BM_GETIMAGE, IMAGE_BITMAP, 0)) << id;
  }
}

TEST_F(SprayPanelTest, EachCommitStoresIntoTheCurrentToolsRecordAtOnce) {
  // Velocity (3, -4) has length 5, so the velocity slider must show 5 and the dial must show the
  // direction alone.
  app::SPRAYSTYLE style = Session.Spray();
  style.Velocity = {3, -4};
  Session.SetSpray(style);
  Create();
  EXPECT_DOUBLE_EQ(5.0, Slider(IDC_SPRAY_VELOCITY).GetValue());
  EXPECT_NEAR(53.13, Dial().GetAngle() * 180 / Pi, 0.01);

  // Dragging the count slider: nothing is stored until the release, then the whole number.
  HWND count = panel->GetItem(IDC_SPRAY_COUNT);
  // The press goes to the middle of the slider's width, 3 pixels below its top edge.
  const int width = ClientSize(count).cx;
  PostMessageA(count, WM_LBUTTONDOWN, MK_LBUTTON, At(width / 2, 3));
  Pump(10);
  // While the button is held, the record still holds the default count of 20.
  EXPECT_EQ(20, Session.Spray().Count);
  PostMessageA(count, WM_LBUTTONUP, 0, At(width / 2, 3));
  Pump(20);
  // The range is 1 to 50, so the span is 49; for a width of 200 this is 1 + 49 * 100 / 200 = 25.5,
  // and 25 is stored.
  const double dragged = 1 + 49.0 * (width / 2) / width;
  EXPECT_EQ(static_cast<int32_t>(dragged), Session.Spray().Count);
  // Only the current tool's record changes; tool 1 keeps its 20.
  EXPECT_EQ(20, Session.Spray(1).Count); // another tool's record is left alone

  // The dial pointed up keeps the length: (0, -5).
  HWND dial = panel->GetItem(IDC_SPRAY_VELOCITY_ANGLE);
  // A click at the top middle of the dial points the direction straight up, which is negative y in
  // window coordinates.
  PostMessageA(dial, WM_LBUTTONDOWN, MK_LBUTTON, At(ClientSize(dial).cx / 2, 0));
  PostMessageA(dial, WM_LBUTTONUP, 0, At(ClientSize(dial).cx / 2, 0));
  Pump(20);
  // The direction changes but the length 5 stays, so (3, -4) becomes (0, -5).
  EXPECT_NEAR(0.0, Session.Spray().Velocity.x, 1e-9);
  EXPECT_NEAR(-5.0, Session.Spray().Velocity.y, 1e-9);

  // Ticking the speed limit stores it and enables its slider at once.
  SendMessageA(panel->GetItem(IDC_SPRAY_USE_LIMITED_SPEED), BM_CLICK, 0, 0);
  // BM_CLICK is sent synchronously; the pumps then let the panel finish any posted follow-up work.
  Pump(5);
  EXPECT_TRUE(Session.Spray().UseLimitedSpeed);
  EXPECT_TRUE(IsWindowEnabled(panel->GetItem(IDC_SPRAY_LIMITED_SPEED)));

  // A record replaced behind the panel's back shows on WM_APP + 5.
  style = Session.Spray();
  style.Size = 33;
  Session.SetSpray(style);
  // Sent synchronously, so the slider must show the new size as soon as Send returns.
  panel->Send(app::WM_APP_SPRAYREPLACED, 0, 0);
  EXPECT_EQ(33.0, Slider(IDC_SPRAY_SIZE).GetValue());
  // None of these commits shows a message box.
  EXPECT_TRUE(ShownMessages().empty());
}

// Each stored upper limit is forced into its row's bounds on load: 0.00001 rises to 0.0001, a
// count of 90000 falls to 5000, a nan life becomes 200, and 1e12 becomes the largest 32-bit
// integer.
TEST_F(SprayPanelTest, StoredLimitsLoadWithinTheirBounds) {
  struct Case {
    const char *Name;
    const char *Stored;
    int32_t Row;
    double Loaded;
  } cases[] = {
      {"Repulsion", "0.00001", app::SprayRowRepulsion, 0.0001},
      {"Repulsion", "7.5", app::SprayRowRepulsion, 7.5},
      {"Count", "0.5", app::SprayRowCount, 1},
      {"Count", "90000", app::SprayRowCount, 5000},
      {"Life", "nan", app::SprayRowLife, 200},
      {"Size", "-3", app::SprayRowSize, 1},
      {"Life", "1e12", app::SprayRowLife, 2147483647.0}, // what the field can hold
  };
  for (const Case &c : cases) {
    std::map<std::string, std::string> values;
    values[std::string("Panel\\Spray\\Limit/") + c.Name] = c.Stored;
    // A panel built on the stack without a window is enough here: GetUpperLimit reads what
    // LoadSettings kept.
    app::SprayPanel loaded(Session);
    loaded.LoadSettings(*fwtest::MakeStore(values, true));
    EXPECT_EQ(c.Loaded, loaded.GetUpperLimit(c.Row)) << c.Name << " " << c.Stored;
  }
  // Brake and Viscosity have fixed ends and store nothing.
  std::map<std::string, std::string> saved;
  // Saving from a panel that was never loaded writes a limit for velocity but none for the
  // fixed-range rows.
  app::SprayPanel panelToSave(Session);
  panelToSave.SaveSettings(*fwtest::MakeStore(saved, false));
  EXPECT_EQ(1u, saved.count("Panel\\Spray\\Limit/Velocity"));
  EXPECT_EQ(0u, saved.count("Panel\\Spray\\Limit/Brake"));
  EXPECT_EQ(0u, saved.count("Panel\\Spray\\Limit/Viscosity"));
}

// One press on an open dialog: typed texts, clicked buttons and sliders pressed at their right
// end first; `Inspect` sees the dialog just before the press.
struct DETAIL_CASE {
  const char *Name;
  int32_t Opener; // the panel's button
  const char *Title;
  // Pairs of control id and text, all typed before any button is clicked.
  std::vector<std::pair<int32_t, const char *>> Typed;
  std::vector<int32_t> Clicked; // buttons, then sliders pressed at their right end
  std::vector<int32_t> Presses; // OK, Apply, Cancel in order
  const char *Message;          // the refusal shown by the first press; null: none
  int32_t Field;                // the spray field expected afterwards (-1: none)
  double Value;                 // its value
  // -1 skips the limit check, as the spin and split cases do.
  int32_t Row;                  // the panel row whose limit is expected
  double Limit;
  // Null in the cases that inspect nothing.
  std::function<void(HWND)> Inspect;
};

// IsWindowEnabled returns a BOOL, which is compared with FALSE to get a plain bool.
bool Enabled(HWND box, int32_t id) { return IsWindowEnabled(GetDlgItem(box, id)) != FALSE; }

TEST_F(SprayPanelTest, DetailDialogsStoreOnOkAndApplyAndRefuseWithTheirMessages) {
  // With the default area of 6.4, OK and Apply leave the area at 16 (the slider pressed to its
  // right end) and the typed limit stored, while Cancel alone keeps both defaults.
  const DETAIL_CASE cases[] = {
      {"repulsion ok",
       IDC_REPULSION_DETAILS,
       "Repulsion Details",
       {{IDC_LIMIT, "8"}},
       {IDC_REPULSION_AREA},
       {IDOK},
       nullptr,
       app::SprayRepulsionArea,
       16,
       app::SprayRowRepulsion,
       8,
       nullptr},
      {"repulsion cancel",
       IDC_REPULSION_DETAILS,
       "Repulsion Details",
       {{IDC_LIMIT, "8"}},
       {IDC_REPULSION_AREA},
       {IDCANCEL},
       nullptr,
       app::SprayRepulsionArea,
       6.4,
       app::SprayRowRepulsion,
       5,
       nullptr},
      {"repulsion apply, cancel",
       IDC_REPULSION_DETAILS,
       "Repulsion Details",
       {{IDC_LIMIT, "8"}},
       {IDC_REPULSION_AREA},
       {IDC_APPLY, IDCANCEL},
       nullptr,
       app::SprayRepulsionArea,
       16,
       app::SprayRowRepulsion,
       8,
       nullptr},
      {"gravity limit too low",
       IDC_SPRAY_GRAVITY_DETAILS,
       "Gravity Details",
       {{IDC_LIMIT, "0.00001"}},
       {IDC_GRAVITY_AREA},
       {IDOK},
       "Specify equal or more than 0.0001 to the upper limit.",
       app::SprayGravityArea,
       16,
       app::SprayRowGravity,
       5,
       nullptr},
      {"viscosity keeps its fixed limit",
       IDC_VISCOSITY_DETAILS,
       "Viscosity Details",
       {},
       {IDC_VISCOSITY_AREA},
       {IDOK},
       nullptr,
       app::SprayViscosityArea,
       16,
       app::SprayRowViscosity,
       1,
       nullptr},
      {"velocity ok",
       IDC_VELOCITY_DETAILS,
       "Velocity Details",
       {{IDC_VELOCITY_WIDTH, "360"}, {IDC_VELOCITY_ROTATION_SPEED, "90"}},
       {IDC_VELOCITY_WIPER, IDC_VELOCITY_WIGGLE},
       {IDOK},
       nullptr,
       app::SprayVelocityMode,
       app::VelocityWiper,
       app::SprayRowVelocity,
       5,
       [](HWND box) { EXPECT_TRUE(Enabled(box, IDC_VELOCITY_ROTATION_SPEED)); }},
      {"velocity width",
       IDC_VELOCITY_DETAILS,
       "Velocity Details",
       {{IDC_VELOCITY_WIDTH, "361"}},
       {},
       {IDOK},
       "Specity from 0 to 360 to the width.",
       app::SprayVelocityWidth,
       1,
       app::SprayRowVelocity,
       5,
       nullptr},
      {"velocity rotation",
       IDC_VELOCITY_DETAILS,
       "Velocity Details",
       {{IDC_VELOCITY_ROTATION_SPEED, "-1"}},
       {},
       {IDC_APPLY},
       "Specify from 0 to 360 to the rotation speed.",
       app::SprayVelocityRotationSpeed,
       10,
       app::SprayRowVelocity,
       5,
       // The default mode, Random, has no rotation speed.
       [](HWND box) { EXPECT_FALSE(Enabled(box, IDC_VELOCITY_ROTATION_SPEED)); }},
      {"count limit above the count's bound",
       IDC_COUNT_DETAILS,
       "Slider Control Setting",
       {{IDC_LIMIT, "6000"}},
       {},
       {IDOK},
       "Specify equal or less than 5000 to the upper limit.",
       app::SprayCount,
       20,
       app::SprayRowCount,
       50,
       nullptr},
      {"size limit",
       IDC_SIZE_DETAILS,
       "Slider Control Setting",
       {{IDC_LIMIT, "100"}},
       {},
       {IDOK},
       nullptr,
       -1,
       0,
       app::SprayRowSize,
       100,
       nullptr},
      {"spin step equal to life",
       IDC_SPRAY_SPIN,
       "Spin",
       {{IDC_SPIN_STEP, "20"}},
       {IDC_USE_SPIN, IDC_SPIN_ANGLE_WIGGLE},
       {IDOK},
       nullptr,
       app::SpraySpinStep,
       20,
       -1,
       0,
       [](HWND box) { EXPECT_TRUE(Enabled(box, IDC_SPIN_STEP)); }},
      {"spin step above life",
       IDC_SPRAY_SPIN,
       "Spin",
       {{IDC_SPIN_STEP, "21"}},
       {},
       {IDOK},
       "Specify from 1 to a value of life to the step.",
       app::SpraySpinStep,
       10,
       -1,
       0,
       [](HWND box) {
         // With spin not ticked, the step and angle boxes stay disabled.
         EXPECT_FALSE(Enabled(box, IDC_SPIN_STEP));
         EXPECT_FALSE(Enabled(box, IDC_SPIN_ANGLE));
       }},
      {"split second step",
       IDC_SPRAY_SPLIT,
       "Split",
       {{IDC_SPLIT_STEP2, "0"}},
       {},
       {IDOK},
       "Specify from 1 to a value of life to the step.",
       app::SpraySplitStep2,
       10,
       -1,
       0,
       nullptr},
      {"split lag",
       IDC_SPRAY_SPLIT,
       "Split",
       {{IDC_SPLIT_LAG, "-1"}},
       {},
       {IDOK},
       "Specify from 0 to a value of life to the lag.",
       app::SpraySplitLag,
       0,
       -1,
       0,
       nullptr},
      {"split generations",
       IDC_SPRAY_SPLIT,
       "Split",
       {{IDC_SPLIT_GENERATIONS, "0"}},
       {},
       {IDOK},
       "Specify equal or more than 1 to the number of the generations.",
       app::SpraySplitGenerations,
       3,
       -1,
       0,
       nullptr},
      {"split mode two schedules",
       IDC_SPRAY_SPLIT,
       "Split",
       {{IDC_SPLIT_LAG, "0"}},
       {IDC_USE_SPLIT, IDC_SPLIT_BOTH_SIDES},
       {IDOK},
       nullptr,
       app::SpraySplitMode,
       2,
       -1,
       0,
       [](HWND box) {
         // Both sides enables every second-schedule box: the lag, the second step and the second
         // angle.
         EXPECT_TRUE(Enabled(box, IDC_SPLIT_LAG));
         EXPECT_TRUE(Enabled(box, IDC_SPLIT_STEP2));
         EXPECT_TRUE(Enabled(box, IDC_SPLIT_ANGLE2));
       }},
      {"split mode fork",
       IDC_SPRAY_SPLIT,
       "Split",
       {},
       {IDC_USE_SPLIT, IDC_SPLIT_FORK},
       {IDCANCEL},
       nullptr,
       app::SpraySplitMode,
       0,
       -1,
       0,
       [](HWND box) {
         // Fork enables only the second angle; lag and second step stay disabled.
         EXPECT_FALSE(Enabled(box, IDC_SPLIT_LAG));
         EXPECT_FALSE(Enabled(box, IDC_SPLIT_STEP2));
         EXPECT_TRUE(Enabled(box, IDC_SPLIT_ANGLE2));
       }},
  };
  for (const DETAIL_CASE &c : cases) {
    SCOPED_TRACE(c.Name);
    // Every case starts from default styles, no shown messages and a new panel, so limits and
    // switches set by an earlier case cannot leak into the next one.
    ResetStyles();
    ShownMessages().clear();
    // The old panel is removed from its slot before the new one is built and registered.
    SetPanel(app::PanelSpray, nullptr);
    panel = new app::SprayPanel(Session);
    SetPanel(app::PanelSpray, panel);
    Create();

    // Set by a refused press: true when the dialog is still there and visible afterwards.
    bool openAfterRefusal = false;
    std::vector<ModalPlay::Step> steps;
    // The first tick types the texts and then clicks the controls; owner-drawn controls are the
    // dialog's sliders and are pressed past their right end to reach their upper bound, and every
    // other button gets BM_CLICK.
    steps.push_back([&](HWND box) {
      for (const auto &typed : c.Typed) {
        SetDlgItemTextA(box, typed.first, typed.second);
      }
      for (int32_t id : c.Clicked) {
        HWND control = GetDlgItem(box, id);
        const LONG style = GetWindowLongA(control, GWL_STYLE);
        if ((style & BS_TYPEMASK) == BS_OWNERDRAW) {
          PressAt(control, ClientSize(control).cx + 20); // past the right end
        } else {
          SendMessageA(control, BM_CLICK, 0, 0);
        }
      }
    });
    // Inspect runs on a tick of its own: WM_TIMER is only generated when no other messages are
    // queued, so the presses posted in the first tick have been handled by then.
    steps.push_back([&](HWND box) {
      if (c.Inspect) {
        c.Inspect(box);
      }
    });
    for (int32_t press : c.Presses) {
      // press is copied, while the case and the flag are taken by reference; both outlive the
      // steps because play ends within this iteration.
      steps.push_back([&, press](HWND box) {
        SendMessageA(GetDlgItem(box, press), BM_CLICK, 0, 0);
        if (c.Message != nullptr) {
          // IsWindow comes first because an accepted press destroys the dialog.
          openAfterRefusal = IsWindow(box) && IsWindowVisible(box);
        }
      });
    }
    // After a refusal the dialog is still open, so one more Cancel is needed to end it.
    if (c.Message != nullptr) {
      steps.push_back([](HWND box) { SendMessageA(GetDlgItem(box, IDCANCEL), BM_CLICK, 0, 0); });
    }
    {
      ModalPlay play(c.Title, std::move(steps));
      // BM_CLICK opens the modal dialog inside this SendMessageA; the steps run from its loop, and
      // the call returns only once the dialog has closed.
      SendMessageA(panel->GetItem(c.Opener), BM_CLICK, 0, 0);
      EXPECT_TRUE(play.Finished());
    }
    if (c.Message == nullptr) {
      EXPECT_TRUE(ShownMessages().empty());
    } else {
      EXPECT_TRUE(openAfterRefusal);
      ASSERT_EQ(1u, ShownMessages().size());
      // Exactly one refusal is expected, shown under the application's caption.
      EXPECT_EQ(c.Message, ShownMessages()[0].Text);
      EXPECT_EQ("Brushmote", ShownMessages()[0].Caption);
    }
    if (c.Field >= 0) {
      // The field is read back through the field table, so any spray field can be checked by its
      // index.
      EXPECT_NEAR(c.Value, app::GetFieldValue(&Session.Spray(), app::SprayFields[c.Field]), 1e-12);
    }
    if (c.Row >= 0) {
      EXPECT_EQ(c.Limit, panel->GetUpperLimit(c.Row));
    }
    // No modal dialog may be left counted once the case ends.
    EXPECT_EQ(0, app::Modal::GetCount());
  }
}

// Life has no upper bound of its own: its limit stops where the field does, and a drag to the
// limit stores the very value the slider shows (not a wrapped one repaired to 0).
TEST_F(SprayPanelTest, ALimitRaisedToItsCeilingAndDraggedStoresTheValueItShows) {
  Create();
  // 3000000000 does not fit in 32 bits and is refused; 2147483647 is the largest value that does
  // and is accepted.
  for (const char *typed : {"3000000000", "2147483647"}) {
    // The Cancel step only runs after a refusal: an accepted OK closes the dialog, so no window
    // with the title is found for it.
    ModalPlay play("Slider Control Setting",
                   {[typed](HWND box) { SetDlgItemTextA(box, IDC_LIMIT, typed); },
                    [](HWND box) { SendMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0); },
                    [](HWND box) { SendMessageA(GetDlgItem(box, IDCANCEL), BM_CLICK, 0, 0); }});
    SendMessageA(panel->GetItem(IDC_LIFE_DETAILS), BM_CLICK, 0, 0);
  }
  // Only the first pass shows a message, so the second pass's OK closed the dialog.
  ASSERT_EQ(1u, ShownMessages().size()); // the first one was refused
  EXPECT_NE(std::string::npos, ShownMessages()[0].Text.find("less than"))
      << ShownMessages()[0].Text;
  EXPECT_EQ(2147483647.0, Slider(IDC_SPRAY_LIFE).GetUpper());
  HWND life = panel->GetItem(IDC_SPRAY_LIFE);
  // A press past the right end drags the slider to the new upper limit.
  PressAt(life, ClientSize(life).cx + 30);
  Pump(20);
  EXPECT_EQ(2147483647.0, Slider(IDC_SPRAY_LIFE).GetValue());
  // The record must hold the same 2147483647 that the slider shows.
  EXPECT_EQ(2147483647, Session.Spray().Life);
}

TEST_F(SprayPanelTest, ALoweredLimitShowsAValueAboveItClampedWithoutChangingIt) {
  Create();
  {
    // The count limit is lowered to 10 while the current count is 20.
    ModalPlay play("Slider Control Setting",
                   {[](HWND box) { SetDlgItemTextA(box, IDC_LIMIT, "10"); },
                    [](HWND box) { SendMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0); }});
    SendMessageA(panel->GetItem(IDC_COUNT_DETAILS), BM_CLICK, 0, 0);
    EXPECT_TRUE(play.Finished());
  }
  EXPECT_EQ(10.0, Slider(IDC_SPRAY_COUNT).GetUpper());
  // The slider's value and the stored count both stay at 20 although the upper bound is now 10.
  EXPECT_EQ(20.0, Slider(IDC_SPRAY_COUNT).GetValue());
  EXPECT_EQ(20, Session.Spray().Count);
  // A drag now reaches the limit at most.
  HWND count = panel->GetItem(IDC_SPRAY_COUNT);
  PressAt(count, ClientSize(count).cx + 30);
  Pump(20);
  // The next press past the right end stores the limit, 10.
  EXPECT_EQ(10, Session.Spray().Count);

  // The spin dialog's OK with "Use Spin" ticked shows on the panel's button.
  {
    ModalPlay play("Spin",
                   {[](HWND box) { SendMessageA(GetDlgItem(box, IDC_USE_SPIN), BM_CLICK, 0, 0); },
                    [](HWND box) { SendMessageA(GetDlgItem(box, IDOK), BM_CLICK, 0, 0); }});
    SendMessageA(panel->GetItem(IDC_SPRAY_SPIN), BM_CLICK, 0, 0);
    EXPECT_TRUE(play.Finished());
  }
  EXPECT_TRUE(Session.Spray().UseSpin);
  // The panel's spin button shows the checked state after the dialog's OK.
  EXPECT_EQ(BST_CHECKED, panel->IsButtonChecked(IDC_SPRAY_SPIN));
}

} // namespace

namespace {

// The pen dialog as the other detail dialogs: OK and Apply store the switches and floors,
// Cancel stores nothing more, a floor outside 0 to 100 is refused with its message and keeps
// the dialog open; a floor's box follows its switch, and the pressure line shows that no pen
// was heard yet.
TEST_F(SprayPanelTest, PenDialogStoresOnOkAndApplyAndRefusesFloorsOutsidePercent) {
  // The defaults that Cancel and refusal keep are count on, opacity off and both floors at 10.
  const struct {
    const char *Name;
    std::vector<std::pair<int32_t, const char *>> Typed;
    std::vector<int32_t> Clicked;
    std::vector<int32_t> Presses;
    const char *Message;
    bool UseCount, UseOpacity;
    int32_t CountFloor, OpacityFloor;
  } cases[] = {
      {"ok",
       {{IDC_PEN_COUNT_FLOOR, "35"}},
       {IDC_PEN_USE_OPACITY},
       {IDOK},
       nullptr,
       true,
       true,
       35,
       10},
      {"cancel",
       {{IDC_PEN_COUNT_FLOOR, "35"}},
       {IDC_PEN_USE_COUNT},
       {IDCANCEL},
       nullptr,
       true,
       false,
       10,
       10},
      {"apply, cancel",
       {{IDC_PEN_COUNT_FLOOR, "0"}},
       {IDC_PEN_USE_COUNT},
       {IDC_APPLY, IDCANCEL},
       nullptr,
       false,
       false,
       0,
       10},
      {"floor above 100",
       {{IDC_PEN_COUNT_FLOOR, "101"}},
       {},
       {IDOK},
       "Specify a floor from 0 to 100 percent.",
       true,
       false,
       10,
       10},
      {"opacity floor below 0",
       {{IDC_PEN_OPACITY_FLOOR, "-1"}},
       {IDC_PEN_USE_OPACITY},
       {IDC_APPLY},
       "Specify a floor from 0 to 100 percent.",
       true,
       false,
       10,
       10},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.Name);
    // Only the paint tool's pen record is reset and checked, so each case starts from the default
    // pen.
    Session.SetPen(app::DefaultPenStyle(), app::ToolIndexPaint);
    ShownMessages().clear();
    SetPanel(app::PanelSpray, nullptr);
    panel = new app::SprayPanel(Session);
    SetPanel(app::PanelSpray, panel);
    Create();

    // followed is true only when the opacity floor box starts disabled and its enabled state after
    // the clicks matches whether the opacity switch was clicked.
    bool openAfterRefusal = false, followed = false;
    std::string pressureLine;
    std::vector<ModalPlay::Step> steps;
    steps.push_back([&](HWND box) {
      char text[128] = {};
      // The pressure line is read before anything is typed or clicked.
      GetDlgItemTextA(box, IDC_PEN_PRESSURE, text, sizeof text);
      pressureLine = text;
      const bool before = Enabled(box, IDC_PEN_OPACITY_FLOOR);
      for (const auto &typed : c.Typed)
        SetDlgItemTextA(box, typed.first, typed.second);
      for (int32_t id : c.Clicked)
        SendMessageA(GetDlgItem(box, id), BM_CLICK, 0, 0);
      const bool clickedOpacity =
          std::find(c.Clicked.begin(), c.Clicked.end(), IDC_PEN_USE_OPACITY) != c.Clicked.end();
      // In "ok" the opacity switch is clicked, so the box must become enabled; in "cancel" only
      // the count switch is clicked, so it must stay disabled.
      followed = !before && Enabled(box, IDC_PEN_OPACITY_FLOOR) == clickedOpacity;
    });
    for (int32_t press : c.Presses) {
      steps.push_back([&, press](HWND box) {
        SendMessageA(GetDlgItem(box, press), BM_CLICK, 0, 0);
        if (c.Message != nullptr)
          openAfterRefusal = IsWindow(box) && IsWindowVisible(box);
      });
    }
    if (c.Message != nullptr)
      steps.push_back([](HWND box) { SendMessageA(GetDlgItem(box, IDCANCEL), BM_CLICK, 0, 0); });
    {
      ModalPlay play("Pen", std::move(steps));
      // The pen dialog is opened from the panel's pen button, titled "Pen".
      SendMessageA(panel->GetItem(IDC_SPRAY_PEN), BM_CLICK, 0, 0);
      EXPECT_TRUE(play.Finished());
    }
    // No pen input reaches these tests, so the dialog must report that none was read.
    EXPECT_EQ("No pen pressure read yet", pressureLine);
    EXPECT_TRUE(followed);
    if (c.Message == nullptr) {
      EXPECT_TRUE(ShownMessages().empty());
    } else {
      EXPECT_TRUE(openAfterRefusal);
      ASSERT_EQ(1u, ShownMessages().size());
      EXPECT_EQ(c.Message, ShownMessages()[0].Text);
    }
    const app::PENSTYLE &pen = Session.Pen(app::ToolIndexPaint);
    EXPECT_EQ(c.UseCount, pen.UseCount);
    EXPECT_EQ(c.UseOpacity, pen.UseOpacity);
    EXPECT_EQ(c.CountFloor, pen.CountFloor);
    EXPECT_EQ(c.OpacityFloor, pen.OpacityFloor);
    // No case touches the size switch, so it must keep its default, on.
    EXPECT_TRUE(pen.UseSize);
    // Every case must leave no modal dialog counted.
    EXPECT_EQ(0, app::Modal::GetCount());
  }
}

} // namespace
