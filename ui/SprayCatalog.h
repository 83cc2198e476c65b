// The spray catalog: named spray styles kept in a ".spr" file, and the list logic of the
// catalog panel (adding, replacing and removing entries, the selection, "modified").
//
// The file: the bytes "SPRY", the version (int32, written as 2), the entry count (int32), then
// the entries. An entry is a run of tagged values (int32 tag, int32 size, the value's bytes),
// one per spray setting in user units plus the name (tag 1, zero-terminated), ended by a lone
// tag 0. Integers are 32-bit and reals 64-bit IEEE, both little-endian.
//
// Reading is lenient about content and strict about form: a missing value keeps its default,
// a repeated one takes the last, values come in any order, and versions below 2 read like 2.
// An unknown tag, a value of the wrong size, a name that does not fit in the file or a file
// that ends early makes the file invalid (app::FileException code 7); a later version is
// refused with code 8. The entries read before a fault stay in the list.
#pragma once

#include "engine/SprayStyle.h"

#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace app {

enum : int32_t {
  CatalogVersion = 2,
  CatalogTagEnd = 0,
  CatalogTagName = 1,
};

// The stored size of a spray setting's value in a catalog entry (the row of SprayFields; bools
// are stored as int32 1 or 0). Entries hold the values of the rows with a tag, in row order.
int32_t GetCatalogValueSize(const FIELD &field);

struct CATALOG_ENTRY {
  std::string Name;
  SPRAYSTYLE Style; // Color is not kept in a catalog and stays zero
};

struct SprayCatalogMember;

class SprayCatalog {
public:
  SprayCatalog();
  SprayCatalog(const SprayCatalog &) = delete;
  SprayCatalog &operator=(const SprayCatalog &) = delete;
  ~SprayCatalog();

  int32_t GetCount() const;
  const CATALOG_ENTRY &GetEntry(int32_t index) const;
  // The selected entry's index, or -1.
  int32_t GetSelection() const;
  // Selects an entry without applying it; an index outside the list leaves no selection.
  void SetSelection(int32_t index);
  // The selected entry's style, or null. What choosing an entry applies to the current tool.
  const SPRAYSTYLE *GetSelectedStyle() const;
  // True when the list changed since it was last read or written.
  bool IsModified() const;

  // Adds a copy of the style under the name in its place in the case-insensitive alphabetical
  // order (after any equal names), selects it and marks the list modified. Returns its index.
  int32_t Add(const char *name, const SPRAYSTYLE &style);
  // Overwrites the selected entry's style (the name stays). False when nothing is selected.
  bool Replace(const SPRAYSTYLE &style);
  // Removes the selected entry and selects the one that took its place, else the new last
  // one (none when the list is empty). False when nothing is selected.
  bool Remove();
  // Removes every entry; the selection goes, "modified" is left as it was.
  void Clear();

  // Appends the entries of the file. Returns false, reading nothing, when the file cannot be
  // opened; otherwise clears "modified" after the last entry. Faults throw app::FileException
  // naming the file (code 7 invalid, 8 a later version, 1 a failing system read) and keep the
  // entries read before them. Added entries are not selected.
  bool Read(const char *path);
  // Appends the entries encoded in the bytes, as Read does with a file's contents; `fileName`
  // names the file in failures.
  void ReadBytes(const unsigned char *bytes, size_t size, const char *fileName);
  // The file's bytes for the list, entries in list order.
  std::vector<unsigned char> Encode() const;
  // Writes the list to the file and clears "modified". The bytes go to a new file beside it
  // that takes the old one's place only once complete, so a failure at any point leaves the
  // previous file as it was. Failures throw app::FileException code 1 naming the path.
  void Write(const char *path);

private:
  std::unique_ptr<SprayCatalogMember> Member;
};

// The catalog's path: the chosen file when there is one (neither null nor empty), else the
// library's file name with ".spr" in the settings directory (a full path; an empty or relative
// settings path is taken from `currentDirectory`).
std::string MakeCatalogPath(const char *catalogFile, const char *libraryFileName,
                            const char *settingsPath, const char *currentDirectory);

// "preset.spr" in the preset directory.
std::string MakePresetCatalogPath(const char *libraryFileName);

// Gets a failure caught while the catalog was read or written, to be shown to the user.
using CatalogReport = std::function<void(const std::exception &)>;

// Fills the list at start: the user's catalog, and when that cannot be opened or turns out
// faulty, the preset catalog after whatever was read. Failures go to `report`. The chosen
// catalog path is not changed by falling back, so later writes go to the user's path.
void ReadStartingCatalog(SprayCatalog &catalog, const char *userPath, const char *presetPath,
                         const CatalogReport &report);

// The three answers to the question whether to drop the unsaved list before opening another
// catalog.
enum CatalogAnswer : int32_t { CatalogAnswerYes, CatalogAnswerNo, CatalogAnswerCancel };

// Opening another catalog file, after the user chose `chosenPath` (not empty):
// 1. an unsaved list is written to `currentPath` first; if that fails (reported), `ask` is
//    called: Cancel stops, No keeps the entries (the chosen file's are merged in), Yes drops
//    them; a saved list is always dropped;
// 2. the chosen file is read, or, when it does not exist, the list is written to it (which
//    makes a new catalog);
// 3. on a failure there (reported), a list that had been saved is read again from
//    `currentPath`.
// Returns true when `chosenPath` became the current catalog.
bool OpenCatalog(SprayCatalog &catalog, const char *currentPath, const char *chosenPath,
                 const std::function<CatalogAnswer()> &ask, const CatalogReport &report);

// Loads the named entry of a catalog file into `style` (the first of equal names, compared
// exactly). False when the file has no such entry; failures to read the file throw as
// SprayCatalog::Read does, and a file that cannot be opened throws code 1.
bool LoadCatalogEntry(const char *path, const char *name, SPRAYSTYLE &style);

// Writes the bytes to a new file beside `path` and, once they are all on the disk, puts it in
// the place of `path`, so that `path` is either the old file or the whole new one. The new file
// is removed again on any failure, which throws app::FileException naming `path`.
void ReplaceFileContents(const char *path, const std::vector<unsigned char> &bytes);

} // namespace app
