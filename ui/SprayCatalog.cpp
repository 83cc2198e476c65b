/*
 * Reads and writes the tagged binary catalog and keeps its sorted, selectable list. ReadBytes
 * reads through CatalogCursor, which checks every read against the bytes left, and maps each tag
 * to a SprayFields row through a lazily built index. Encode mirrors that layout with PutValue, and
 * Write hands Encode's bytes to ReplaceFileContents, which goes through a temporary file.
 * SprayCatalogMember holds the entries in name order, the selection and the modified flag.
 * ReadStartingCatalog, OpenCatalog and LoadCatalogEntry combine these steps and pass caught
 * exceptions to a report callback.
 */
#include "ui/SprayCatalog.h"

#include "foundation/Exception.h"
#include "resources/ids.h"
#include "services/File.h"
#include "services/Paths.h"
#include "services/String.h"

#include <algorithm>
#include <cstring>
#include <utility>

namespace app {

// A real takes 8 bytes and a point two reals; every other kind, bools included, takes 4.
int32_t GetCatalogValueSize(const FIELD &field) {
  switch (field.Type) {
  case FieldDouble:
    return 8;
  case FieldPoint:
    return 16;
  default:
    return 4;
  }
}

namespace {

const unsigned char Magic[4] = {'S', 'P', 'R', 'Y'};
const int32_t HighestTag = 33;

// The row of each tag, or null for a tag that does not exist.
struct TAG_INDEX {
  const FIELD *Rows[HighestTag + 1] = {};
  TAG_INDEX() {
    for (const FIELD &field : SprayFields) {
      // Rows tagged 0 or with the name tag are left out, so FindTag returns null for those tags
      // and they read as unknown.
      if (field.Tag > CatalogTagName && field.Tag <= HighestTag)
        Rows[field.Tag] = &field;
    }
  }
};

const FIELD *FindTag(int32_t tag) {
  // Built once, on the first call, as a function-local static.
  static const TAG_INDEX index;
  // The range check keeps tags read from the file, negative or large, from indexing outside Rows.
  return tag >= 0 && tag <= HighestTag ? index.Rows[tag] : nullptr;
}

// Case-insensitive order of the names, bytes above 127 compared as they are.
int CompareNames(const std::string &a, const std::string &b) {
  size_t n = a.size() < b.size() ? a.size() : b.size();
  for (size_t i = 0; i < n; ++i) {
    unsigned char x = static_cast<unsigned char>(a[i]), y = static_cast<unsigned char>(b[i]);
    if (x >= 'A' && x <= 'Z')
      x = static_cast<unsigned char>(x - 'A' + 'a');
    if (y >= 'A' && y <= 'Z')
      y = static_cast<unsigned char>(y - 'A' + 'a');
    if (x != y)
      return x < y ? -1 : 1;
  }
  // Only ASCII A-Z is folded. When one name is a prefix of the other, the shorter comes first, so
  // "ab" sorts before "ABC".
  return a.size() < b.size() ? -1 : a.size() > b.size() ? 1 : 0;
}

// Reads a catalog's bytes front to back; every read that would pass the end is an invalid
// file, so nothing is read or allocated beyond what the bytes hold.
class CatalogCursor {
public:
  CatalogCursor(const unsigned char *bytes, size_t size, const char *fileName)
      : At(bytes), Left(size), FileName(fileName) {}

  void Read(void *destination, size_t n) {
    // Comparing with Left before copying means no read ever passes the end of the bytes.
    if (n > Left)
      Invalid();
    if (n == 0)
      return;
    std::memcpy(destination, At, n);
    At += n;
    Left -= n;
  }

  int32_t ReadInt32() {
    int32_t value = 0;
    Read(&value, 4);
    return value;
  }

