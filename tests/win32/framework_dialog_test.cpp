// Dialogs from templates, modal and modeless, their data exchange, the modal guard, panels
// and the drawing wrappers, in real windows.
#include "framework_test_ids.h"
#include "framework_test_support.h"

#include "foundation/Exception.h"
#include "framework/win32/DC.h"
#include "framework/win32/Dialog.h"
#include "framework/win32/Modal.h"
#include "framework/win32/Panel.h"
#include "framework/win32/UpdateControl.h"
#include "services/String.h"

#include <commctrl.h>

#include <cmath>
#include <functional>

namespace {

using fwtest::FakeValueControl;
using fwtest::FrameworkTest;
using fwtest::Pump;
using fwtest::ShownMessages;

const double Pi = 3.14159265358979323846;
// The script is started with this private message, which OnInitDialog posts. WM_APP plus an offset
// keeps it in the application's range, away from system and control messages.
const UINT RunScript = WM_APP + 50;
// Only the expected angles of the vector cases in SliderIntegersAndVectors use this.
const UINT TimedOut = 3;

// Each row pairs a radio button with the value it stands for. ExchangeRadio is given no count, so
// the table ends with the {0, 0} row.
const app::RADIO_ITEM Radios[] = {
    {IDC_FW_RADIO1, 1}, {IDC_FW_RADIO2, 2}, {IDC_FW_RADIO3, 3}, {0, 0}};

// The dialog of the exchange template with one field per control kind. A script runs inside
// the dialog's loop once it is up; a timer ends a forgotten dialog with 3.
class ExchangeDialog : public app::Dialog {
public:
  // Picks which of the three slider exchanges DoDataExchange runs. The fields used by the other
  // two are not touched in that exchange.
  enum SliderUse { AsReal, AsInt, AsVector };
  ExchangeDialog() : app::Dialog(IDD_FW_EXCHANGE) {}

  // DoDataExchange copies these fields into the controls or out of them. Tests set them before an
  // exchange into the controls and read them after an exchange out.
  app::String Text;
  int32_t Int = 0;
  double Real = 0.0;
  bool Check = false;
  int32_t Radio = 0;
  int32_t Track = 0;
  double Slide = 0.0;
  double Direction = 0.0;
  int32_t SlideInt = 0;
  app::DPOINT Vector = {0.0, 0.0};
  SliderUse Use = AsReal;
  // This goes to EnableControl before the integer box is exchanged, so false greys that box while
  // its text is still written.
  bool IntEnabled = true;

  // ExchangesIn counts exchanges into the controls and ExchangesOut counts exchanges out of them.
  // Tests use the pair to see which direction ran and how often; Cancel, for example, must leave
  // ExchangesOut at 0.
  int ExchangesIn = 0;
  int ExchangesOut = 0;
  int Validations = 0;
  // When set, Validate shows a message and fails, so a test can check that a refused OK keeps the
  // dialog open.
  bool Refuse = false;
  bool ThrowOnInit = false;
  std::vector<int32_t> Changes; // edit boxes whose change reached the commands
  // Holds the id and code of each control notification as flat pairs, in the order they arrived.
  std::vector<int32_t> Notifications;
  // Runs once from the RunScript message inside the dialog's own loop. This is how the modal tests
  // act while DoModal blocks.
  std::function<void(ExchangeDialog &)> Script;
  // Both are attached to dialog items in OnInitDialog. Their Value is what the exchanges write and
  // read, and DrawRecord shows where a WM_DRAWITEM record went.
  FakeValueControl Slider;
  FakeValueControl Angle;

