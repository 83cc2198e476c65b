// The few records, constants and functions of a tablet driver's WinTab interface that the
// picture view uses, declared from the interface's public documentation. The driver's library,
// "wintab32.dll", is loaded at run time by name; no part of the program links it.
#pragma once

#include <windows.h>

namespace app::wintab {

using HCTX = HANDLE;
using WTPKT = DWORD;
using FIX32 = DWORD;

// Categories and indices of WTInfoA.
enum : UINT {
  InfoDefaultContext = 3, // WTI_DEFCONTEXT: the whole LOGCONTEXTA
  InfoDefaultSystemContext = 4,
  InfoDevices = 100,         // WTI_DEVICES
  DeviceNormalPressure = 15, // DVC_NPRESSURE: an AXIS
};

// Packet fields (the context's lcPktData); a packet holds the chosen fields in this order.
enum : WTPKT {
  PacketButtons = 0x0040,
  PacketX = 0x0080,
  PacketY = 0x0100,
  PacketNormalPressure = 0x0400,
};

// Context options.
enum : UINT {
  ContextSystem = 0x0001,   // CXO_SYSTEM: the pen moves the system pointer
  ContextMessages = 0x0004, // CXO_MESSAGES: packets are announced to the window
};

// The messages of a context, from lcMsgBase: + 0 announces a packet (wParam its serial number,
// lParam the context); + 5 tells that the pen came near the context or went away from it (wParam
// the context, lParam's low word nonzero when it came).
enum : UINT {
  MessageBase = 0x7FF0,
  MessagePacket = MessageBase + 0,
  MessageProximity = MessageBase + 5,
};

struct AXIS {
  LONG axMin;
  LONG axMax;
  UINT axUnits;
  FIX32 axResolution;
};

struct LOGCONTEXTA {
  char lcName[40];
  UINT lcOptions;
  UINT lcStatus;
  UINT lcLocks;
  UINT lcMsgBase;
  UINT lcDevice;
  UINT lcPktRate;
  WTPKT lcPktData;
  WTPKT lcPktMode;
  WTPKT lcMoveMask;
  DWORD lcBtnDnMask;
  DWORD lcBtnUpMask;
  LONG lcInOrgX, lcInOrgY, lcInOrgZ;
  LONG lcInExtX, lcInExtY, lcInExtZ;
  LONG lcOutOrgX, lcOutOrgY, lcOutOrgZ;
  LONG lcOutExtX, lcOutExtY, lcOutExtZ;
  FIX32 lcSensX, lcSensY, lcSensZ;
  BOOL lcSysMode;
  int lcSysOrgX, lcSysOrgY;
  int lcSysExtX, lcSysExtY;
  FIX32 lcSysSensX, lcSysSensY;
};

// The packet of a context opened with PacketButtons | PacketX | PacketY | PacketNormalPressure.
struct PACKET {
  DWORD Buttons;
  LONG X;
  LONG Y;
  UINT NormalPressure;
};
enum : WTPKT { PacketFields = PacketButtons | PacketX | PacketY | PacketNormalPressure };

using InfoFunction = UINT(WINAPI *)(UINT category, UINT index, LPVOID output);
using OpenFunction = HCTX(WINAPI *)(HWND window, LOGCONTEXTA *context, BOOL enable);
using CloseFunction = BOOL(WINAPI *)(HCTX context);
using PacketFunction = BOOL(WINAPI *)(HCTX context, UINT serial, LPVOID packet);

} // namespace app::wintab
