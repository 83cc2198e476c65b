// brushmote-host: runs the plug-in on a picture file, the way a host image editor does.
//
//   brushmote-host [--plugin DLL] [--settings PATH] [--drive SCRIPT] [--report] [INPUT] OUTPUT
//
// Loads the plug-in library (default: brushmote.dll beside this program), asks its title,
// hands it INPUT (PNG or BMP, with alpha; the embedded default picture when INPUT is left out)
// as 24-bit rows plus an alpha plane, and writes what the plug-in hands back to OUTPUT as PNG.
// With --drive, a second thread plays SCRIPT against the plug-in's main window (host/Driver.h).
// With --report, it prints at the end what the run cost: the time until the main window showed
// and the memory the call added to the process (host/RunReport.h).
#include "foundation/Image.h"
#include "host/Driver.h"
#include "host/RunReport.h"
#include "services/HostPicture.h"
#include "tools/picture/PictureFile.h"

#include <windows.h>

#include <cstdio>
#include <cstring>
#include <string>
#include <vector>

namespace {

typedef int32_t (*FilterGetTitleFunction)(int32_t, char *, int32_t *, int32_t *);
typedef int32_t (*FilterProcFunction)(HWND, const app::HostPictureInfo *,
                                      const app::HostRowChannel *, const app::HostRowChannel *,
                                      const char *);

// An export of the plug-in as the plain C function it is. GetProcAddress hands back every
// export under one stand-in type (with the system's calling convention on 32-bit Windows);
// the cast goes through the one function type the compiler lets stand for any other.
template <class Function> Function GetExport(HMODULE library, const char *name) {
  return reinterpret_cast<Function>(reinterpret_cast<void (*)()>(GetProcAddress(library, name)));
}

// Exit codes besides 0 (done): see Usage.
enum ExitCode {
  ExitUsage = 1,
  ExitUnreadable = 2,
  ExitRefused = 3,
  ExitUnwritable = 4,
  ExitUntouched = 6, // 5 is what the system gives a crashed program
  ExitDriveFailed = 7,
};

app::Image Input, Output;
// The rows the plug-in stored, colour and alpha apart: a row counts once it has both.
std::vector<unsigned char> ColorStored, AlphaStored;

int32_t CountStoredRows() {
  int32_t rows = 0;
  for (size_t y = 0; y < ColorStored.size(); ++y)
    rows += ColorStored[y] && AlphaStored[y] ? 1 : 0;
  return rows;
}

// Rows outside the picture are ignored.
bool IsPictureRow(int32_t row) { return row >= 0 && row < Output.GetHeight(); }

int32_t ReadColorRow(int32_t row, int32_t column, int32_t count, unsigned char *buffer, int32_t) {
  const unsigned char *pixel = Input.GetPixel(column, row);
  for (int32_t x = 0; x < count; ++x, pixel += 4) {
    buffer[3 * x] = pixel[2];
    buffer[3 * x + 1] = pixel[1];
    buffer[3 * x + 2] = pixel[0];
  }
  return 1;
}

int32_t ReadAlphaRow(int32_t row, int32_t column, int32_t count, unsigned char *buffer, int32_t,
                     int32_t) {
  const unsigned char *pixel = Input.GetPixel(column, row);
  for (int32_t x = 0; x < count; ++x, pixel += 4)
    buffer[x] = pixel[3];
  return 1;
}

int32_t WriteColorRow(int32_t row, int32_t column, int32_t count, unsigned char *buffer, int32_t) {
  if (!IsPictureRow(row))
    return 0;
  ColorStored[static_cast<size_t>(row)] = 1;
  unsigned char *pixel = Output.GetWritableRow(row) + column * 4;
  for (int32_t x = 0; x < count; ++x, pixel += 4) {
    pixel[0] = buffer[3 * x + 2];
    pixel[1] = buffer[3 * x + 1];
    pixel[2] = buffer[3 * x];
  }
  return 1;
}

int32_t WriteAlphaRow(int32_t row, int32_t column, int32_t count, unsigned char *buffer, int32_t,
                      int32_t) {
  if (!IsPictureRow(row))
    return 0;
  AlphaStored[static_cast<size_t>(row)] = 1;
  unsigned char *pixel = Output.GetWritableRow(row) + column * 4;
  for (int32_t x = 0; x < count; ++x, pixel += 4)
    pixel[3] = buffer[x];
  return 1;
}

std::string ProgramFolder() {
  char name[MAX_PATH] = {};
  GetModuleFileNameA(nullptr, name, MAX_PATH);
  std::string path(name);
  const size_t slash = path.find_last_of("\\/");
  return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

int Usage() {
  std::fprintf(stderr,
               "usage: brushmote-host [--plugin DLL] [--settings PATH] [--drive SCRIPT] [--report] "
               "[INPUT] OUTPUT\n"
               "  INPUT   a PNG or BMP picture (default: the embedded picture)\n"
               "  OUTPUT  the PNG file that receives the painted picture\n"
               "exit codes: 0 painted picture written, 1 usage, 2 unreadable picture or "
               "plug-in,\n"
               "  3 picture refused, 4 output not written, 6 the plug-in handed back no picture\n"
               "  (OUTPUT holds the input unchanged), 7 the drive script failed\n");
  return ExitUsage;
}

} // namespace

int main(int argc, char **argv) {
  std::string plugin = ProgramFolder() + "brushmote.dll";
  const char *settings = nullptr;
  const char *drive = nullptr;
  bool report = false;
  std::vector<std::string> files;
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--plugin") == 0 && i + 1 < argc)
      plugin = argv[++i];
    else if (std::strcmp(argv[i], "--settings") == 0 && i + 1 < argc)
      settings = argv[++i];
    else if (std::strcmp(argv[i], "--drive") == 0 && i + 1 < argc)
      drive = argv[++i];
    else if (std::strcmp(argv[i], "--report") == 0)
      report = true;
    else if (argv[i][0] == '-' && argv[i][1] == '-')
      return Usage();
    else
      files.push_back(argv[i]);
  }
  if (files.empty() || files.size() > 2)
    return Usage();
  const std::string output = files.back();

