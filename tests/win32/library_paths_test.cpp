// The folder rules as the running plug-in applies them to its own module and the host's
// settings path.
#include "services/HostPicture.h"
#include "services/Registry.h"
#include "services/String.h"
#include "services/win32/Library.h"
#include "services/win32/RegistryMedia.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

namespace {

// Row callbacks that touch no buffer and return 0; they only fill the channel records that
// AcceptHostRecords needs, since these tests never move pixels.
int32_t NoRow(int32_t, int32_t, int32_t, unsigned char *, int32_t) { return 0; }
int32_t NoAlpha(int32_t, int32_t, int32_t, unsigned char *, int32_t, int32_t) { return 0; }

// Keeps the trailing backslash, because the position from find_last_of plus one is used as the
// length: "C:\a\b.dll" gives "C:\a\".
std::string ModuleFolder() {
  char name[MAX_PATH] = {};
  GetModuleFileNameA(app::GetLibraryHandle(), name, MAX_PATH);
  std::string path(name);
  return path.substr(0, path.find_last_of('\\') + 1);
}

// Drops the folder and then the last extension, so "C:\a\b.dll" gives "b"; the expected settings
// file is this name plus ".ini".
std::string ModuleName() {
  char name[MAX_PATH] = {};
  GetModuleFileNameA(app::GetLibraryHandle(), name, MAX_PATH);
  std::string path(name);
  path = path.substr(path.find_last_of('\\') + 1);
  return path.substr(0, path.find_last_of('.'));
}

// A root such as "C:\" already ends in a backslash, so only other folders get one added.
std::string CurrentFolder() {
  char name[MAX_PATH] = {};
  GetCurrentDirectoryA(MAX_PATH, name);
  std::string path(name);
  return path.back() == '\\' ? path : path + "\\";
}

TEST(LibraryPaths, PresetAndSettingsFolders) {
  EXPECT_EQ(std::string(app::GetPresetDirectory().GetText()), ModuleFolder() + "preset\\");

  // LoadHostPicture reads through the records after AcceptHostRecords has returned, so these are
  // static and outlive the test.
  static app::HostPictureInfo info = {1, 1, 24};
  static app::HostRowChannel channel = {NoRow, NoAlpha};
  struct Case {
    const char *settingsPath;
    std::string expected;
  } cases[] = {{nullptr, ModuleFolder() + ModuleName() + ".ini"},
               {"", CurrentFolder() + ModuleName() + ".ini"},
               {"C:\\users\\me\\host.cfg", "C:\\users\\me\\" + ModuleName() + ".ini"}};
  // Each case accepts its own settings path first, then reads back the file name derived from that
  // path alone.
  for (const Case &c : cases) {
    ASSERT_TRUE(app::AcceptHostRecords(&info, &channel, &channel, c.settingsPath));
    EXPECT_EQ(std::string(app::GetSettingsFileName(".ini").GetText()), c.expected);
  }
}

// An empty settings path keeps the settings in the current folder (and a relative one below
// it), never in the system folder where the system puts a file given by a bare name.
TEST(LibraryPaths, SettingsFileLandsInTheCurrentFolder) {
  // The relative case "sub\host.cfg" resolves against this folder once it is current, so "sub"
  // must exist; a failure because the folders already exist is ignored.
  char temp[MAX_PATH] = {};
  GetTempPathA(MAX_PATH, temp);
  const std::string folder = std::string(temp) + "brushmote-current-folder-test\\";
  CreateDirectoryA(folder.c_str(), nullptr);
  CreateDirectoryA((folder + "sub").c_str(), nullptr);
  const std::string previous = CurrentFolder();
  ASSERT_TRUE(SetCurrentDirectoryA(folder.c_str()));
  char windows[MAX_PATH] = {};
  GetWindowsDirectoryA(windows, MAX_PATH);
  // Removed beforehand so the check at the end sees only a file this run would have made.
  const std::string systemFile = std::string(windows) + "\\" + ModuleName() + ".ini";
  DeleteFileA(systemFile.c_str());

  static app::HostPictureInfo info = {1, 1, 24};
  static app::HostRowChannel channel = {NoRow, NoAlpha};
  struct Case {
    const char *settingsPath;
    std::string expected;
  } cases[] = {{"", folder + ModuleName() + ".ini"},
               {"sub\\host.cfg", folder + "sub\\" + ModuleName() + ".ini"}};
  for (const Case &c : cases) {
    ASSERT_TRUE(app::AcceptHostRecords(&info, &channel, &channel, c.settingsPath));
    {
      // The store is destroyed at the closing brace, so whatever it writes is on disk before the
      // file is read below.
      app::Registry store(app::MakeIniFileMedium());
      store.Begin(false);
      int32_t value = 5;
      store.ExchangeInt("Probe", value, 0);
    }
    std::ifstream in(c.expected, std::ios::binary);
    const std::string text(std::istreambuf_iterator<char>(in), {});
    EXPECT_NE(text.find("Probe=5"), std::string::npos) << c.expected;
    // Closed before DeleteFileA so the open stream does not stop the delete.
    in.close();
    DeleteFileA(c.expected.c_str());
  }
  EXPECT_EQ(GetFileAttributesA(systemFile.c_str()), INVALID_FILE_ATTRIBUTES);
  // Restored before the folders are removed, since a folder that is the current directory cannot
  // be removed.
  SetCurrentDirectoryA(previous.c_str());
  RemoveDirectoryA((folder + "sub").c_str());
  RemoveDirectoryA(folder.c_str());
}

} // namespace