  // Attaching the fakes here lets the first exchange into the controls reach them:
  // ExchangeIntoTheControls reads 2.5 and 0.75 from them straight after CreateModeless. With
  // ThrowOnInit the method throws before anything is attached, and the dialog is expected to end
  // up not initialised.
  void OnInitDialog() override {
    if (ThrowOnInit) {
      throw app::Exception(app::ErrorAddItem);
    }
    Slider.AttachDlgItem(GetHandle(), IDC_FW_SLIDER);
    Angle.AttachDlgItem(GetHandle(), IDC_FW_ANGLE);
    // Sets the track bar's range to 0 to 100, which holds the positions 37 and 80 the tests use.
    SendItemMessage(IDC_FW_TRACK, TBM_SETRANGE, TRUE, MAKELPARAM(0, 100));
    if (Script) {
      // The script is posted, not called. It therefore runs after initialisation has returned,
      // when the loop dispatches the message; for a modal dialog that is inside DoModal with the
      // owners already disabled.
      PostMessageA(GetHandle(), RunScript, 0, 0);
    }
    if (IsModal()) {
      // Timer 1 fires after 10 seconds. Only a modal dialog gets it, because the WM_TIMER branch
      // ends the dialog with EndDialog.
      SetTimer(GetHandle(), 1, 10000, nullptr);
    }
  }
  // RunScript and WM_TIMER are caught here before the base procedure sees them. Every other
  // message goes on to app::Dialog unchanged. This is the only timer set, so any WM_TIMER ends the
  // dialog.
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == RunScript) {
      Script(*this);
      return TRUE;
    }
    if (message == WM_TIMER) {
      EndDialog(GetHandle(), TimedOut);
      return TRUE;
    }
    return app::Dialog::WindowProc(message, wParam, lParam);
  }
  void OnCommand(int32_t id, int32_t code, HWND control) override {
    // 62799 is a command id that throws from inside a handler.
    // FailuresInsideADialogAreReportedOnce expects the error to be shown once and the dialog to
    // stay open.
    if (id == 62799) {
      throw app::Exception(app::ErrorAddItem);
    }
    // Only EN_CHANGE codes are recorded. Every command, recorded or not, is then passed to the
    // base class, which handles the IDOK, IDCANCEL and 1000 commands the tests send.
    if (code == EN_CHANGE) {
      Changes.push_back(id);
    }
    app::Dialog::OnCommand(id, code, control);
  }
  // The test sends MAKEWPARAM(IDC_FW_SLIDER, 4) and expects {IDC_FW_SLIDER, 4}. So id arrives from
  // the low word and code from the high word, and both are pushed in that order.
  void OnControlNotify(int32_t id, int32_t code, LPARAM) override {
    Notifications.push_back(id);
    Notifications.push_back(code);
  }
  // One method serves both directions; IsToControls tells which one is running. Because each
  // Exchange call reads or writes according to that direction, the same list of calls works both
  // ways.
  void DoDataExchange(app::UpdateControl &exchange) override {
    // The conditional expression picks which counter to increment, so each exchange bumps exactly
    // one of them.
    ++(exchange.IsToControls() ? ExchangesIn : ExchangesOut);
    exchange.ExchangeEditText(IDC_FW_TEXT, Text);
    // Enabling comes before the value exchange. In ExchangeIntoTheControls, IntEnabled false
    // leaves the box disabled but still showing "-42".
    exchange.EnableControl(IDC_FW_INT, IntEnabled);
    exchange.ExchangeEditInt(IDC_FW_INT, Int);
    exchange.ExchangeEditDouble(IDC_FW_DOUBLE, Real);
    exchange.ExchangeCheck(IDC_FW_CHECK, Check);
    exchange.ExchangeRadio(Radios, Radio);
    exchange.ExchangeTrackBar(IDC_FW_TRACK, Track);
    switch (Use) {
    case AsReal:
      exchange.ExchangeSlider(IDC_FW_SLIDER, Slide);
      exchange.ExchangeAngle(IDC_FW_ANGLE, Direction);
      break;
    case AsInt:
      exchange.ExchangeSliderInt(IDC_FW_SLIDER, SlideInt);
      break;
    case AsVector:
      // The vector is split into a length in the slider and an angle in the angle control, with
      // the angle measured against negated y. For example, (3, -4) gives 5 and atan2(4, 3). Going
      // back, length 2 and angle Pi/2 give (0, -2).
      exchange.ExchangeVector(IDC_FW_SLIDER, IDC_FW_ANGLE, Vector);
      break;
    }
  }
  // Every call is counted. With Refuse set, IDS_FW_REFUSE is shown with 7, which the modal test
  // reads as "Refused 7.", and the method returns false.
  bool Validate() override {
    ++Validations;
    if (Refuse) {
      app::ShowErrorMessage(GetHandle(), IDS_FW_REFUSE, 7);
      return false;
    }
    return true;
  }

  // Returns a std::string copy so the result compares directly with literals in EXPECT_EQ.
  std::string ItemText(int32_t id) const { return GetItemText(id).GetText(); }
  // SetDlgItemTextA changes the text outside any exchange. The edit box therefore raises
  // EN_CHANGE, which reaches OnCommand and shows up in Changes.
  void Type(int32_t id, const char *text) { SetDlgItemTextA(GetHandle(), id, text); }
};

using FrameworkDialogTest = FrameworkTest;