  app::RunReport costs;
  costs.NoteStart();
  std::string error;
  if (files.size() == 2) {
    if (!app::ReadPictureFile(files[0], Input, error)) {
      std::fprintf(stderr, "brushmote-host: %s\n", error.c_str());
      return ExitUnreadable;
    }
  } else {
    app::MakeDefaultPicture(Input);
  }

  HMODULE library = LoadLibraryA(plugin.c_str());
  if (library == nullptr) {
    std::fprintf(stderr, "brushmote-host: cannot load the plug-in %s (system error %lu)\n",
                 plugin.c_str(), GetLastError());
    return ExitUnreadable;
  }
  auto getTitle = GetExport<FilterGetTitleFunction>(library, "FilterGetTitle");
  auto filter = GetExport<FilterProcFunction>(library, "FilterProc");
  if (getTitle == nullptr || filter == nullptr) {
    std::fprintf(stderr, "brushmote-host: %s is not a Brushmote plug-in\n", plugin.c_str());
    return ExitUnreadable;
  }
  char title[256] = {};
  int32_t a = 0, b = 0;
  getTitle(0, title, &a, &b);
  std::printf("Plug-in: %s\n", title);

  app::HostPictureInfo info = {Input.GetWidth(), Input.GetHeight(), 24};
  app::HostRowChannel source = {ReadColorRow, ReadAlphaRow};
  app::HostRowChannel destination = {WriteColorRow, WriteAlphaRow};
  app::Driver driver;
  if (drive != nullptr && !driver.Load(drive, error)) {
    std::fprintf(stderr, "brushmote-host: %s\n", error.c_str());
    return ExitDriveFailed;
  }
  Output.CopyFrom(Input);
  ColorStored.assign(static_cast<size_t>(Input.GetHeight()), 0);
  AlphaStored.assign(static_cast<size_t>(Input.GetHeight()), 0);
  if (drive != nullptr)
    driver.Start(ExitDriveFailed);
  if (report)
    costs.BeginCall();
  const int32_t accepted = filter(nullptr, &info, &destination, &source, settings);
  if (report) {
    costs.EndCall();
    costs.Print(stdout);
  }
  std::string driveError;
  const bool driven = drive == nullptr || driver.Finish(driveError);
  if (accepted == 0) {
    std::fprintf(stderr, "brushmote-host: the plug-in refused the picture\n");
    return ExitRefused;
  }
  if (!driven) {
    std::fprintf(stderr, "brushmote-host: %s\n", driveError.c_str());
    return ExitDriveFailed;
  }
  // A run that hands back only some rows, or none (a start-up failure), leaves the host's
  // picture as it was.
  const int32_t stored = CountStoredRows();
  const bool untouched = stored < Input.GetHeight();
  if (untouched)
    Output.CopyFrom(Input);
  if (!app::WritePngFile(output, Output, error)) {
    std::fprintf(stderr, "brushmote-host: %s\n", error.c_str());
    return ExitUnwritable;
  }
  FreeLibrary(library);
  if (untouched) {
    std::fprintf(stderr,
                 "brushmote-host: the plug-in handed back %d of %d rows; wrote %s with the "
                 "picture unchanged (%d x %d)\n",
                 stored, Input.GetHeight(), output.c_str(), Output.GetWidth(), Output.GetHeight());
    return ExitUntouched;
  }
  std::printf("Wrote %s (%d x %d)\n", output.c_str(), Output.GetWidth(), Output.GetHeight());
  return 0;
}
