/*
 * Tests the path helpers: SplitPath breaks a Windows path into drive, directory, name and
 * extension, MakePresetDirectory puts a "preset" folder beside a library, and MakeSettingsFileName
 * picks the folder for the settings file. In every case shown, the file name is the library's base
 * name plus the requested extension, and only its folder varies with the settings path given.
 */
#include "services/Paths.h"

#include <gtest/gtest.h>

namespace {

TEST(Paths, SplitPathParts) {
  // Only the last dot starts the extension, so "x.y.dll" gives the name "x.y", and the directory
  // keeps its leading and trailing backslashes.
  app::PATH_PARTS p = app::SplitPath("C:\\plugins\\x.y.dll");
  EXPECT_EQ(p.Drive, "C:");
  EXPECT_EQ(p.Directory, "\\plugins\\");
  EXPECT_EQ(p.Name, "x.y");
  EXPECT_EQ(p.Extension, ".dll");
  p = app::SplitPath("name");
  EXPECT_EQ(p.Drive + p.Directory + p.Extension, "");
  EXPECT_EQ(p.Name, "name");
}

TEST(Paths, PresetDirectoryBesideTheLibrary) {
  // With no directory in the library path, the result is the relative "preset\".
  EXPECT_EQ(app::MakePresetDirectory("C:\\plugins\\x.dll"), "C:\\plugins\\preset\\");
  EXPECT_EQ(app::MakePresetDirectory("x.dll"), "preset\\");
}

// Null means the library's folder; empty or a bare name means the current folder; text after the
// last separator is dropped; a relative folder is appended to the current one; a leading "\" takes
// the current drive's root; "e:" matches the current drive "E:" regardless of case and resolves
// against the current folder; another drive starts at its root.
TEST(Paths, SettingsDirectoryRule) {
  const char *library = "C:\\plugins\\brushmote.dll";
  const char *current = "E:\\work\\pictures"; // the current folder, as the system gives it
  struct Case {
    const char *settingsPath;
    const char *expected;
  } cases[] = {
      {nullptr, "C:\\plugins\\brushmote.ini"},                         // the library's own folder
      {"", "E:\\work\\pictures\\brushmote.ini"},                       // the current folder
      {"host.cfg", "E:\\work\\pictures\\brushmote.ini"},               // a bare name: the same
      {"D:\\host\\prefs\\host.cfg", "D:\\host\\prefs\\brushmote.ini"}, // after the last \ ignored
      {"D:\\host\\prefs\\", "D:\\host\\prefs\\brushmote.ini"},
      {"prefs\\host.cfg", "E:\\work\\pictures\\prefs\\brushmote.ini"}, // relative
      {"..\\prefs/", "E:\\work\\pictures\\..\\prefs/brushmote.ini"},
      {"\\prefs\\host.cfg", "E:\\prefs\\brushmote.ini"},                // rooted on this drive
      {"\\\\server\\share\\h.cfg", "\\\\server\\share\\brushmote.ini"}, // a network share
      {"e:prefs\\h.cfg", "E:\\work\\pictures\\prefs\\brushmote.ini"},   // this drive, relative
      {"D:prefs\\h.cfg", "D:\\prefs\\brushmote.ini"},                   // another drive
  };
  for (const Case &c : cases)
    EXPECT_EQ(app::MakeSettingsFileName(library, c.settingsPath, current, ".ini"), c.expected)
        << (c.settingsPath ? c.settingsPath : "(null)");
  // A current folder that already ends in "\" gets no second backslash.
  EXPECT_EQ(app::MakeSettingsFileName(library, "", "E:\\", ".spr"), "E:\\brushmote.spr");
  EXPECT_EQ(app::MakeSettingsFileName(library, nullptr, current, ".spr"),
            "C:\\plugins\\brushmote.spr");
}

} // namespace
