// The pen's pressure from pen pointer messages, with a stand-in for the system's pen-information
// function.
#include "ui/win32/TabletPen.h"

#include <gtest/gtest.h>
#include <windows.h>

namespace {

// Pointer 1 presses at half, 2 hovers, 3 is no pen, 4 reports more than the axis holds, 5 is in
// contact without a pressure reading.
BOOL WINAPI StandInPenInfo(UINT32 pointer, POINTER_PEN_INFO *info) {
  if (pointer == 3)
    return FALSE;
  *info = POINTER_PEN_INFO{};
  info->pointerInfo.pointerType = PT_PEN;
  info->pointerInfo.pointerId = pointer;
  info->pointerInfo.pointerFlags =
      pointer == 2 ? POINTER_FLAG_INRANGE : POINTER_FLAG_INRANGE | POINTER_FLAG_INCONTACT;
  info->penMask = pointer == 5 ? 0 : PEN_MASK_PRESSURE;
  info->pressure = pointer == 4 ? 70000 : 512;
  return TRUE;
}

WPARAM Pointer(UINT32 id) { return MAKEWPARAM(id, POINTER_FLAG_INRANGE); }

TEST(TabletPen, PenPointerMessagesGiveTheirPressure) {
  app::TabletPen::SetPenInfoFunction(StandInPenInfo);
  app::TabletPen pen;
  EXPECT_EQ(1.0, pen.Pressure());
  const struct {
    UINT32 pointer;
    double pressure;
  } cases[] = {
      {1, 0.5}, {3, 0.5}, // a pointer that is no pen leaves the pen's reading
      {2, 1.0}, {1, 0.5}, {4, 1.0}, {1, 0.5}, {5, 1.0},
  };
  for (const auto &c : cases) {
    pen.OnPointer(Pointer(c.pointer));
    EXPECT_EQ(c.pressure, pen.Pressure()) << "pointer " << c.pointer;
  }
  double last = 0;
  EXPECT_TRUE(app::TabletPen::LastPressed(last));
  EXPECT_EQ(0.5, last);
  app::TabletPen::SetPenInfoFunction(nullptr);
}

TEST(TabletPen, WithoutThePenFunctionPointerMessagesChangeNothing) {
  app::TabletPen::SetPenInfoFunction(nullptr);
  HMODULE user = GetModuleHandleW(L"user32.dll");
  const bool systemHasIt = GetProcAddress(user, "GetPointerPenInfo") != nullptr;
  app::TabletPen pen;
  pen.OnPointer(Pointer(1)); // no such pointer on this system: nothing read
  EXPECT_EQ(1.0, pen.Pressure()) << (systemHasIt ? "with" : "without") << " GetPointerPenInfo";
}

} // namespace