  // A name: its stored size must fit in what is left; it ends at its first zero byte.
  std::string ReadSizedText() {
    int32_t size = ReadInt32();
    // Negative and overlong sizes are rejected before any byte is looked at; a size of 0 gives an
    // empty name.
    if (size < 0 || static_cast<size_t>(size) > Left)
      Invalid();
    const char *text = reinterpret_cast<const char *>(At);
    size_t length = 0;
    // The name stops at its first zero byte, but the cursor advances by the full stored size: six
    // bytes holding "ab", a zero and "xyz" give "ab".
    while (length < static_cast<size_t>(size) && text[length] != '\0')
      ++length;
    At += size;
    Left -= static_cast<size_t>(size);
    return std::string(text, length);
  }

  // One value of the field into the record; a size other than the kind's is an invalid file.
  void ReadValue(const FIELD &field, SPRAYSTYLE &style) {
    // The stored size must equal the row's, so a real stored in 4 bytes fails rather than being
    // misread.
    if (ReadInt32() != GetCatalogValueSize(field))
      Invalid();
    unsigned char *at = reinterpret_cast<unsigned char *>(&style) + field.Offset;
    if (field.Type == FieldBool) {
      // Any nonzero int32 becomes true; memcpy writes it at the field's byte offset in the style.
      bool value = ReadInt32() != 0;
      std::memcpy(at, &value, sizeof value);
    } else {
      Read(at, static_cast<size_t>(GetCatalogValueSize(field)));
    }
  }

  // Every fault of form comes through here, so each carries the invalid-file code and the file's
  // name.
  [[noreturn]] void Invalid() const { throw FileException(ErrorInvalidFile, FileName); }

private:
  const unsigned char *At;
  size_t Left;
  const char *FileName;
};

void PutBytes(std::vector<unsigned char> &out, const void *bytes, size_t n) {
  const auto *at = static_cast<const unsigned char *>(bytes);
  out.insert(out.end(), at, at + n);
}

void PutInt32(std::vector<unsigned char> &out, int32_t value) { PutBytes(out, &value, 4); }

void PutValue(std::vector<unsigned char> &out, const FIELD &field, const SPRAYSTYLE &style) {
  const unsigned char *at = reinterpret_cast<const unsigned char *>(&style) + field.Offset;
  // Tag, size, then value: the order ReadValue and ReadBytes expect.
  PutInt32(out, field.Tag);
  PutInt32(out, GetCatalogValueSize(field));
  if (field.Type == FieldBool) {
    bool value = false;
    std::memcpy(&value, at, sizeof value);
    // Bools are written as exactly 1 or 0.
    PutInt32(out, value ? 1 : 0);
  } else {
    PutBytes(out, at, static_cast<size_t>(GetCatalogValueSize(field)));
  }
}

// Closes a handle of the system file calls when it goes out of scope.
struct HANDLE_HOLDER {
  platform::FileHandle Handle = nullptr;
  HANDLE_HOLDER() = default;
  HANDLE_HOLDER(const HANDLE_HOLDER &) = delete;
  HANDLE_HOLDER &operator=(const HANDLE_HOLDER &) = delete;
  ~HANDLE_HOLDER() { Close(); }
  // Clearing the handle lets Close be called early, as ReplaceFileContents does, without the
  // destructor passing the closed handle again.
  void Close() {
    platform::CloseFile(Handle);
    Handle = nullptr;
  }
};

// The whole file, read in pieces so that memory grows only with the bytes actually there.
// Returns the system's error from opening (nothing read), or 0.
int32_t ReadWholeFile(const char *path, std::vector<unsigned char> &bytes) {
  HANDLE_HOLDER file;
  int32_t error = platform::OpenFileForReading(path, &file.Handle);
  if (error != 0)
    return error;
  // The vector grows by 64 KiB, is read into, then shrinks to what arrived. A short read ends the
  // loop, so a file whose size is a multiple of the piece ends with one empty read.
  const int32_t piece = 65536;
  for (;;) {
    size_t used = bytes.size();
    bytes.resize(used + piece);
    int32_t done = 0;
    error = platform::ReadFile(file.Handle, bytes.data() + used, piece, &done);
    // Open failures are returned, but a read failure after a successful open throws.
    if (error != 0)
      throw FileException(ErrorSystem, error, path);
    bytes.resize(used + static_cast<size_t>(done));
    if (done < piece)
      return 0;
  }
}

} // namespace

void ReplaceFileContents(const char *path, const std::vector<unsigned char> &bytes) {
  // A name no file has yet; should a hundred be taken, creating the last one fails with the
  // system's own reason.
  std::string temporary;
  // Probes path.0.tmp up to path.99.tmp and stops at the first name that cannot be opened. If all
  // of them open, the last name is kept and CreateNewFile fails on it.
  for (int32_t n = 0; n < 100; ++n) {
    temporary = std::string(path) + "." + std::to_string(n) + ".tmp";
    HANDLE_HOLDER probe;
    if (platform::OpenFileForReading(temporary.c_str(), &probe.Handle) != 0)
      break;
  }
  HANDLE_HOLDER file;
  int32_t error = platform::CreateNewFile(temporary.c_str(), &file.Handle);
  if (error != 0)
    throw FileException(ErrorSystem, error, path);
  const unsigned char *at = bytes.data();
  size_t left = bytes.size();
  // Writing stops at the first error, and that error is handled below.
  while (error == 0 && left > 0) {
    // Chunks of at most 1 MiB keep each count within int32_t.
    int32_t n = left > (1 << 20) ? (1 << 20) : static_cast<int32_t>(left);
    error = platform::WriteFile(file.Handle, at, n);
    at += n;
    left -= static_cast<size_t>(n);
  }
  if (error == 0)
    error = platform::FlushFile(file.Handle);
  file.Close();
  if (error == 0)
    error = platform::ReplaceFileWith(temporary.c_str(), path);
  // After the temporary file is created, any failure deletes it and throws with `path`, not the
  // temporary name.
  if (error != 0) {
    platform::DeleteFileNamed(temporary.c_str());
    throw FileException(ErrorSystem, error, path);
  }
}

struct SprayCatalogMember {
  std::vector<CATALOG_ENTRY> Entries; // in case-insensitive order of their names
  // -1 means no selection. Otherwise it is a valid index, kept so by SetSelection, Insert, Remove
  // and Clear.
  int32_t Selection = -1;
  // Set by Add, Replace and Remove; cleared only by a complete ReadBytes or a successful Write.
  bool Modified = false;

