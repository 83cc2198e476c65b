// brushmote-artwork: turns the text pixel maps of the button bitmaps and the icon into the
// files the resource script includes.
//
//   brushmote-artwork [--check] [--sheet SHEET.png] RESOURCES
//
// Every RESOURCES/bitmaps/NAME.txt (16 by 16 pixels, no transparency) becomes
// RESOURCES/bitmaps/NAME.bmp, and the images RESOURCES/icon/*.txt (square, 16 or 32 pixels)
// become RESOURCES/icon/brushmote.ico, largest first. With --check nothing is written: the
// program fails when a generated file is missing, differs from its map, or has no map. With
// --sheet it also writes an enlarged contact sheet of every image for looking at. Exit codes:
// 0 done, 1 a bad map or (with --check) a stale file, 2 bad arguments or a file error.
#include "foundation/Image.h"
#include "tools/artwork/Artwork.h"
#include "tools/picture/PictureFile.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr int32_t ButtonSide = 16;
constexpr int32_t SheetScale = 6;
constexpr int32_t SheetColumns = 8;
constexpr int32_t SheetGap = 6;

struct SOURCE {
  fs::path Path;
  app::PIXEL_MAP Map;
};

int Usage() {
  std::fprintf(stderr, "usage: brushmote-artwork [--check] [--sheet SHEET.png] RESOURCES\n");
  return 2;
}

bool ReadFile(const fs::path &path, std::string &text) {
  std::ifstream in(path, std::ios::binary);
  if (!in)
    return false;
  std::ostringstream buffer;
  buffer << in.rdbuf();
  text = buffer.str();
  return true;
}

// The maps with extension .txt in `folder`, sorted by file name; false after reporting an
// unreadable or bad map.
bool ReadMaps(const fs::path &folder, std::vector<SOURCE> &sources, int &status) {
  std::error_code code;
  std::vector<fs::path> paths;
  for (const fs::directory_entry &entry : fs::directory_iterator(folder, code))
    if (entry.path().extension() == ".txt")
      paths.push_back(entry.path());
  if (code) {
    std::fprintf(stderr, "%s: %s\n", folder.string().c_str(), code.message().c_str());
    status = 2;
    return false;
  }
  std::sort(paths.begin(), paths.end());
  for (const fs::path &path : paths) {
    std::string text, error;
    SOURCE source{path, {}};
    if (!ReadFile(path, text)) {
      std::fprintf(stderr, "%s: cannot read the file\n", path.string().c_str());
      status = 2;
      return false;
    }
    if (!app::ParsePixelMap(text, source.Map, error)) {
      std::fprintf(stderr, "%s: %s\n", path.string().c_str(), error.c_str());
      status = 1;
      return false;
    }
    sources.push_back(std::move(source));
  }
  return true;
}

bool Fail(const SOURCE &source, const char *problem) {
  std::fprintf(stderr, "%s: %s\n", source.Path.string().c_str(), problem);
  return false;
}

bool CheckButton(const SOURCE &source) {
  if (source.Map.Width != ButtonSide || source.Map.Height != ButtonSide)
    return Fail(source, "a button bitmap must be 16 by 16 pixels");
  if (source.Map.HasTransparency())
    return Fail(source, "a button bitmap has no transparent pixels");
  return true;
}

bool CheckIconImage(const SOURCE &source) {
  const app::PIXEL_MAP &map = source.Map;
  if (map.Width != map.Height || (map.Width != 16 && map.Width != 32))
    return Fail(source, "an icon image must be 16 by 16 or 32 by 32 pixels");
  return true;
}