TEST_F(FrameworkDialogTest, ExchangeIntoTheControls) {
  ExchangeDialog dialog;
  dialog.Text.Assign("abc");
  dialog.Int = -42;
  dialog.Real = 0.1;
  dialog.Check = true;
  dialog.Radio = 2;
  dialog.Track = 37;
  dialog.Slide = 2.5;
  dialog.Direction = 0.75;
  dialog.IntEnabled = false;
  // With no owner, CreateModeless runs one exchange into the controls, which is why ExchangesIn is
  // 1.
  dialog.CreateModeless(nullptr);
  EXPECT_TRUE(dialog.IsInitialised());
  EXPECT_EQ(1, dialog.ExchangesIn);

  EXPECT_EQ("abc", dialog.ItemText(IDC_FW_TEXT));
  EXPECT_EQ("-42", dialog.ItemText(IDC_FW_INT));
  EXPECT_FALSE(IsWindowEnabled(dialog.GetItem(IDC_FW_INT)));
  EXPECT_EQ("0.1", dialog.ItemText(IDC_FW_DOUBLE));
  EXPECT_EQ(static_cast<UINT>(BST_CHECKED), dialog.IsButtonChecked(IDC_FW_CHECK));
  EXPECT_EQ(static_cast<UINT>(BST_UNCHECKED), dialog.IsButtonChecked(IDC_FW_RADIO1));
  EXPECT_EQ(static_cast<UINT>(BST_CHECKED), dialog.IsButtonChecked(IDC_FW_RADIO2));
  EXPECT_EQ(static_cast<UINT>(BST_UNCHECKED), dialog.IsButtonChecked(IDC_FW_RADIO3));
  EXPECT_EQ(37, dialog.SendItemMessage(IDC_FW_TRACK, TBM_GETPOS, 0, 0));
  EXPECT_EQ(2.5, dialog.Slider.Value);
  EXPECT_EQ(0.75, dialog.Angle.Value);
  // The notifications the exchange itself causes never reach the dialog's commands.
  EXPECT_EQ(std::vector<int32_t>{}, dialog.Changes);

  // Each expected text is what printf's %g gives for the value: six significant digits, with an
  // exponent for large and small magnitudes.
  struct RealCase {
    double Value;
    const char *Text;
  } reals[] = {{1234567.0, "1.23457e+06"}, {-2.5, "-2.5"}, {0.0, "0"}, {1e-7, "1e-07"}};
  for (const RealCase &c : reals) {
    dialog.Real = c.Value;
    // UpdateData(true) copies into the controls; it is the direction counted by ExchangesIn.
    dialog.UpdateData(true);
    EXPECT_EQ(c.Text, dialog.ItemText(IDC_FW_DOUBLE)) << c.Value;
  }
  EXPECT_EQ(std::vector<int32_t>{}, dialog.Changes);

  // A control that already shows the value is left alone: its selection stays.
  dialog.Type(IDC_FW_DOUBLE, "1.5");
  // "+5" and "1.5" already read as the values set below. The exchange leaves them as they are, so
  // the text "+5" and the 1 to 2 selection survive.
  dialog.Type(IDC_FW_INT, "+5");
  dialog.Changes.clear();
  // A rewrite of the text would reset the selection. Checking the selection afterwards shows
  // whether the control was touched.
  dialog.SendItemMessage(IDC_FW_DOUBLE, EM_SETSEL, 1, 2);
  dialog.Real = 1.5;
  dialog.Int = 5;
  dialog.UpdateData(true);
  DWORD start = 0, end = 0;
  dialog.SendItemMessage(IDC_FW_DOUBLE, EM_GETSEL, reinterpret_cast<WPARAM>(&start),
                         reinterpret_cast<LPARAM>(&end));
  EXPECT_EQ(1u, start);
  EXPECT_EQ(2u, end);
  EXPECT_EQ("+5", dialog.ItemText(IDC_FW_INT));

  // A change made outside an exchange does reach the commands.
  dialog.Type(IDC_FW_TEXT, "typed");
  EXPECT_EQ((std::vector<int32_t>{IDC_FW_TEXT}), dialog.Changes);
}

TEST_F(FrameworkDialogTest, ExchangeOutOfTheControls) {
  ExchangeDialog dialog;
  dialog.CreateModeless(nullptr);

  // For the double box, the leading number is read and the rest ignored ("12abc" gives 12,
  // "3.5e2x" gives 350). Unreadable, infinite, NaN, overflowing and empty text give 0. The integer
  // box takes a value only when the whole text, apart from spaces, is a number in range: " -7 "
  // gives -7 and 2147483647 is accepted; anything else keeps 99.
  struct TextCase {
    const char *Text;
    double Real;
    int32_t Int; // 99: the field keeps its value
  } texts[] = {{"12abc", 12.0, 99},   {"abc", 0.0, 99}, {" -7 ", -7.0, -7},
               {"3.5e2x", 350.0, 99}, {"inf", 0.0, 99}, {"nan", 0.0, 99},
               {"1e999", 0.0, 99},    {"", 0.0, 99},    {"2147483647", 2147483647.0, 2147483647}};
  for (const TextCase &c : texts) {
    dialog.Type(IDC_FW_DOUBLE, c.Text);
    // Both boxes get the same text, so one row checks both parsers.
    dialog.Type(IDC_FW_INT, c.Text);
    // These marker values are reset before every exchange, so each expectation shows whether the
    // field was overwritten.
    dialog.Real = 42.0;
    dialog.Int = 99;
    // UpdateData(false) copies out of the controls, and in this test it never calls Validate, as
    // the final check shows.
    dialog.UpdateData(false);
    EXPECT_EQ(c.Real, dialog.Real) << c.Text;
    EXPECT_EQ(c.Int, dialog.Int) << c.Text;
  }

  dialog.Type(IDC_FW_TEXT, "written");
  dialog.SendItemMessage(IDC_FW_TRACK, TBM_SETPOS, TRUE, 80);
  dialog.Slider.Value = -1.25;
  dialog.Angle.Value = 0.5;
  dialog.UpdateData(false);
  EXPECT_STREQ("written", dialog.Text.GetText());
  EXPECT_EQ(80, dialog.Track);
  EXPECT_EQ(-1.25, dialog.Slide);
  EXPECT_EQ(0.5, dialog.Direction);

  // Check states: only 1 reads true.
  for (UINT state : {BST_CHECKED, BST_INDETERMINATE, BST_UNCHECKED}) {
    // Check is set to the opposite of the expected result, so every case proves the exchange wrote
    // it. An indeterminate box reads as false.
    dialog.CheckButton(IDC_FW_CHECK, state);
    dialog.Check = state != BST_CHECKED;
    dialog.UpdateData(false);
    EXPECT_EQ(state == BST_CHECKED, dialog.Check) << state;
  }

  // Radio groups: the first checked row; none checked keeps the field.
  dialog.Radio = 2;
  // With all three radios cleared, the exchange out leaves Radio at its earlier 2.
  for (int32_t id : {IDC_FW_RADIO1, IDC_FW_RADIO2, IDC_FW_RADIO3}) {
    dialog.CheckButton(id, BST_UNCHECKED);
  }
  dialog.UpdateData(false);
  EXPECT_EQ(2, dialog.Radio);
  dialog.CheckButton(IDC_FW_RADIO3, BST_CHECKED);
  dialog.UpdateData(false);
  EXPECT_EQ(3, dialog.Radio);
  EXPECT_EQ(0, dialog.Validations);
}