  // Inserts after every entry whose name is not after the new one; keeps the selected entry
  // selected. Returns the new entry's index.
  int32_t Insert(CATALOG_ENTRY entry) {
    // upper_bound places the new entry after equal names: inserting "Mist" into Fog, mist, Rain
    // gives index 2.
    auto at = std::upper_bound(Entries.begin(), Entries.end(), entry,
                               [](const CATALOG_ENTRY &a, const CATALOG_ENTRY &b) {
                                 return CompareNames(a.Name, b.Name) < 0;
                               });
    int32_t index = static_cast<int32_t>(at - Entries.begin());
    Entries.insert(at, std::move(entry));
    // An insert at or before the selected index shifts it, so the selection stays on the same
    // entry.
    if (Selection >= index)
      ++Selection;
    return index;
  }
};

SprayCatalog::SprayCatalog() : Member(new SprayCatalogMember) {}

SprayCatalog::~SprayCatalog() = default;

int32_t SprayCatalog::GetCount() const { return static_cast<int32_t>(Member->Entries.size()); }

const CATALOG_ENTRY &SprayCatalog::GetEntry(int32_t index) const {
  // at throws std::out_of_range for an index outside the list.
  return Member->Entries.at(static_cast<size_t>(index));
}

int32_t SprayCatalog::GetSelection() const { return Member->Selection; }

void SprayCatalog::SetSelection(int32_t index) {
  Member->Selection = index >= 0 && index < GetCount() ? index : -1;
}

const SPRAYSTYLE *SprayCatalog::GetSelectedStyle() const {
  // Indexing without a check relies on the invariant of Selection.
  return Member->Selection < 0 ? nullptr : &Member->Entries[Member->Selection].Style;
}

bool SprayCatalog::IsModified() const { return Member->Modified; }

int32_t SprayCatalog::Add(const char *name, const SPRAYSTYLE &style) {
  CATALOG_ENTRY entry{name != nullptr ? name : "", style};
  // Zeroed so that catalog entries carry no colour.
  std::memset(&entry.Style.Color, 0, sizeof entry.Style.Color);
  int32_t index = Member->Insert(std::move(entry));
  Member->Selection = index;
  Member->Modified = true;
  return index;
}

bool SprayCatalog::Replace(const SPRAYSTYLE &style) {
  if (Member->Selection < 0)
    return false;
  SPRAYSTYLE &kept = Member->Entries[Member->Selection].Style;
  kept = style;
  std::memset(&kept.Color, 0, sizeof kept.Color);
  Member->Modified = true;
  return true;
}

bool SprayCatalog::Remove() {
  int32_t index = Member->Selection;
  if (index < 0)
    return false;
  Member->Entries.erase(Member->Entries.begin() + index);
  Member->Modified = true;
  // The following entry now holds the removed index. Removing index 2 of 3 selects 1, and an
  // emptied list gets -1 from SetSelection.
  SetSelection(index < GetCount() ? index : GetCount() - 1);
  return true;
}

void SprayCatalog::Clear() {
  Member->Entries.clear();
  Member->Selection = -1;
}

bool SprayCatalog::Read(const char *path) {
  std::vector<unsigned char> bytes;
  // When the file cannot be opened, nothing is read; read errors throw from ReadWholeFile.
  if (ReadWholeFile(path, bytes) != 0)
    return false;
  ReadBytes(bytes.data(), bytes.size(), path);
  return true;
}

void SprayCatalog::ReadBytes(const unsigned char *bytes, size_t size, const char *fileName) {
  CatalogCursor cursor(bytes, size, fileName);
  unsigned char magic[4];
  cursor.Read(magic, 4);
  if (std::memcmp(magic, Magic, 4) != 0)
    cursor.Invalid();
  // Any lower version, negative ones included, is read with the current layout.
  if (cursor.ReadInt32() > CatalogVersion)
    throw FileException(ErrorNewerFile, fileName);
  String untitled;
  untitled.Load(IDS_UNTITLED);
  int32_t count = cursor.ReadInt32();
  // A zero or negative count reads nothing; a false large count runs out of bytes and throws.
  for (int32_t i = 0; i < count; ++i) {
    // Each entry starts from the defaults and the untitled name, so missing tags keep those
    // values.
    CATALOG_ENTRY entry{untitled.GetText(), DefaultSprayStyle()};
    for (int32_t tag = cursor.ReadInt32(); tag != CatalogTagEnd; tag = cursor.ReadInt32()) {
      if (tag == CatalogTagName) {
        entry.Name = cursor.ReadSizedText();
        continue;
      }
      const FIELD *field = FindTag(tag);
      if (field == nullptr)
        cursor.Invalid();
      cursor.ReadValue(*field, entry.Style);
    }
    Validate(entry.Style);
    // Each complete entry is inserted at once, so a later fault leaves earlier entries in the
    // list; the entry being read at the fault is lost.
    Member->Insert(std::move(entry));
  }
  // Reached only after every entry; a throw leaves Modified as it was.
  Member->Modified = false;
}

std::vector<unsigned char> SprayCatalog::Encode() const {
  std::vector<unsigned char> out;
  PutBytes(out, Magic, 4);
  PutInt32(out, CatalogVersion);
  PutInt32(out, GetCount());
  for (const CATALOG_ENTRY &entry : Member->Entries) {
    const char *name = entry.Name.c_str();
    // The size counts the terminating zero, and strlen cuts a name at any zero byte it holds.
    size_t size = std::strlen(name) + 1;
    PutInt32(out, CatalogTagName);
    PutInt32(out, static_cast<int32_t>(size));
    PutBytes(out, name, size);
    for (const FIELD &field : SprayFields) {
      // Only tagged rows are written, in SprayFields order.
      if (field.Tag != 0)
        PutValue(out, field, entry.Style);
    }
    PutInt32(out, CatalogTagEnd);
  }
  return out;
}

void SprayCatalog::Write(const char *path) {
  ReplaceFileContents(path, Encode());
  // Set only after ReplaceFileContents returns, so a failed write leaves the list marked modified.
  Member->Modified = false;
}

std::string MakeCatalogPath(const char *catalogFile, const char *libraryFileName,
                            const char *settingsPath, const char *currentDirectory) {
  if (catalogFile != nullptr && catalogFile[0] != '\0')
    return catalogFile;
  return MakeSettingsFileName(libraryFileName, settingsPath, currentDirectory, ".spr");
}

std::string MakePresetCatalogPath(const char *libraryFileName) {
  return MakePresetDirectory(libraryFileName) + "preset.spr";
}

void ReadStartingCatalog(SprayCatalog &catalog, const char *userPath, const char *presetPath,
                         const CatalogReport &report) {
  bool read = false;
  try {
    // On a throw, read stays false and the preset entries are appended after whatever the faulty
    // file gave.
    read = catalog.Read(userPath);
  } catch (const std::exception &e) {
    report(e);
  }
  if (read)
    return;
  try {
    catalog.Read(presetPath);
  } catch (const std::exception &e) {
    report(e);
  }
}

bool OpenCatalog(SprayCatalog &catalog, const char *currentPath, const char *chosenPath,
                 const std::function<CatalogAnswer()> &ask, const CatalogReport &report) {
  bool saved = true;
  // An unmodified list counts as saved: it is dropped, and it is restored if the chosen file
  // fails.
  if (catalog.IsModified()) {
    try {
      catalog.Write(currentPath);
    } catch (const std::exception &e) {
      report(e);
      saved = false;
    }
  }
  bool remove = true;
  if (!saved) {
    CatalogAnswer answer = ask();
    if (answer == CatalogAnswerCancel)
      return false;
    // Only No keeps the entries; Yes drops them.
    remove = answer != CatalogAnswerNo;
  }
  if (remove)
    catalog.Clear();
  try {
    // Read returns false only when chosenPath cannot be opened; then the current list is written
    // there to create the file.
    if (!catalog.Read(chosenPath))
      catalog.Write(chosenPath);
    return true;
  } catch (const std::exception &e) {
    report(e);
  }
  // Only a saved list can be restored. After a failed save the list stays as the failed read left
  // it.
  if (saved) {
    // Cleared first because Read appends.
    catalog.Clear();
    try {
      catalog.Read(currentPath);
    } catch (const std::exception &e) {
      report(e);
    }
  }
  return false;
}

bool LoadCatalogEntry(const char *path, const char *name, SPRAYSTYLE &style) {
  std::vector<unsigned char> bytes;
  int32_t error = ReadWholeFile(path, bytes);
  // Unlike Read, a file that cannot be opened throws here, with the system's error.
  if (error != 0)
    throw FileException(ErrorSystem, error, path);
  SprayCatalog catalog;
  catalog.ReadBytes(bytes.data(), bytes.size(), path);
  for (int32_t i = 0; i < catalog.GetCount(); ++i) {
    const CATALOG_ENTRY &entry = catalog.GetEntry(i);
    // The comparison is exact and case-sensitive, and a null name matches an empty one. Insert
    // keeps exactly equal names in file order, so the first match is the file's first.
    if (entry.Name == (name != nullptr ? name : "")) {
      // The caller's colour is kept; only the spray settings come from the entry.
      COLORSTYLE color = style.Color;
      style = entry.Style;
      style.Color = color;
      return true;
    }
  }
  return false;
}

} // namespace app
