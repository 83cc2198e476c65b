// A stand-in for a tablet driver's WinTab library, built as "wintab32.dll" into a folder of its
// own beside copies of the host program and the plug-in, which loads it as it would load a
// driver's. It answers the plug-in's WinTab calls and announces packets to the context's window
// when the host program's driver hands it a pen position (StandInTabletPacket).
//
// The variable BRUSHMOTE_STAND_IN_TABLET makes it fail as a faulty driver might:
//   refuse-open  WTOpenA gives no context
//   no-info      WTInfoA knows nothing
//   big-info     WTInfoA asks for records far larger than the interface's
//   no-packet    WTPacket never finds the packet announced
//   wild         packets with pressures and positions far outside the device's axes
#include "ui/win32/WinTab.h"

#include <windows.h>

#include <cstring>
#include <string>

using namespace app::wintab;

namespace {

const LONG PressureMax = 1023;
// The proximity message's place after the context's first message.
const UINT ProximityOffset = 5;

struct STATE {
  HWND Window = nullptr;
  UINT Base = MessageBase;
  bool Open = false;
  UINT Serial = 0;
  PACKET Packet{};
};
STATE State;
HCTX const TheContext = reinterpret_cast<HCTX>(static_cast<INT_PTR>(0x7AB1E7));

std::string Fault() {
  char text[64] = {};
  GetEnvironmentVariableA("BRUSHMOTE_STAND_IN_TABLET", text, sizeof text);
  return text;
}

} // namespace

extern "C" {

UINT WINAPI WTInfoA(UINT category, UINT index, LPVOID output) {
  const std::string fault = Fault();
  if (fault == "no-info")
    return 0;
  if (fault == "big-info")
    return 1u << 20;
  if (category == InfoDefaultContext || category == InfoDefaultSystemContext) {
    if (output != nullptr) {
      LOGCONTEXTA context{};
      std::strcpy(context.lcName, "Stand-in");
      context.lcOptions = ContextSystem;
      context.lcMsgBase = MessageBase;
      context.lcPktData = PacketFields;
      context.lcBtnDnMask = context.lcBtnUpMask = 1;
      context.lcInExtX = context.lcOutExtX = 32768;
      context.lcInExtY = context.lcOutExtY = 32768;
      std::memcpy(output, &context, sizeof context);
    }
    return sizeof(LOGCONTEXTA);
  }
  if (category == InfoDevices && index == DeviceNormalPressure) {
    if (output != nullptr) {
      const AXIS axis = {0, PressureMax, 0, 0};
      std::memcpy(output, &axis, sizeof axis);
    }
    return sizeof(AXIS);
  }
  return 0;
}

HCTX WINAPI WTOpenA(HWND window, LOGCONTEXTA *context, BOOL) {
  if (Fault() == "refuse-open" || context == nullptr || State.Open)
    return nullptr;
  State.Window = window;
  State.Base = context->lcMsgBase;
  State.Open = true;
  return TheContext;
}

BOOL WINAPI WTClose(HCTX context) {
  if (context != TheContext || !State.Open)
    return FALSE;
  State.Open = false;
  State.Window = nullptr;
  return TRUE;
}

BOOL WINAPI WTPacket(HCTX context, UINT serial, LPVOID packet) {
  if (context != TheContext || !State.Open || serial != State.Serial || Fault() == "no-packet")
    return FALSE;
  if (packet != nullptr)
    std::memcpy(packet, &State.Packet, sizeof State.Packet);
  return TRUE;
}

// The pen at screen position (x, y) with the buttons and the pressure (0..1): announces the
// packet to the context's window. FALSE while no context is open.
BOOL WINAPI StandInTabletPacket(DWORD buttons, double pressure, LONG x, LONG y) {
  if (!State.Open)
    return FALSE;
  PACKET packet{buttons, x, y, static_cast<UINT>(pressure * PressureMax + 0.5)};
  if (Fault() == "wild")
    packet = {buttons, -2000000000, 2000000000, 0xFFFFFFF0u};
  State.Packet = packet;
  ++State.Serial;
  return PostMessageA(State.Window, State.Base, State.Serial, reinterpret_cast<LPARAM>(TheContext));
}

// The pen came near the tablet (TRUE) or went away from it: announced to the context's window.
// FALSE while no context is open.
BOOL WINAPI StandInTabletProximity(BOOL entering) {
  if (!State.Open)
    return FALSE;
  return PostMessageA(State.Window, State.Base + ProximityOffset,
                      reinterpret_cast<WPARAM>(TheContext),
                      MAKELPARAM(entering ? 1 : 0, entering ? 1 : 0));
}

// The window of the open context; null while none is open.
HWND WINAPI StandInTabletOwner() { return State.Open ? State.Window : nullptr; }

} // extern "C"
