/*
 * Splits paths in the system's syntax into drive, folder, name and extension, and builds the
 * preset folder and the settings file name from those parts. SplitPath feeds both builders.
 * FullFolder turns a settings path's drive and folder into a full folder against the current
 * directory, so the settings file name never comes out bare.
 */
#include "services/Paths.h"

#include <cctype>
#include <cstring>

namespace app {

PATH_PARTS SplitPath(const char *path) {
  PATH_PARTS parts;
  if (path == nullptr)
    return parts;
  std::string rest(path);
  // Only a colon as the second character marks a drive, so "C:x" gives Drive "C:", while a path
  // starting with two backslashes keeps them in Directory.
  if (rest.size() >= 2 && rest[1] == ':') {
    parts.Drive = rest.substr(0, 2);
    rest.erase(0, 2);
  }
  const size_t slash = rest.find_last_of("\\/");
  if (slash != std::string::npos) {
    parts.Directory = rest.substr(0, slash + 1);
    rest.erase(0, slash + 1);
  }
  // The dot is searched for only after the folder is removed, so a dot in a folder never becomes
  // the extension: "a.b\c" gives Name "c" and no extension.
  const size_t dot = rest.find_last_of('.');
  if (dot != std::string::npos) {
    parts.Extension = rest.substr(dot);
    rest.erase(dot);
  }
  parts.Name = rest;
  return parts;
}

std::string MakePresetDirectory(const char *libraryFileName) {
  const PATH_PARTS library = SplitPath(libraryFileName);
  return library.Drive + library.Directory + "preset\\";
}

namespace {

bool IsSeparator(char c) { return c == '\\' || c == '/'; }

bool SameDrive(const std::string &a, const std::string &b) {
  // Both must be exactly a letter and a colon, so an empty drive never matches.
  return a.size() == 2 && b.size() == 2 &&
         std::toupper(static_cast<unsigned char>(a[0])) ==
             std::toupper(static_cast<unsigned char>(b[0]));
}

// Drive and folder of `folder` made full against the current folder.
std::string FullFolder(const PATH_PARTS &folder, const char *currentDirectory) {
  std::string current = currentDirectory != nullptr ? currentDirectory : "";
  // The trailing backslash makes SplitPath keep the whole current path as Directory, rather than
  // taking its last part as a file name.
  if (!current.empty() && !IsSeparator(current.back()))
    current += '\\';
  const PATH_PARTS here = SplitPath(current.c_str());
  const bool rooted = !folder.Directory.empty() && IsSeparator(folder.Directory[0]);
  if (folder.Drive.empty())
    // "\\server\share\" and "\folder\" are rooted: the latter on the current drive.
    return rooted ? (folder.Directory.size() > 1 && IsSeparator(folder.Directory[1])
                         ? folder.Directory
                         : here.Drive + folder.Directory)
                  : current + folder.Directory;
  if (rooted)
    return folder.Drive + folder.Directory;
  // "D:folder\": on the current drive from the current folder, on another from its root.
  return SameDrive(folder.Drive, here.Drive) ? current + folder.Directory
                                             : folder.Drive + "\\" + folder.Directory;
}

} // namespace

std::string MakeSettingsFileName(const char *libraryFileName, const char *settingsPath,
                                 const char *currentDirectory, const char *extension) {
  const PATH_PARTS library = SplitPath(libraryFileName);
  const std::string folder = settingsPath != nullptr
                                 ? FullFolder(SplitPath(settingsPath), currentDirectory)
                                 : library.Drive + library.Directory;
  return folder + library.Name + (extension != nullptr ? extension : "");
}

} // namespace app
