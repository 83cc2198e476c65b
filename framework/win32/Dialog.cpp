/*
 * Gives resource-template dialogs a C++ object and routes their messages to virtual handlers.
 * InitialDialogProc binds the object to the window on WM_INITDIALOG through DWLP_USER and installs
 * SharedDialogProc for every later message. SharedDialogProc calls WindowProc, reports any
 * std::exception, and unbinds the object at WM_NCDESTROY. Commands are ignored until
 * initialisation has finished and while UpdateData is exchanging values. The Modal flag decides
 * whether the dialog is closed with EndDialog or by destroying its window.
 */
#include "framework/win32/Dialog.h"

#include "foundation/Exception.h"
#include "framework/win32/Command.h"
#include "framework/win32/DC.h"
#include "framework/win32/ErrorReport.h"
#include "framework/win32/Modal.h"
#include "framework/win32/ToolTip.h"
#include "framework/win32/UpdateControl.h"
#include "services/win32/Library.h"

#include <exception>

namespace app {

struct DialogMember {
  ToolTip Tip;
  int32_t TemplateId = 0;
  bool Modal = false;
  bool Initialised = false;
  // This flag is true only inside UpdateData. It stops nested exchanges, and it stops command
  // handling while values are being written into the controls.
  bool Exchanging = false;
  // The initialisation failed and was reported; the dialog window is gone.
  bool InitialisationFailed = false;
};

namespace {

// Takes the dialog down when the initialisation is left by an exception.
class WindowDestroyer {
public:
  // The count of exceptions in flight is taken here, so that the destructor acts only when a new
  // exception leaves this scope.
  WindowDestroyer(HWND window, bool modal)
      : Window(window), Modal(modal), Uncaught(std::uncaught_exceptions()) {}
  WindowDestroyer(const WindowDestroyer &) = delete;
  WindowDestroyer &operator=(const WindowDestroyer &) = delete;
  ~WindowDestroyer() {
    if (std::uncaught_exceptions() <= Uncaught || !IsWindow(Window)) {
      return;
    }
    if (Modal) {
      // A modal dialog must be ended, so that its run returns.
      EndDialog(Window, IDCANCEL);
    }
    DestroyWindow(Window);
  }

private:
  HWND Window;
  bool Modal;
  int Uncaught;
};

// Clears the exchange flag also when the exchange is left by an exception, so that the dialog
// goes on exchanging afterwards.
class ExchangeFlag {
public:
  explicit ExchangeFlag(bool &flag) : Flag(flag) { Flag = true; }
  ExchangeFlag(const ExchangeFlag &) = delete;
  ExchangeFlag &operator=(const ExchangeFlag &) = delete;
  ~ExchangeFlag() { Flag = false; }

private:
  bool &Flag;
};

// The result is null before InitialDialogProc binds the object and after the object has been
// unbound.
Dialog *DialogOf(HWND dialog) {
  return reinterpret_cast<Dialog *>(GetWindowLongPtrA(dialog, DWLP_USER));
}

} // namespace

Dialog::Dialog(int32_t templateId) : Member(std::make_unique<DialogMember>()) {
  Member->TemplateId = templateId;
}

Dialog::~Dialog() {
  // Taken down here, while this object is still a dialog, so that the dialog's last messages
  // are routed as a dialog's.
  HWND window = GetHandle();
  if (window != nullptr && ::IsWindow(window)) {
    DestroyWindow(window);
  }
  // If the window outlives DestroyWindow, the binding is cleared so that later messages find no
  // object.
  if (window != nullptr && ::IsWindow(window) && DialogOf(window) == this) {
    SetWindowLongPtrA(window, DWLP_USER, 0);
  }
}

// Returning TRUE tells the dialog manager that the message was handled; returning FALSE leaves it
// to the default dialog handling.
LRESULT Dialog::WindowProc(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
  case WM_DESTROY:
    // The tip window, owned by the dialog, is already gone or goes now.
    Member->Tip.Destroy();
    OnDestroy();
    return TRUE;
  case WM_CLOSE:
    Close();
    return TRUE;
  case WM_DRAWITEM:
    OnDrawItem(static_cast<int32_t>(wParam), reinterpret_cast<DRAWITEMSTRUCT *>(lParam));
    return TRUE;
  case WM_NOTIFY: {
    auto *header = reinterpret_cast<NMHDR *>(lParam);
    if (header != nullptr && header->code == TTN_GETDISPINFOA) {
      SupplyTipText(*reinterpret_cast<NMTTDISPINFOA *>(lParam));
    }
    return TRUE;
  }
  case WM_INITDIALOG: {
    // The destroyer is built before OnInitDialog, so an exception from OnInitDialog or UpdateData
    // takes the window down before InitialDialogProc catches and reports it.
    WindowDestroyer destroyer(GetHandle(), Member->Modal);
    OnInitDialog();
    Member->Initialised = true;
    // The argument true copies values into the controls.
    UpdateData(true);
    return TRUE;
  }
  case WM_COMMAND:
    if (Member->Initialised && !Member->Exchanging) {
      OnCommand(LOWORD(wParam), HIWORD(wParam), reinterpret_cast<HWND>(lParam));
    }
    return TRUE;
  case WM_APP_UPDATECOMMAND:
    // lParam carries a pointer to a Command; a value of 0 is skipped.
    if (lParam != 0) {
      OnUpdateCommand(static_cast<int32_t>(wParam), *reinterpret_cast<Command *>(lParam));
    }
    return TRUE;
  case WM_APP_CONTROLNOTIFY:
    OnControlNotify(LOWORD(wParam), HIWORD(wParam), lParam);
    return TRUE;
  default:
    return FALSE;
  }
}