TEST_F(FrameworkDialogTest, SliderIntegersAndVectors) {
  ExchangeDialog dialog;
  dialog.Use = ExchangeDialog::AsInt;
  dialog.SlideInt = 7;
  dialog.CreateModeless(nullptr);
  EXPECT_EQ(7.0, dialog.Slider.Value);
  // A slider value is truncated toward zero: -2.7 gives -2 and 2.7 gives 2. Values outside
  // int32_t, such as 1e12, and NaN leave the field at 7.
  struct IntCase {
    double Value;
    int32_t Field;
  } ints[] = {{-2.7, -2}, {2.7, 2}, {1e12, 7}, {std::nan(""), 7}};
  for (const IntCase &c : ints) {
    dialog.SlideInt = 7;
    dialog.Slider.Value = c.Value;
    dialog.UpdateData(false);
    EXPECT_EQ(c.Field, dialog.SlideInt) << c.Value;
  }

  dialog.Use = ExchangeDialog::AsVector;
  // Expected length and angle for each vector. (0, 0) gives 0 for both, and (-1, -1) gives the
  // square root of 2 at 3Pi/4.
  struct VectorCase {
    double X, Y, Length, Angle;
  } vectors[] = {{0, 1, 1, -Pi / 2},
                 {0, 0, 0, 0},
                 {3, -4, 5, std::atan2(4.0, 3.0)},
                 {-1, -1, std::sqrt(2.0), 3 * Pi / 4}};
  for (const VectorCase &c : vectors) {
    dialog.Vector = {c.X, c.Y};
    dialog.UpdateData(true);
    EXPECT_DOUBLE_EQ(c.Length, dialog.Slider.Value) << c.X << "," << c.Y;
    EXPECT_DOUBLE_EQ(c.Angle, dialog.Angle.Value) << c.X << "," << c.Y;
    // An exchange into the controls leaves the field itself unchanged.
    EXPECT_EQ(c.X, dialog.Vector.x);
  }
  dialog.Slider.Value = 2.0;
  dialog.Angle.Value = Pi / 2;
  dialog.UpdateData(false);
  EXPECT_NEAR(0.0, dialog.Vector.x, 1e-12);
  EXPECT_NEAR(-2.0, dialog.Vector.y, 1e-12);

  // A control with no bound object is skipped both ways.
  dialog.Slider.Detach();
  // With the slider detached, the vector exchange out leaves x at 5. Then the AsReal round trip
  // keeps Slide at 3.0, so the detached slider neither took nor gave a value.
  dialog.Vector = {5.0, 6.0};
  dialog.UpdateData(false);
  EXPECT_EQ(5.0, dialog.Vector.x);
  dialog.Use = ExchangeDialog::AsReal;
  dialog.Slide = 3.0;
  dialog.UpdateData(true);
  dialog.UpdateData(false);
  EXPECT_EQ(3.0, dialog.Slide);
}

TEST_F(FrameworkDialogTest, OwnerDrawAndControlNotificationsAreRouted) {
  ExchangeDialog dialog;
  dialog.CreateModeless(nullptr);
  DRAWITEMSTRUCT record = {};
  record.CtlID = IDC_FW_SLIDER;
  // Comparing pointers shows the dialog handed the control object the very record it was sent, not
  // a copy.
  dialog.Send(WM_DRAWITEM, IDC_FW_SLIDER, reinterpret_cast<LPARAM>(&record));
  EXPECT_EQ(&record, dialog.Slider.DrawRecord);

  // WM_APP_CONTROLNOTIFY reaches OnControlNotify with id and code taken from wParam.
  dialog.Send(app::WM_APP_CONTROLNOTIFY, MAKEWPARAM(IDC_FW_SLIDER, 4), 0);
  EXPECT_EQ((std::vector<int32_t>{IDC_FW_SLIDER, 4}), dialog.Notifications);

  // A modeless dialog ignores Cancel and is destroyed by its close box.
  dialog.Send(WM_COMMAND, IDCANCEL, 0);
  EXPECT_TRUE(dialog.IsWindow());
  // In a modeless dialog, command 1000 exchanges out once and does not call Validate.
  dialog.Send(WM_COMMAND, 1000, 0);
  EXPECT_EQ(1, dialog.ExchangesOut);
  EXPECT_EQ(0, dialog.Validations);
  // WM_CLOSE destroys the window, and the object's handle is cleared.
  dialog.Send(WM_CLOSE, 0, 0);
  EXPECT_EQ(nullptr, dialog.GetHandle());
}

