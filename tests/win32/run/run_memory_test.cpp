// A picture too large for the memory of a 32-bit process: the run refuses it at start-up with
// the out-of-memory message, before any window exists, and hands nothing back to the host.
#include "run_test_support.h"

#include "plugin/win32/RunPlugin.h"

namespace {

using runtest::Close;
using runtest::RunTest;
using runtest::ShownMessages;
using runtest::TimerScript;

#if defined(__i386__)
int32_t RowCalls = 0;
int32_t WindowsCreated = 0;

int32_t ColorRow(int32_t, int32_t, int32_t count, unsigned char *buffer, int32_t) {
  ++RowCalls;
  for (int32_t i = 0; i < count * 3; ++i)
    buffer[i] = 0;
  return 0;
}
int32_t AlphaRow(int32_t, int32_t, int32_t count, unsigned char *buffer, int32_t, int32_t) {
  ++RowCalls;
  for (int32_t i = 0; i < count; ++i)
    buffer[i] = 255;
  return 0;
}

LRESULT CALLBACK CountCreations(int code, WPARAM wParam, LPARAM lParam) {
  if (code == HCBT_CREATEWND)
    ++WindowsCreated;
  return CallNextHookEx(nullptr, code, wParam, lParam);
}

// 16384 x 16384 pixels: 1 GB for the picture and 1 GB for its recorded copy, which a 2 GB
// address space cannot give beside the program itself. The host's rows are made on demand, so
// the host side needs no memory for it.
TEST_F(RunTest, APictureBeyondTheAddressSpaceIsRefusedBeforeAnyWindow) {
  static app::HostPictureInfo info = {16384, 16384, 24};
  static app::HostRowChannel source = {ColorRow, AlphaRow};
  static app::HostRowChannel destination = {ColorRow, AlphaRow};
  SettingsPath = Folder + "\\host.settings";
  ASSERT_TRUE(app::AcceptHostRecords(&info, &destination, &source, SettingsPath.c_str()));
  RowCalls = 0;
  WindowsCreated = 0;
  TimerScript script({Close()}); // ends a run that should not have started
  HHOOK hook = SetWindowsHookExA(WH_CBT, &CountCreations, nullptr, GetCurrentThreadId());
  const int32_t result = app::RunPlugin(HostWindow);
  UnhookWindowsHookEx(hook);
  EXPECT_FALSE(script.Finished());
  EXPECT_EQ(0, result);
  EXPECT_EQ(std::vector<std::string>{"Out of memory."}, ShownMessages());
  EXPECT_EQ(0, RowCalls);
  EXPECT_EQ(0, WindowsCreated);
  EXPECT_TRUE(IsWindowEnabled(HostWindow));
}
#endif

} // namespace