void Dialog::Destroy() {
  // EndDialog is what makes DialogBoxParamA return in DoModal; a modeless dialog is destroyed
  // instead.
  if (Member->Modal) {
    EndDialog(GetHandle(), IDCANCEL);
  } else {
    Window::Destroy();
  }
}

void Dialog::Close() {
  if (Member->Modal) {
    EndDialog(GetHandle(), IDCANCEL);
  } else {
    Window::Destroy();
  }
}

void Dialog::OnCommand(int32_t id, int32_t, HWND) {
  switch (id) {
  case IDOK:
    OnOK();
    break;
  case IDCANCEL:
    if (Member->Modal) {
      EndDialog(GetHandle(), IDCANCEL);
    }
    break;
  case ApplyId:
    OnApply();
    break;
  default:
    break;
  }
}

void Dialog::OnInitDialog() {}

void Dialog::OnUpdateCommand(int32_t, Command &) {}

void Dialog::OnControlNotify(int32_t, int32_t, LPARAM) {}

void Dialog::OnOK() {
  // The argument false reads the controls. A modal dialog ends only when Validate passes; a
  // modeless dialog just reads.
  UpdateData(false);
  if (Member->Modal && Validate()) {
    EndDialog(GetHandle(), IDOK);
  }
}

void Dialog::DoDataExchange(UpdateControl &) {}

void Dialog::OnDrawItem(int32_t id, DRAWITEMSTRUCT *item) {
  SendItemMessage(id, WM_APP_DRAWITEM, reinterpret_cast<WPARAM>(item), 0);
}

void Dialog::OnApply() {
  UpdateData(false);
  if (Member->Modal) {
    Validate();
  }
}

bool Dialog::Validate() { return true; }

void Dialog::CreateModeless(HWND owner) {
  Member->Modal = false;
  Member->Initialised = false;
  Member->InitialisationFailed = false;
  // Passing this lets InitialDialogProc receive the object as lParam. WM_INITDIALOG runs inside
  // this call.
  HWND window = CreateDialogParamA(GetLibraryHandle(), MAKEINTRESOURCEA(Member->TemplateId), owner,
                                   &InitialDialogProc, reinterpret_cast<LPARAM>(this));
  // A window that was destroyed during initialisation fails the IsWindow check.
  if (window == nullptr || !::IsWindow(window)) {
    throw Exception(ErrorCreateWindow);
  }
  Member->Tip.CreateTipWindow(window);
  Member->Tip.AddTools(window);
}