// A frame with one visible panel in the program-wide slots.
class FrameworkModalTest : public FrameworkTest {
protected:
  // The view is set before the frame is registered and built. Panel 0 is registered and then
  // created with the frame as owner. AllEnabled and NoneEnabled look at both windows because the
  // modal guard disables the frame and the panel.
  void SetUp() override {
    FrameworkTest::SetUp();
    frame = new fwtest::TestFrame;
    frame->SetView(new fwtest::TestView);
    SetMainFrame(frame);
    frame->Build(RECT{0, 0, 300, 200}, false);
    panel = new app::Panel("Panel\\Test", IDD_FW_PANEL);
    SetPanel(0, panel);
    panel->CreatePanel(frame->GetHandle());
  }
  bool AllEnabled() const {
    return IsWindowEnabled(frame->GetHandle()) && IsWindowEnabled(panel->GetHandle());
  }
  bool NoneEnabled() const {
    return !IsWindowEnabled(frame->GetHandle()) && !IsWindowEnabled(panel->GetHandle());
  }
  // The fixture keeps plain pointers and never deletes them after handing them to SetMainFrame and
  // SetPanel.
  fwtest::TestFrame *frame = nullptr;
  app::Panel *panel = nullptr;
};

TEST_F(FrameworkModalTest, RefusedOkKeepsTheDialogOpenUnderANestedMessageBox) {
  ExchangeDialog dialog;
  dialog.Int = 1;
  bool disabledDuring = false;
  bool openAfterRefusal = false;
  int32_t typedInt = 0;
  dialog.Script = [&](ExchangeDialog &d) {
    // Inside the modal loop one guard is active, and both the frame and the panel are disabled.
    disabledDuring = NoneEnabled() && app::Modal::GetCount() == 1;
    d.Type(IDC_FW_INT, "17");
    d.Refuse = true;
    // The refused OK has already exchanged out, so typedInt reads 17 even though the dialog stays
    // open. The exchange runs before Validate.
    d.Send(WM_COMMAND, IDOK, 0);
    openAfterRefusal = d.IsWindow();
    typedInt = d.Int;
    // Apply validates and stays open.
    d.Send(WM_COMMAND, 1000, 0);
    // The 1000 command before this line validated while Refuse was still set, which is the second
    // refusal message. The count is refused OK 1, command 1000 2, accepted OK 3.
    d.Refuse = false;
    d.Send(WM_COMMAND, IDOK, 0);
  };
  EXPECT_EQ(IDOK, dialog.DoModal(frame->GetHandle()));
  EXPECT_TRUE(disabledDuring);
  EXPECT_TRUE(openAfterRefusal);
  EXPECT_EQ(17, typedInt);
  EXPECT_EQ("17", std::to_string(dialog.Int));
  EXPECT_EQ(3, dialog.Validations);
  // Two refusals, each shown while the frame stayed disabled, then enabled once at the end.
  ASSERT_EQ(2u, ShownMessages().size());
  EXPECT_EQ("Refused 7.", ShownMessages()[0].Text);
  EXPECT_FALSE(ShownMessages()[0].MainWindowEnabled);
  EXPECT_FALSE(ShownMessages()[1].MainWindowEnabled);
  EXPECT_TRUE(AllEnabled());
  EXPECT_EQ(0, app::Modal::GetCount());
}

TEST_F(FrameworkModalTest, EscapeAndTheCloseBoxEndWith2AndNoExchange) {
  for (bool useEscape : {true, false}) {
    ExchangeDialog dialog;
    dialog.Int = 1;
    dialog.Script = [useEscape](ExchangeDialog &d) {
      d.Type(IDC_FW_INT, "55");
      if (useEscape) {
        // The key is posted to the edit box so it passes through the dialog's message loop, where
        // the dialog manager turns Escape into IDCANCEL.
        PostMessageA(d.GetItem(IDC_FW_INT), WM_KEYDOWN, VK_ESCAPE, 0);
      } else {
        d.Send(WM_SYSCOMMAND, SC_CLOSE, 0);
      }
    };
    EXPECT_EQ(IDCANCEL, dialog.DoModal(frame->GetHandle())) << useEscape;
    // Both ways end with no exchange out, so the typed "55" never reaches Int.
    EXPECT_EQ(0, dialog.ExchangesOut);
    EXPECT_EQ(1, dialog.Int);
    EXPECT_TRUE(AllEnabled());
  }
}

