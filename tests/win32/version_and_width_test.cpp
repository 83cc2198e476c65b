// What the built library and host program say about themselves (their version resources), and
// how the exports are called on 32-bit Windows.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <string>
#include <vector>

namespace {

std::string TestFolder() {
  char name[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, name, MAX_PATH);
  std::string path(name);
  return path.substr(0, path.find_last_of('\\') + 1);
}

// The version resource of a file as Windows reads it.
struct VersionInfo {
  bool Found = false;
  DWORD FileMS = 0, FileLS = 0, ProductMS = 0, ProductLS = 0, FileType = 0;
  std::string FileVersion, ProductVersion, ProductName, Description, OriginalName;
};

std::string Text(std::vector<char> &block, const char *name) {
  char *value = nullptr;
  UINT length = 0;
  std::string path = std::string("\\StringFileInfo\\040904E4\\") + name;
  if (!VerQueryValueA(block.data(), path.c_str(), reinterpret_cast<void **>(&value), &length) ||
      value == nullptr)
    return "(none)";
  return std::string(value);
}

VersionInfo ReadVersion(const std::string &file) {
  VersionInfo info;
  DWORD ignored = 0;
  DWORD size = GetFileVersionInfoSizeA(file.c_str(), &ignored);
  if (size == 0)
    return info;
  std::vector<char> block(size);
  if (!GetFileVersionInfoA(file.c_str(), 0, size, block.data()))
    return info;
  VS_FIXEDFILEINFO *fixed = nullptr;
  UINT length = 0;
  if (!VerQueryValueA(block.data(), "\\", reinterpret_cast<void **>(&fixed), &length) ||
      length < sizeof(VS_FIXEDFILEINFO) || fixed->dwSignature != VS_FFI_SIGNATURE)
    return info;
  info.Found = true;
  info.FileMS = fixed->dwFileVersionMS;
  info.FileLS = fixed->dwFileVersionLS;
  info.ProductMS = fixed->dwProductVersionMS;
  info.ProductLS = fixed->dwProductVersionLS;
  info.FileType = fixed->dwFileType;
  info.FileVersion = Text(block, "FileVersion");
  info.ProductVersion = Text(block, "ProductVersion");
  info.ProductName = Text(block, "ProductName");
  info.Description = Text(block, "FileDescription");
  info.OriginalName = Text(block, "OriginalFilename");
  return info;
}

TEST(VersionResource, LibraryAndHostCarryTheProjectVersion) {
  const std::string width = sizeof(void *) == 4 ? "(32-bit)" : "(64-bit)";
  struct Case {
    const char *File;
    DWORD Type;
  } cases[] = {{BRUSHMOTE_DLL_PATH, VFT_DLL}, {BRUSHMOTE_HOST_PATH, VFT_APP}};
  const WORD numbers[] = {BRUSHMOTE_VERSION_NUMBERS}; // major, minor, patch, tweak
  for (const Case &c : cases) {
    SCOPED_TRACE(c.File);
    VersionInfo info = ReadVersion(TestFolder() + c.File);
    ASSERT_TRUE(info.Found);
    std::printf("%s: file version %u.%u.%u.%u \"%s\", product version \"%s\", \"%s\"\n", c.File,
                unsigned(HIWORD(info.FileMS)), unsigned(LOWORD(info.FileMS)),
                unsigned(HIWORD(info.FileLS)), unsigned(LOWORD(info.FileLS)),
                info.FileVersion.c_str(), info.ProductVersion.c_str(), info.Description.c_str());
    EXPECT_EQ(info.FileMS, DWORD(MAKELONG(numbers[1], numbers[0])));
    EXPECT_EQ(info.FileLS, DWORD(MAKELONG(numbers[3], numbers[2])));
    EXPECT_EQ(info.ProductMS, info.FileMS);
    EXPECT_EQ(info.ProductLS, info.FileLS);
    EXPECT_EQ(info.FileType, c.Type);
    EXPECT_EQ(info.FileVersion, BRUSHMOTE_VERSION);
    EXPECT_EQ(info.ProductVersion, BRUSHMOTE_VERSION);
    EXPECT_EQ(info.ProductName, "Brushmote");
    EXPECT_EQ(info.OriginalName, c.File);
    EXPECT_NE(info.Description.find(width), std::string::npos) << info.Description;
  }
}

#if defined(__i386__)
// Calls `function` with `count` zero arguments pushed on the stack and returns how many bytes
// of them the function itself took off again: 0 for a plain C function, whose caller cleans
// up, and 4 * count for one with the system's own calling convention.
int BytesPoppedByCallee(void *function, int count) {
  int popped;
  asm volatile("mov %%esp, %%esi\n\t"
               "mov %2, %%ecx\n\t"
               "1:\n\t"
               "push $0\n\t"
               "loop 1b\n\t"
               "call *%1\n\t"
               "mov %%esp, %0\n\t"
               "sub %%esi, %0\n\t"
               "mov %%esi, %%esp\n\t"
               : "=&r"(popped)
               : "r"(function), "m"(count)
               : "eax", "ecx", "edx", "esi", "memory", "cc");
  return popped + 4 * count;
}

// The exports are plain C functions under every name: a host that cleans up after the call
// (as 32-bit editors do) finds its stack as it left it. Null records make both return at once.
TEST(PluginWidth, ExportsLeaveTheStackToTheCaller) {
  HMODULE library = LoadLibraryA(BRUSHMOTE_DLL_PATH);
  ASSERT_NE(library, nullptr);
  struct Case {
    const char *Name;
    int Arguments;
  } cases[] = {
      {"FilterGetTitle", 4}, {"_FilterGetTitle", 4}, {"FilterProc", 5}, {"_FilterProc", 5}};
  for (const Case &c : cases) {
    void *function = reinterpret_cast<void *>(GetProcAddress(library, c.Name));
    ASSERT_NE(function, nullptr) << c.Name;
    EXPECT_EQ(BytesPoppedByCallee(function, c.Arguments), 0) << c.Name;
  }
  FreeLibrary(library);
}
#endif

} // namespace