int32_t Dialog::DoModal(HWND parent) {
  Member->Modal = true;
  Member->Initialised = false;
  Member->InitialisationFailed = false;
  // The guard lives for the whole DialogBoxParamA call.
  Modal guard;
  guard.DisableOwnerWindows();
  INT_PTR result = DialogBoxParamA(GetLibraryHandle(), MAKEINTRESOURCEA(Member->TemplateId), parent,
                                   &InitialDialogProc, reinterpret_cast<LPARAM>(this));
  // This is checked before the -1 test, so a failure that was already reported is not turned into
  // a create-window error.
  if (Member->InitialisationFailed) {
    return IDCANCEL; // already reported
  }
  if (result == -1) {
    throw Exception(ErrorCreateWindow);
  }
  return static_cast<int32_t>(result);
}

void Dialog::UpdateData(bool toControls) {
  if (Member->Exchanging) {
    return;
  }
  ExchangeFlag flag(Member->Exchanging);
  UpdateControl exchange(*this, toControls);
  DoDataExchange(exchange);
}

void Dialog::EnableItem(int32_t id, bool enable) {
  EnableWindow(GetItem(id), enable ? TRUE : FALSE);
}

// The bitmaps array needs count entries, parallel to the table. Each GdiObject owns its loaded
// bitmap, and the button is only given the handle.
void Dialog::SetButtonBitmaps(GdiObject *bitmaps, const BUTTON_BITMAP *table, int32_t count) {
  for (int32_t index = 0; index < count; ++index) {
    // The artwork's light grey becomes the system's button face, its greys the 3-D shades.
    auto bitmap =
        static_cast<HBITMAP>(LoadImageA(GetLibraryHandle(), MAKEINTRESOURCEA(table[index].BitmapId),
                                        IMAGE_BITMAP, 0, 0, LR_LOADMAP3DCOLORS));
    bitmaps[index].Attach(bitmap);
    SendItemMessage(table[index].Id, BM_SETIMAGE, IMAGE_BITMAP, reinterpret_cast<LPARAM>(bitmap));
  }
}

bool Dialog::IsInitialised() const { return Member->Initialised; }

bool Dialog::IsModal() const { return Member->Modal; }

int32_t Dialog::GetTemplateId() const { return Member->TemplateId; }

INT_PTR CALLBACK InitialDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  // Messages that arrive before WM_INITDIALOG get default handling, since no object is bound yet.
  if (message != WM_INITDIALOG) {
    return FALSE;
  }
  auto *object = reinterpret_cast<Dialog *>(lParam);
  if (object == nullptr) {
    return FALSE;
  }
  // The object is bound before WindowProc runs, so GetHandle works inside OnInitDialog and later
  // messages reach SharedDialogProc.
  object->SetHandle(dialog);
  SetWindowLongPtrA(dialog, DWLP_USER, reinterpret_cast<LONG_PTR>(object));
  SetWindowLongPtrA(dialog, DWLP_DLGPROC, reinterpret_cast<LONG_PTR>(&SharedDialogProc));
  try {
    object->WindowProc(WM_INITDIALOG, wParam, lParam);
  } catch (const std::exception &exception) {
    // DoModal reads this flag to return IDCANCEL without reporting again.
    object->Member->InitialisationFailed = true;
    ReportException(nullptr, exception);
  }
  return TRUE;
}

INT_PTR CALLBACK SharedDialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
  Dialog *object = DialogOf(dialog);
  if (object == nullptr) {
    return FALSE;
  }
  INT_PTR result = FALSE;
  // Only exceptions derived from std::exception are caught and reported here.
  try {
    result = object->WindowProc(message, wParam, lParam);
  } catch (const std::exception &exception) {
    ReportException(nullptr, exception);
    result = FALSE;
  }
  // WM_NCDESTROY is the window's last message. The binding is cleared only if it still points at
  // this object.
  if (message == WM_NCDESTROY && DialogOf(dialog) == object) {
    SetWindowLongPtrA(dialog, DWLP_USER, 0);
  }
  return result;
}

} // namespace app