TEST_F(FrameworkModalTest, FailuresInsideADialogAreReportedOnce) {
  // In a handler: reported, and the dialog goes on.
  ExchangeDialog dialog;
  // Command 62799 throws inside OnCommand. The error is shown, the dialog remains a window, and
  // Cancel then ends it normally.
  bool open = false;
  dialog.Script = [&open](ExchangeDialog &d) {
    d.Send(WM_COMMAND, 62799, 0);
    open = d.IsWindow();
    d.Send(WM_COMMAND, IDCANCEL, 0);
  };
  EXPECT_EQ(IDCANCEL, dialog.DoModal(frame->GetHandle()));
  EXPECT_TRUE(open);
  ASSERT_EQ(1u, ShownMessages().size());
  EXPECT_EQ("Can't add item.", ShownMessages()[0].Text);

  // In the initialisation: the dialog is taken down and its run returns.
  ExchangeDialog failing;
  // An exception in OnInitDialog makes DoModal return IDCANCEL and shows a second message. The
  // owners come back enabled.
  failing.ThrowOnInit = true;
  EXPECT_EQ(IDCANCEL, failing.DoModal(frame->GetHandle()));
  EXPECT_EQ(2u, ShownMessages().size());
  EXPECT_FALSE(failing.IsInitialised());
  EXPECT_TRUE(AllEnabled());

  ExchangeDialog modeless;
  modeless.ThrowOnInit = true;
  // A modeless dialog both shows the failure and passes the exception on to the caller, so the
  // message count rises to 3.
  EXPECT_THROW(modeless.CreateModeless(nullptr), app::Exception);
  EXPECT_EQ(3u, ShownMessages().size());

  // A template that does not exist.
  app::Dialog missing(62998);
  // 62998 has no dialog template, so DoModal throws ErrorCreateWindow. The owners are still
  // re-enabled after the throw.
  try {
    missing.DoModal(frame->GetHandle());
    ADD_FAILURE() << "no exception";
  } catch (const app::Exception &exception) {
    EXPECT_EQ(app::ErrorCreateWindow, exception.GetCode());
  }
  EXPECT_TRUE(AllEnabled());
}

TEST_F(FrameworkModalTest, NestedGuardsDisableOnceAndEnableOnce) {
  {
    // The inner guard's end does not re-enable anything while the outer one lives. Only the last
    // guard to end enables the windows again.
    app::Modal outer;
    outer.DisableOwnerWindows();
    EXPECT_TRUE(NoneEnabled());
    {
      app::Modal inner;
      inner.DisableOwnerWindows();
      EXPECT_EQ(2, app::Modal::GetCount());
    }
    EXPECT_TRUE(NoneEnabled());
  }
  EXPECT_TRUE(AllEnabled());
}

TEST_F(FrameworkDialogTest, ButtonPicturesAreOwnedByTheirObjects) {
  ExchangeDialog dialog;
  dialog.CreateModeless(nullptr);
  HWND button = dialog.GetItem(IDOK);
  // BS_BITMAP makes the OK button show an image, so BM_GETIMAGE can report the bitmap that
  // SetButtonBitmaps set.
  SetWindowLongPtrA(button, GWL_STYLE, GetWindowLongPtrA(button, GWL_STYLE) | BS_BITMAP);
  HGDIOBJ handle = nullptr;
  {
    // The array receives the loaded bitmap for each table row; the count 1 covers the single IDOK
    // row. The bitmap belongs to pictures[0], not to the button.
    app::GdiObject pictures[1];
    const app::BUTTON_BITMAP table[] = {{IDOK, IDB_FW_BUTTON}};
    dialog.SetButtonBitmaps(pictures, table, 1);
    handle = pictures[0].GetHandle();
    EXPECT_EQ(OBJ_BITMAP, pictures[0].GetType());
    EXPECT_EQ(reinterpret_cast<LRESULT>(handle),
              dialog.SendItemMessage(IDOK, BM_GETIMAGE, IMAGE_BITMAP, 0));
  }
  // Destroying the GdiObject deleted the bitmap, even though the button still refers to it.
  EXPECT_EQ(0u, GetObjectType(handle));
}

// Panels with their settings in memory.
class TestPanel : public app::Panel {
public:
  // The settings prefix is the same as the fixture's panel, so values stored under "Panel\\Test/"
  // apply here.
  TestPanel() : app::Panel("Panel\\Test", IDD_FW_PANEL) {}
  int ExchangesOut = 0;
  int Validations = 0;
  // Only exchanges out are counted, so panel tests can check that command 1000 exchanges without
  // validating.
  void DoDataExchange(app::UpdateControl &exchange) override {
    ExchangesOut += exchange.IsToControls() ? 0 : 1;
  }
  bool Validate() override {
    ++Validations;
    return true;
  }
};

class FrameworkPanelTest : public FrameworkModalTest {
protected:
  // The rectangle is in screen coordinates.
  RECT Placed(TestPanel &subject) const {
    RECT rect = {};
    subject.GetWindowRect(rect);
    return rect;
  }
  // MakeStore wraps this map. The tests pass true when loading settings and false when saving
  // them.
  std::map<std::string, std::string> values;
};

TEST_F(FrameworkPanelTest, FirstRunPlacesThePanelAtItsTemplatePositionVisible) {
  TestPanel stored;
  // The map is empty, so nothing is restored. The panel appears where a plain CreateModeless of
  // the same template puts it, and visible.
  stored.LoadSettings(*fwtest::MakeStore(values, true));
  stored.CreatePanel(frame->GetHandle());
  EXPECT_TRUE(stored.IsVisible());
  EXPECT_TRUE(stored.IsShown());

  TestPanel plain;
  plain.CreateModeless(frame->GetHandle());
  RECT a = Placed(stored), b = Placed(plain);
  EXPECT_EQ(b.left, a.left);
  EXPECT_EQ(b.top, a.top);
  EXPECT_EQ(b.right, a.right);
}