// Writes `bytes` to `path`, or with `check` compares them with the file there. Returns 0, 1
// for a stale file (check) or 2 for a write failure.
int Output(const fs::path &path, const std::vector<unsigned char> &bytes, bool check) {
  if (check) {
    std::string existing;
    if (ReadFile(path, existing) && existing.size() == bytes.size() &&
        std::equal(bytes.begin(), bytes.end(), existing.begin(),
                   [](unsigned char a, char b) { return a == static_cast<unsigned char>(b); }))
      return 0;
    std::fprintf(stderr, "%s: missing or out of date; run brushmote-artwork to make it again\n",
                 path.string().c_str());
    return 1;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
  out.close();
  if (!out) {
    std::fprintf(stderr, "%s: cannot write the file\n", path.string().c_str());
    return 2;
  }
  return 0;
}

// With `check`: every .bmp in the bitmap folder must have its map.
int CheckOrphans(const fs::path &folder, const std::vector<SOURCE> &sources) {
  int status = 0;
  std::error_code code;
  for (const fs::directory_entry &entry : fs::directory_iterator(folder, code)) {
    if (entry.path().extension() != ".bmp")
      continue;
    fs::path map = entry.path();
    map.replace_extension(".txt");
    if (std::none_of(sources.begin(), sources.end(),
                     [&](const SOURCE &source) { return source.Path == map; })) {
      std::fprintf(stderr, "%s: no pixel map makes this file\n", entry.path().string().c_str());
      status = 1;
    }
  }
  return status;
}

// Every image enlarged, eight to a row, transparent pixels as a small check pattern.
bool WriteSheet(const std::string &path, const std::vector<const SOURCE *> &images) {
  const int32_t cell = 32 * SheetScale + SheetGap;
  const int32_t rows = (int32_t(images.size()) + SheetColumns - 1) / SheetColumns;
  app::Image sheet;
  sheet.Reset(SheetColumns * cell + SheetGap, rows * cell + SheetGap, 4);
  for (int32_t y = 0; y < sheet.GetHeight(); ++y) {
    unsigned char *row = sheet.GetWritableRow(y);
    for (int32_t x = 0; x < sheet.GetWidth(); ++x) {
      row[x * 4 + 0] = row[x * 4 + 1] = row[x * 4 + 2] = 64;
      row[x * 4 + 3] = 255;
    }
  }
  for (size_t i = 0; i < images.size(); ++i) {
    const app::PIXEL_MAP &map = images[i]->Map;
    const int32_t left = SheetGap + int32_t(i % SheetColumns) * cell;
    const int32_t top = SheetGap + int32_t(i / SheetColumns) * cell;
    for (int32_t y = 0; y < map.Height * SheetScale; ++y) {
      unsigned char *row = sheet.GetWritableRow(top + y);
      for (int32_t x = 0; x < map.Width * SheetScale; ++x) {
        const int8_t pixel = map.At(x / SheetScale, y / SheetScale);
        unsigned char *out = row + (left + x) * 4;
        if (pixel == app::TransparentPixel) {
          out[0] = out[1] = out[2] = ((x / 3 + y / 3) % 2) != 0 ? 230 : 200;
        } else {
          out[0] = app::ArtworkPalette[pixel].Red;
          out[1] = app::ArtworkPalette[pixel].Green;
          out[2] = app::ArtworkPalette[pixel].Blue;
        }
      }
    }
    std::printf("%zu: %s\n", i + 1, images[i]->Path.filename().string().c_str());
  }
  std::string error;
  if (!app::WritePngFile(path, sheet, error)) {
    std::fprintf(stderr, "%s\n", error.c_str());
    return false;
  }
  return true;
}

} // namespace

int main(int argc, char **argv) {
  bool check = false;
  std::string sheetPath, resources;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--check") {
      check = true;
    } else if (arg == "--sheet") {
      if (++i >= argc)
        return Usage();
      sheetPath = argv[i];
    } else if (!arg.empty() && arg[0] == '-') {
      std::fprintf(stderr, "brushmote-artwork: unknown option %s\n", arg.c_str());
      return Usage();
    } else if (resources.empty()) {
      resources = arg;
    } else {
      return Usage();
    }
  }
  if (resources.empty())
    return Usage();

  const fs::path bitmapFolder = fs::path(resources) / "bitmaps";
  const fs::path iconFolder = fs::path(resources) / "icon";
  std::vector<SOURCE> buttons, icon;
  int status = 0;
  if (!ReadMaps(bitmapFolder, buttons, status) || !ReadMaps(iconFolder, icon, status))
    return status;
  bool good = !buttons.empty() && !icon.empty();
  if (!good)
    std::fprintf(stderr, "%s: no bitmap or no icon maps\n", resources.c_str());
  for (const SOURCE &source : buttons)
    good = CheckButton(source) && good;
  for (const SOURCE &source : icon)
    good = CheckIconImage(source) && good;
  if (!good)
    return 1;

  for (const SOURCE &source : buttons) {
    fs::path bmp = source.Path;
    bmp.replace_extension(".bmp");
    status = std::max(status, Output(bmp, app::EncodeBitmapFile(source.Map), check));
  }
  std::stable_sort(icon.begin(), icon.end(),
                   [](const SOURCE &a, const SOURCE &b) { return a.Map.Width > b.Map.Width; });
  std::vector<app::PIXEL_MAP> iconMaps;
  for (const SOURCE &source : icon)
    iconMaps.push_back(source.Map);
  status =
      std::max(status, Output(iconFolder / "brushmote.ico", app::EncodeIconFile(iconMaps), check));
  if (check)
    status = std::max(status, CheckOrphans(bitmapFolder, buttons));

  if (!sheetPath.empty()) {
    std::vector<const SOURCE *> images;
    for (const SOURCE &source : buttons)
      images.push_back(&source);
    for (const SOURCE &source : icon)
      images.push_back(&source);
    if (!WriteSheet(sheetPath, images))
      status = std::max(status, 2);
  }
  return status;
}
