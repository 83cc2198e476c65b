// The plug-in library's own artwork and help page, as the windows load them: every button
// bitmap and the icon from the library's resources, the help page from the folder beside it.
#include "resources/ids.h"

#include <gtest/gtest.h>
#include <windows.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

// Every bitmap id a tool bar, panel or dialog of the plug-in asks for.
const int ButtonBitmaps[] = {
    IDB_DETAILS,
    IDB_SAVE_SESSION,
    IDB_UNDO,
    IDB_REDO,
    IDB_PAUSE,
    IDB_SYMMETRY,
    IDB_ZOOM_IN,
    IDB_ZOOM_OUT,
    IDB_TOOL_PAINT,
    IDB_TOOL_ERASE,
    IDB_TOOL_BLUR,
    IDB_PANEL_SPRAY,
    IDB_PANEL_COLOR,
    IDB_PANEL_GENERAL,
    IDB_PANEL_CATALOG,
    IDB_GRAVITY_PARALLEL,
    IDB_GRAVITY_RADIAL,
    IDB_COLORING_SINGLE,
    IDB_COLORING_GRADATION,
    IDB_COLORING_CYCLE,
    IDB_COLORING_RANDOM,
    IDB_CATALOG_ADD,
    IDB_CATALOG_REMOVE,
    IDB_CATALOG_REPLACE,
    IDB_CATALOG_OPEN,
    IDB_VELOCITY_RIGHT_SPIN,
    IDB_VELOCITY_LEFT_SPIN,
    IDB_VELOCITY_WIPER,
    IDB_VELOCITY_RANDOM,
    IDB_SPIN,
    IDB_SPLIT,
    IDB_SPLIT_ONE_BRANCH,
    IDB_SPLIT_FORK,
    IDB_SPLIT_BOTH_SIDES,
};

class LibraryArtwork : public ::testing::Test {
protected:
  void SetUp() override {
    library = LoadLibraryA(BRUSHMOTE_DLL_PATH);
    ASSERT_NE(library, nullptr) << "LoadLibrary failed with " << GetLastError();
  }
  void TearDown() override {
    if (library != nullptr)
      FreeLibrary(library);
  }
  // The header of a resource that starts with a bitmap information header, or null.
  const BITMAPINFOHEADER *ResourceHeader(int id, LPCSTR type) {
    HRSRC found = FindResourceA(library, MAKEINTRESOURCEA(id), type);
    HGLOBAL loaded = found != nullptr ? LoadResource(library, found) : nullptr;
    return static_cast<const BITMAPINFOHEADER *>(loaded != nullptr ? LockResource(loaded)
                                                                   : nullptr);
  }
  HMODULE library = nullptr;
};

TEST_F(LibraryArtwork, EveryButtonBitmapLoadsAs16By16With16Colours) {
  for (int id : ButtonBitmaps) {
    SCOPED_TRACE(id);
    HBITMAP bitmap = LoadBitmapA(library, MAKEINTRESOURCEA(id));
    ASSERT_NE(bitmap, nullptr);
    BITMAP info = {};
    EXPECT_EQ(GetObjectA(bitmap, sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.bmWidth, 16);
    EXPECT_EQ(info.bmHeight, 16);
    DeleteObject(bitmap);

    const BITMAPINFOHEADER *header = ResourceHeader(id, MAKEINTRESOURCEA(2)); // RT_BITMAP
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->biBitCount, 4);
    EXPECT_EQ(header->biCompression, DWORD(BI_RGB));
  }
}

TEST_F(LibraryArtwork, IconHasA32And16PixelImageWithTransparentCorners) {
  HRSRC group = FindResourceA(library, MAKEINTRESOURCEA(IDI_BRUSHMOTE), MAKEINTRESOURCEA(14));
  ASSERT_NE(group, nullptr);
  auto *directory = static_cast<BYTE *>(LockResource(LoadResource(library, group)));
  ASSERT_NE(directory, nullptr);
  for (int side : {32, 16}) {
    SCOPED_TRACE(side);
    // The image the system picks for this size must be of exactly this size.
    const int chosen = LookupIconIdFromDirectoryEx(directory, TRUE, side, side, LR_DEFAULTCOLOR);
    const BITMAPINFOHEADER *header = ResourceHeader(chosen, MAKEINTRESOURCEA(3)); // RT_ICON
    ASSERT_NE(header, nullptr);
    EXPECT_EQ(header->biWidth, side);
    EXPECT_EQ(header->biHeight, side * 2); // colours and mask

    HICON icon = static_cast<HICON>(
        LoadImageA(library, MAKEINTRESOURCEA(IDI_BRUSHMOTE), IMAGE_ICON, side, side, 0));
    ASSERT_NE(icon, nullptr);
    ICONINFO parts = {};
    ASSERT_TRUE(GetIconInfo(icon, &parts));
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, parts.hbmMask);
    EXPECT_EQ(GetPixel(dc, 0, side - 1) & 0xFFFFFF, COLORREF(0xFFFFFF)); // bottom-left: see-through
    EXPECT_EQ(GetPixel(dc, side - 1, 0) & 0xFFFFFF, COLORREF(0xFFFFFF)); // top-right: see-through
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(parts.hbmMask);
    DeleteObject(parts.hbmColor);
    DestroyIcon(icon);
  }
}

TEST_F(LibraryArtwork, HelpPageLiesInTheHelpFolderBesideTheLibrary) {
  char name[MAX_PATH] = {};
  ASSERT_GT(GetModuleFileNameA(library, name, MAX_PATH), 0u);
  std::string path = name;
  path = path.substr(0, path.find_last_of("\\/") + 1) + "help\\index.html";
  std::ifstream file(path, std::ios::binary);
  ASSERT_TRUE(file.good()) << path;
  std::ostringstream text;
  text << file.rdbuf();
  EXPECT_NE(text.str().find("<title>Brushmote"), std::string::npos);
  EXPECT_NE(text.str().find("</html>"), std::string::npos);
}

} // namespace
