/*
 * Turns a pen's pressure into one reading per TabletPen, fed from two sources: WinTab packets of
 * the context that Open creates, and pointer pen information read through a function looked up
 * once per process. Open loads the library and reads the default context and the pressure axis. It
 * then opens a context that announces packets and proximity to the window, and keeps the library,
 * the close and packet functions, the context and the axis together in the member. Close gives
 * them back and resets the member. OnPacket and OnPointer set Pressure from a raw value and its
 * range. EndStroke and the pen's leaving set it back to 1. The last pressed pressure and the
 * pen-information function are shared by every TabletPen of the process.
 */
#include "ui/win32/TabletPen.h"

#include "ui/PenInput.h"
#include "ui/win32/WinTab.h"

#include <cstring>
#include <vector>

namespace app {

// Library, CloseContext, ReadPacket, Context and PressureAxis are set together by a successful
// Open and cleared together by Close; Pressure 1 means full pressure.
struct TabletPenMember {
  HMODULE Library = nullptr;
  wintab::CloseFunction CloseContext = nullptr;
  wintab::PacketFunction ReadPacket = nullptr;
  wintab::HCTX Context = nullptr;
  wintab::AXIS PressureAxis{};
  double Pressure = 1;
};

namespace {

// Shared by all pens of the process: any pen's pressed reading updates these, and LastPressed
// reads them.
bool PressedOnce = false;
double LastPressedPressure = 1;

// A pointer's pressure runs from 0 to this.
const UINT32 PointerPressureMax = 1024;

// While PenInfoResolved is true, PenInfo is the final choice, null included;
// SetPenInfoFunction(nullptr) clears the flag, so the next OnPointer looks the system's function
// up again.
TabletPen::PenInfoFunction PenInfo = nullptr;
bool PenInfoResolved = false;

// The system's GetPointerPenInfo, looked up once; null where the system has none.
TabletPen::PenInfoFunction SystemPenInfo() {
  HMODULE user = GetModuleHandleW(L"user32.dll");
  return user == nullptr ? nullptr
                         : reinterpret_cast<TabletPen::PenInfoFunction>(
                               reinterpret_cast<void *>(GetProcAddress(user, "GetPointerPenInfo")));
}

void NotePressed(double pressure) {
  PressedOnce = true;
  LastPressedPressure = pressure;
}

// Asks the driver for one record; a driver that wants a larger record than the one declared
// here is refused, so that it never writes beyond it.
template <typename R> bool ReadInfo(wintab::InfoFunction info, UINT category, UINT index, R &out) {
  // With a null output the driver returns only the record's size; 0 means it has no such record.
  const UINT size = info(category, index, nullptr);
  if (size == 0 || size > sizeof out)
    return false;
  // Zeroed, so any bytes the driver leaves unwritten read as 0 in the copy.
  std::vector<unsigned char> buffer(sizeof out, 0);
  if (info(category, index, buffer.data()) == 0)
    return false;
  std::memcpy(&out, buffer.data(), sizeof out);
  return true;
}

template <typename F> F Function(HMODULE library, const char *name) {
  return reinterpret_cast<F>(reinterpret_cast<void *>(GetProcAddress(library, name)));
}

} // namespace

TabletPen::TabletPen() : Member(std::make_unique<TabletPenMember>()) {}

TabletPen::~TabletPen() { Close(); }

UINT TabletPen::PacketMessage() { return wintab::MessagePacket; }

bool TabletPen::Open(HWND window) {
  // Reopening first gives back the previous context and library.
  Close();
  TabletPenMember &m = *Member;
  HMODULE library = LoadLibraryW(L"wintab32.dll");
  if (library == nullptr)
    return false;
  const auto info = Function<wintab::InfoFunction>(library, "WTInfoA");
  const auto open = Function<wintab::OpenFunction>(library, "WTOpenA");
  const auto close = Function<wintab::CloseFunction>(library, "WTClose");
  const auto packet = Function<wintab::PacketFunction>(library, "WTPacket");
  wintab::LOGCONTEXTA context{};
  wintab::AXIS axis{};
  wintab::HCTX opened = nullptr;
  // The context is opened only when all four functions exist, both records read, and the pressure
  // axis has a maximum above its minimum.
  if (info != nullptr && open != nullptr && close != nullptr && packet != nullptr &&
      ReadInfo(info, wintab::InfoDefaultContext, 0, context) &&
      ReadInfo(info, wintab::InfoDevices, wintab::DeviceNormalPressure, axis) &&
      axis.axMax > axis.axMin) {
    std::strcpy(context.lcName, "Brushmote");
    context.lcOptions |= wintab::ContextMessages | wintab::ContextSystem;
    context.lcMsgBase = wintab::MessageBase;
    context.lcPktData = wintab::PacketFields;
    context.lcPktMode = 0; // absolute values
    context.lcMoveMask = wintab::PacketFields;
    // Releases are reported for the same buttons whose presses are, so a lift arrives as a packet
    // with no buttons down.
    context.lcBtnUpMask = context.lcBtnDnMask;
    opened = open(window, &context, TRUE);
  }
  // Any failure above ends here, so the library is kept only with an open context.
  if (opened == nullptr) {
    FreeLibrary(library);
    return false;
  }
  m.Library = library;
  m.CloseContext = close;
  m.ReadPacket = packet;
  m.Context = opened;
  m.PressureAxis = axis;
  m.Pressure = 1;
  return true;
}

void TabletPen::Close() {
  TabletPenMember &m = *Member;
  if (m.Context != nullptr)
    m.CloseContext(m.Context);
  if (m.Library != nullptr)
    FreeLibrary(m.Library);
  // Resetting makes IsOpen false and Pressure full again.
  m = TabletPenMember{};
}

bool TabletPen::IsOpen() const { return Member->Context != nullptr; }

void TabletPen::OnPacket(WPARAM serial, LPARAM context) {
  TabletPenMember &m = *Member;
  if (m.Context == nullptr || reinterpret_cast<wintab::HCTX>(context) != m.Context)
    return;
  // Room beyond the declared packet, for a driver that writes more fields than were asked for.
  union {
    wintab::PACKET Packet;
    unsigned char Room[256];
  } read{};
  // On a failed read the previous Pressure stays.
  if (!m.ReadPacket(m.Context, static_cast<UINT>(serial), &read))
    return;
  m.Pressure = PacketPressure(read.Packet.NormalPressure, m.PressureAxis.axMin,
                              m.PressureAxis.axMax, read.Packet.Buttons);
  // Only a packet with a button down counts for LastPressed.
  if (read.Packet.Buttons != 0)
    NotePressed(m.Pressure);
}

UINT TabletPen::ProximityMessage() { return wintab::MessageProximity; }

void TabletPen::OnProximity(WPARAM context, LPARAM proximity) {
  TabletPenMember &m = *Member;
  if (m.Context == nullptr || reinterpret_cast<wintab::HCTX>(context) != m.Context)
    return;
  if (LOWORD(proximity) == 0)
    EndStroke(); // a pen gone away presses no more
}

void TabletPen::EndStroke() { Member->Pressure = 1; }

void TabletPen::SetPenInfoFunction(PenInfoFunction function) {
  PenInfo = function;
  PenInfoResolved = function != nullptr;
}

void TabletPen::OnPointer(WPARAM wParam) {
  if (!PenInfoResolved) {
    PenInfo = SystemPenInfo();
    PenInfoResolved = true;
  }
  POINTER_PEN_INFO info{};
  // The pointer id comes from wParam; the function fails for a pointer that is not a pen.
  if (PenInfo == nullptr || !PenInfo(GET_POINTERID_WPARAM(wParam), &info))
    return; // no pen, or no way to ask: the mouse's full pressure stays
  const bool touching = (info.pointerInfo.pointerFlags & POINTER_FLAG_INCONTACT) != 0;
  // The reading counts as pressed only when the pen touches and reports pressure; otherwise 0
  // buttons is passed on.
  const bool pressed = touching && (info.penMask & PEN_MASK_PRESSURE) != 0;
  Member->Pressure = PacketPressure(info.pressure, 0, PointerPressureMax, pressed ? 1 : 0);
  if (pressed)
    NotePressed(Member->Pressure);
}

bool TabletPen::LastPressed(double &pressure) {
  pressure = LastPressedPressure;
  return PressedOnce;
}

double TabletPen::Pressure() const { return Member->Pressure; }

} // namespace app