TEST_F(FrameworkPanelTest, StoredPlacementAndVisibilityAreRestoredButNotTheSize) {
  TestPanel reference;
  reference.CreateModeless(frame->GetHandle());
  RECT templateRect = Placed(reference);

  values["Panel\\Test/WindowLeft"] = "200";
  values["Panel\\Test/WindowTop"] = "150";
  values["Panel\\Test/WindowRight"] = "900";
  values["Panel\\Test/WindowBottom"] = "900";
  values["Panel\\Test/Show"] = "0";
  TestPanel panel;
  // Left and top are taken from the store. The stored right and bottom, 900 each, are not applied:
  // the width stays the template's. Show "0" leaves the panel hidden.
  panel.LoadSettings(*fwtest::MakeStore(values, true));
  panel.CreatePanel(frame->GetHandle());
  RECT rect = Placed(panel);
  EXPECT_EQ(200, rect.left);
  EXPECT_EQ(150, rect.top);
  EXPECT_EQ(templateRect.right - templateRect.left, rect.right - rect.left);
  EXPECT_FALSE(panel.IsVisible());
  EXPECT_FALSE(panel.IsShown());

  // A position from another screen layout (a monitor removed since), nowhere on this one, is
  // brought back into the work area, at its edge nearest to where it was.
  values["Panel\\Test/WindowLeft"] = "-30000";
  values["Panel\\Test/WindowRight"] = "-29800";
  values["Panel\\Test/Show"] = "1";
  TestPanel lost;
  lost.LoadSettings(*fwtest::MakeStore(values, true));
  lost.CreatePanel(frame->GetHandle());
  // Left -30000 and right -29800 lie outside the work area. The panel is moved so its left edge is
  // work.left, top stays at 150, and the width stays the template's.
  RECT work = {};
  SystemParametersInfoA(SPI_GETWORKAREA, 0, &work, 0);
  const RECT back = Placed(lost);
  EXPECT_EQ(work.left, back.left);
  EXPECT_EQ(150, back.top);
  EXPECT_LE(back.right, work.right);
  EXPECT_EQ(templateRect.right - templateRect.left, back.right - back.left);
}

TEST_F(FrameworkPanelTest, CloseBoxHidesAndShowCallsAreTracked) {
  TestPanel panel;
  panel.CreatePanel(frame->GetHandle());
  int refreshes = frame->ToolBarRefreshes;
  // The close box hides the panel instead of destroying it, clears IsShown and makes the frame
  // refresh its tool bar exactly once.
  panel.Send(WM_SYSCOMMAND, SC_CLOSE, 0);
  EXPECT_TRUE(panel.IsWindow());
  EXPECT_FALSE(panel.IsVisible());
  EXPECT_FALSE(panel.IsShown());
  EXPECT_EQ(refreshes + 1, frame->ToolBarRefreshes);

  panel.Show(SW_SHOW);
  EXPECT_TRUE(panel.IsShown());
  // Hidden along with its owner (as when it is minimised) and shown again with it: the
  // user's choice stays "shown".
  ShowOwnedPopups(frame->GetHandle(), FALSE);
  // IsShown follows the user's choice, not the window's visibility: it stays true while the owner
  // hides its popups.
  EXPECT_FALSE(panel.IsVisible());
  EXPECT_TRUE(panel.IsShown());
  ShowOwnedPopups(frame->GetHandle(), TRUE);
  EXPECT_TRUE(panel.IsVisible());
  EXPECT_TRUE(panel.IsShown());

  // Apply in a panel only exchanges.
  panel.Send(WM_COMMAND, 1000, 0);
  // Command 1000 in a panel exchanges out once and never calls Validate.
  EXPECT_EQ(1, panel.ExchangesOut);
  EXPECT_EQ(0, panel.Validations);
}

