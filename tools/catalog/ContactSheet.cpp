// brushmote-contact-sheet: paints one stroke with every entry of a spray catalog and writes
// them side by side, each labelled with its name, as one PNG.
//
//   brushmote-contact-sheet [--columns N] CATALOG.spr OUT.png
//
// Every cell is the entry's preview strip (the preview stroke of resources/preview.txt with the
// Paint tool's default colours, as the spray panel and `brushmote-render --preview` paint it),
// so the entries differ only by their spray settings. Exit codes: 0 done,
// 2 bad arguments or a file that cannot be read or written, 3 a failure while painting.
#include "foundation/Exception.h"
#include "foundation/Image.h"
#include "tools/picture/PictureFile.h"
#include "ui/SprayCatalog.h"
#include "ui/SprayPreview.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#define STB_EASY_FONT_IMPLEMENTATION
#include <stb_easy_font.h>

namespace {

// The look of the sheet: cells of the preview strip's size with a label band below each.
const int32_t LabelHeight = 26, Gap = 6;
const unsigned char Background[3] = {24, 26, 34}; // the sheet around the cells
const unsigned char LabelColor[3] = {230, 230, 235};
const int32_t LabelScale = 2;          // pixels of the sheet per unit of the built-in font
int32_t CellWidth = 0, CellHeight = 0; // the preview strip's, from the first one painted

int Usage() {
  std::fprintf(stderr, "usage: brushmote-contact-sheet [--columns N] CATALOG.spr OUT.png\n");
  return 2;
}

void Fill(app::Image &sheet, int32_t x0, int32_t y0, int32_t w, int32_t h,
          const unsigned char *rgb) {
  for (int32_t y = std::max(0, y0); y < std::min(sheet.GetHeight(), y0 + h); ++y) {
    unsigned char *row = sheet.GetWritableRow(y);
    for (int32_t x = std::max(0, x0); x < std::min(sheet.GetWidth(), x0 + w); ++x) {
      std::memcpy(row + x * 4, rgb, 3);
      row[x * 4 + 3] = 255;
    }
  }
}

// The text in the built-in font, centred in the band that starts at (x, y).
void Label(app::Image &sheet, int32_t x, int32_t y, const std::string &text) {
  std::vector<char> vertices(64 * 1024);
  std::vector<char> copy(text.begin(), text.end());
  copy.push_back('\0');
  int32_t width = stb_easy_font_width(copy.data()) * LabelScale;
  int32_t left = x + std::max(0, (CellWidth - width) / 2);
  int32_t top = y + (LabelHeight - 7 * LabelScale) / 2;
  int quads = stb_easy_font_print(0, 0, copy.data(), nullptr, vertices.data(),
                                  static_cast<int>(vertices.size()));
  for (int q = 0; q < quads; ++q) {
    float corner[2][2]; // first and third vertex of the quad: x, y
    std::memcpy(corner[0], vertices.data() + q * 64, 8);
    std::memcpy(corner[1], vertices.data() + q * 64 + 32, 8);
    int32_t qx = left + static_cast<int32_t>(corner[0][0]) * LabelScale;
    int32_t qy = top + static_cast<int32_t>(corner[0][1]) * LabelScale;
    int32_t qw = static_cast<int32_t>(corner[1][0] - corner[0][0]) * LabelScale;
    int32_t qh = static_cast<int32_t>(corner[1][1] - corner[0][1]) * LabelScale;
    // Clip to the cell, so that a long name never runs into its neighbour.
    int32_t right = std::min(qx + qw, x + CellWidth);
    if (qx < right)
      Fill(sheet, qx, qy, right - qx, qh, LabelColor);
  }
}

void Paste(app::Image &sheet, const app::Image &cell, int32_t x0, int32_t y0) {
  for (int32_t y = 0; y < cell.GetHeight(); ++y)
    std::memcpy(sheet.GetWritableRow(y0 + y) + x0 * 4, cell.GetRow(y),
                static_cast<size_t>(cell.GetWidth()) * 4);
}

} // namespace

int main(int argc, char **argv) {
  int32_t columns = 4;
  std::string catalogPath, outputPath;
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--columns" && i + 1 < argc) {
      columns = std::atoi(argv[++i]);
      if (columns < 1 || columns > 64)
        return Usage();
    } else if (!arg.empty() && arg[0] == '-') {
      return Usage();
    } else if (catalogPath.empty()) {
      catalogPath = arg;
    } else if (outputPath.empty()) {
      outputPath = arg;
    } else {
      return Usage();
    }
  }
  if (catalogPath.empty() || outputPath.empty())
    return Usage();

  app::SprayCatalog catalog;
  try {
    if (!catalog.Read(catalogPath.c_str())) {
      std::fprintf(stderr, "%s: cannot be opened\n", catalogPath.c_str());
      return 2;
    }
  } catch (const app::FileException &e) {
    std::fprintf(stderr, "%s: not a readable catalog (code %d)\n", catalogPath.c_str(),
                 static_cast<int>(e.GetCode()));
    return 2;
  }
  if (catalog.GetCount() == 0) {
    std::fprintf(stderr, "%s: no entries\n", catalogPath.c_str());
    return 2;
  }

  const int32_t count = catalog.GetCount();
  std::vector<app::Image> cells(static_cast<size_t>(count));
  for (int32_t i = 0; i < count; ++i) {
    const app::CATALOG_ENTRY &entry = catalog.GetEntry(i);
    try {
      app::STROKE_RESULT result =
          app::PaintPreview(entry.Style, app::DefaultColorStyle(), cells[static_cast<size_t>(i)]);
      std::printf("%-20s %5d turns %7lld particles\n", entry.Name.c_str(),
                  static_cast<int>(result.Turns), static_cast<long long>(result.Particles));
    } catch (const std::exception &e) {
      std::fprintf(stderr, "%s: painting \"%s\" failed: %s\n", catalogPath.c_str(),
                   entry.Name.c_str(), e.what());
      return 3;
    }
  }
  CellWidth = cells[0].GetWidth();
  CellHeight = cells[0].GetHeight();

  columns = std::min(columns, count);
  const int32_t rows = (count + columns - 1) / columns;
  app::Image sheet;
  sheet.Create(Gap + columns * (CellWidth + Gap), Gap + rows * (CellHeight + LabelHeight + Gap), 4);
  Fill(sheet, 0, 0, sheet.GetWidth(), sheet.GetHeight(), Background);
  for (int32_t i = 0; i < count; ++i) {
    const int32_t x = Gap + (i % columns) * (CellWidth + Gap);
    const int32_t y = Gap + (i / columns) * (CellHeight + LabelHeight + Gap);
    Paste(sheet, cells[static_cast<size_t>(i)], x, y);
    Label(sheet, x, y + CellHeight, catalog.GetEntry(i).Name);
  }
  std::string error;
  if (!app::WritePngFile(outputPath, sheet, error)) {
    std::fprintf(stderr, "%s: %s\n", outputPath.c_str(), error.c_str());
    return 2;
  }
  std::printf("%s: %d entries\n", outputPath.c_str(), static_cast<int>(count));
  return 0;
}