TEST_F(FrameworkPanelTest, TheRectangleIsRememberedWhenTheWindowGoesWithTheFrame) {
  TestPanel panel;
  panel.CreatePanel(frame->GetHandle());
  // SWP_NOSIZE moves the panel to (321, 222) and keeps its size.
  panel.SetPosition(nullptr, 321, 222, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
  RECT last = Placed(panel);
  panel.Send(WM_CLOSE, 0, 0);
  // Destroying the frame takes the owned panel window with it. GetPlacement still returns the last
  // rectangle afterwards.
  frame->Destroy();
  EXPECT_EQ(nullptr, panel.GetHandle());
  RECT kept = panel.GetPlacement();
  EXPECT_EQ(last.left, kept.left);
  EXPECT_EQ(last.top, kept.top);
  EXPECT_EQ(last.right, kept.right);
  EXPECT_EQ(last.bottom, kept.bottom);

  // The saved values come from the remembered rectangle. Show is "0" because WM_CLOSE hid the
  // panel.
  panel.SaveSettings(*fwtest::MakeStore(values, false));
  EXPECT_EQ("321", values["Panel\\Test/WindowLeft"]);
  EXPECT_EQ("222", values["Panel\\Test/WindowTop"]);
  EXPECT_EQ(std::to_string(last.right), values["Panel\\Test/WindowRight"]);
  EXPECT_EQ("0", values["Panel\\Test/Show"]);
}

// The drawing wrappers on a memory context.
class FrameworkDrawingTest : public FrameworkTest {
protected:
  // The DC is compatible with the screen. Its default brush and pen are recorded so each test can
  // check they are put back.
  void SetUp() override {
    FrameworkTest::SetUp();
    memory = CreateCompatibleDC(nullptr);
    originalBrush = GetCurrentObject(memory, OBJ_BRUSH);
    originalPen = GetCurrentObject(memory, OBJ_PEN);
  }
  // The DC is deleted before the base TearDown runs.
  void TearDown() override {
    DeleteDC(memory);
    FrameworkTest::TearDown();
  }
  HGDIOBJ Current(UINT type) const { return GetCurrentObject(memory, type); }
  HDC memory = nullptr;
  HGDIOBJ originalBrush = nullptr;
  HGDIOBJ originalPen = nullptr;
};

TEST_F(FrameworkDrawingTest, SelectionsArePutBackInOrder) {
  HGDIOBJ firstHandle = nullptr;
  {
    app::GdiObject first(CreateSolidBrush(RGB(1, 2, 3)));
    app::GdiObject second(CreateSolidBrush(RGB(4, 5, 6)));
    app::GdiObject pen(CreatePen(PS_SOLID, 1, RGB(7, 8, 9)));
    firstHandle = first.GetHandle();
    EXPECT_EQ(OBJ_BRUSH, first.GetType());
    EXPECT_EQ(OBJ_PEN, pen.GetType());
    app::DrawItemDC dc(memory);
    dc.Select(first);
    dc.Select(second);
    dc.Select(pen);
    EXPECT_EQ(second.GetHandle(), Current(OBJ_BRUSH));
    EXPECT_EQ(pen.GetHandle(), Current(OBJ_PEN));
    // The second brush replaced what was there before the first one.
    dc.Deselect(OBJ_BRUSH);
    // Deselect puts back the brush that was selected before the wrapper's first brush, not the
    // first brush.
    EXPECT_EQ(originalBrush, Current(OBJ_BRUSH));
    dc.Select(first);
    dc.RestoreAll();
    EXPECT_EQ(originalBrush, Current(OBJ_BRUSH));
    EXPECT_EQ(originalPen, Current(OBJ_PEN));
    dc.Select(second);
    // The objects go before the wrapper here, the wrapper before the objects below: no
    // selected object is deleted either way.
  }
  // After the block the original brush is selected again, the first brush is deleted, and the
  // memory DC itself is still valid.
  EXPECT_EQ(originalBrush, Current(OBJ_BRUSH));
  EXPECT_EQ(0u, GetObjectType(firstHandle));
  EXPECT_EQ(static_cast<DWORD>(OBJ_MEMDC), GetObjectType(memory));

  app::GdiObject brush(CreateSolidBrush(RGB(9, 9, 9)));
  HGDIOBJ handle = brush.GetHandle();
  {
    app::DrawItemDC dc(memory);
    dc.Select(brush);
  }
  EXPECT_EQ(originalBrush, Current(OBJ_BRUSH));
  // The brush outlived the wrapper. Releasing it now deletes it, since it is no longer selected.
  brush.Release();
  EXPECT_EQ(0u, GetObjectType(handle));
}

TEST_F(FrameworkDrawingTest, ReleasingASelectedObjectPutsBackThePreviousOneOnce) {
  app::DrawItemDC dc(memory);
  app::GdiObject brush(CreateSolidBrush(RGB(1, 2, 3)));
  HGDIOBJ handle = brush.GetHandle();
  dc.Select(brush);
  // Releasing a brush while it is selected puts the original brush back, deletes the handle and
  // leaves GetHandle null.
  brush.Release();
  EXPECT_EQ(originalBrush, Current(OBJ_BRUSH));
  EXPECT_EQ(0u, GetObjectType(handle));
  EXPECT_EQ(nullptr, brush.GetHandle());

  HGDIOBJ black = GetStockObject(BLACK_BRUSH);
  SelectObject(memory, black);
  // A black brush selected outside the wrapper survives RestoreAll. The earlier release already
  // restored the original, so there is nothing left to undo.
  dc.RestoreAll();
  EXPECT_EQ(black, Current(OBJ_BRUSH));
  // Puts the default brush back so the DC ends the test as it started.
  SelectObject(memory, originalBrush);
}

TEST_F(FrameworkDrawingTest, TheFirstReplacedBackgroundModeComesBack) {
  SetBkMode(memory, OPAQUE);
  {
    app::DrawItemDC dc(memory);
    // Only the mode the first call replaced, OPAQUE, is remembered. The second TRANSPARENT does
    // not overwrite it, so leaving the block brings OPAQUE back.
    dc.SetBackgroundMode(TRANSPARENT);
    dc.SetBackgroundMode(TRANSPARENT);
    EXPECT_EQ(TRANSPARENT, GetBkMode(memory));
  }
  EXPECT_EQ(OPAQUE, GetBkMode(memory));

  // Stock objects can be held and selected like any other.
  app::GdiObject stock(WHITE_BRUSH);
  // Built from the stock index, the object holds GetStockObject's handle. The wrapper selects it
  // and restores the original when it goes.
  EXPECT_EQ(GetStockObject(WHITE_BRUSH), stock.GetHandle());
  {
    app::DrawItemDC dc(memory);
    dc.Select(stock);
    EXPECT_EQ(stock.GetHandle(), Current(OBJ_BRUSH));
  }
  EXPECT_EQ(originalBrush, Current(OBJ_BRUSH));
}

} // namespace
