/*
 * Unit tests of the spray catalog: its byte layout, lenient and strict reading, atomic writing,
 * editing under the selection rules, and the start-up, open and path helpers. CatalogBuilder
 * assembles files by hand so a test can state every byte the reader sees. DistinctStyle and
 * ExpectSameSettings check round trips field by field through the offsets in SprayFields. The
 * CatalogTest fixture gives each test a temporary folder of its own. Reading tests call ReadBytes
 * with a file name, so each FileException can be checked for the name it carries.
 */
#include "engine/SprayStyle.h"
#include "foundation/Exception.h"
#include "ui/SprayCatalog.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <initializer_list>
#include <string>
#include <vector>

#ifndef _WIN32
#include <csignal>
#include <sys/resource.h>
#endif

namespace {

namespace fs = std::filesystem;
using Bytes = std::vector<unsigned char>;

// Builds catalog bytes by hand, so that tests can say exactly what a file holds.
struct CatalogBuilder {
  // The bytes gathered so far; every method appends to them and returns the builder, so that calls
  // chain.
  Bytes Out;
  // Copies n bytes verbatim; it is used for the magic, for names with their zero, and to splice in
  // a prebuilt entry.
  CatalogBuilder &Raw(const void *bytes, size_t n) {
    const auto *at = static_cast<const unsigned char *>(bytes);
    Out.insert(Out.end(), at, at + n);
    return *this;
  }
  // Int and Double copy the value's in-memory bytes, so the layout follows the host's byte order;
  // test OneEntryNamedAbc compares this against Encode, which ties the writer to the same order.
  CatalogBuilder &Int(int32_t v) { return Raw(&v, 4); }
  CatalogBuilder &Double(double v) { return Raw(&v, 8); }
  // The 12-byte head is the magic "SPRY", the version and the entry count, which is why the walks
  // below start at offset 12; the default version 2 is the one Encode writes.
  CatalogBuilder &Head(int32_t count, int32_t version = 2) {
    return Raw("SPRY", 4).Int(version).Int(count);
  }
  // Tag 1, then a size that counts the terminating zero, then the name with its zero: "abc" gives
  // 1, 4 and "abc\0", 12 bytes in all.
  CatalogBuilder &Name(const char *name) {
    return Int(1).Int(static_cast<int32_t>(std::strlen(name) + 1)).Raw(name, std::strlen(name) + 1);
  }
  // A tagged value carries its size (4 or 8) after the tag, so the reader can hold it against the
  // field's type, as the "Count of size 8" case shows.
  CatalogBuilder &TaggedInt(int32_t tag, int32_t v) { return Int(tag).Int(4).Int(v); }
  CatalogBuilder &TaggedDouble(int32_t tag, double v) { return Int(tag).Int(8).Double(v); }
  // The end tag 0 closes an entry and has no size after it.
  CatalogBuilder &End() { return Int(0); }
};

// Tags of a few fields used below.
enum { TagRepulsion = 2, TagBrake = 4, TagCount = 7, TagLife = 9 };

// Every field of the record set to a value of its own that validation keeps.
app::SPRAYSTYLE DistinctStyle() {
  // Starting from the defaults fills Color and anything not listed; each value set here must come
  // through Validate unchanged, since reading validates every entry and the round trip compares
  // after reading.
  app::SPRAYSTYLE s = app::DefaultSprayStyle();
  s.Repulsion = 3.25;
  s.RepulsionArea = 5.5;
  s.Gravity = 1.75;
  s.gravityArea = 12.5;
  s.Brake = 0.125;
  s.Viscosity = 0.375;
  s.ViscosityArea = 9.25;
  s.LimitedSpeed = 2.5;
  s.SpinAngle = -0.3;
  s.SpinAngleWiggle = 45;
  s.SplitAngle1 = 0.7;
  s.SplitAngle2 = -0.9;
  s.SplitAngleWiggle = 30;
  s.SplitRate = 0.25;
  s.Life = 77;
  s.SpinStep = 6;
  s.SplitMode = 2;
  s.SplitStep1 = 11;
  s.SplitStep2 = 13;
  s.SplitLag = 4;
  s.UseLimitedSpeed = true;
  s.UseSpin = true;
  s.UseSplit = true;
  s.Velocity = {1.5, -2.25};
  s.VelocityWiggle = 0.625;
  s.VelocityWidth = 90;
  s.VelocityRotationSpeed = 33;
  s.Throwing = 0.5;
  s.VelocityMode = 2;
  s.Count = 41;
  s.Size = 23;
  s.SplitGenerations = 5;
  return s;
}

// Compares the stored fields one by one (Color is not stored).
void ExpectSameSettings(const app::SPRAYSTYLE &a, const app::SPRAYSTYLE &b) {
  // Raw bytes at each field's offset are compared; bools use their in-memory size rather than
  // their catalog value size, and doubles compare bit for bit, so 0.0 and -0.0 would differ.
  for (const app::FIELD &f : app::SprayFields) {
    size_t size =
        f.Type == app::FieldBool ? sizeof(bool) : static_cast<size_t>(app::GetCatalogValueSize(f));
    EXPECT_EQ(std::memcmp(reinterpret_cast<const char *>(&a) + f.Offset,
                          reinterpret_cast<const char *>(&b) + f.Offset, size),
              0)
        << f.Name;
  }
}

// Names in index order, which is the catalog's name order once entries have been added or read.
std::vector<std::string> Names(const app::SprayCatalog &catalog) {
  std::vector<std::string> names;
  for (int32_t i = 0; i < catalog.GetCount(); ++i)
    names.push_back(catalog.GetEntry(i).Name);
  return names;
}

class CatalogTest : public ::testing::Test {
protected:
  // The folder is named after the test so tests do not share files, and it is cleared first so a
  // leftover from an earlier run cannot affect the result.
  void SetUp() override {
    std::string test = ::testing::UnitTest::GetInstance()->current_test_info()->name();
    Folder = fs::temp_directory_path() / ("brushmote_catalog_" + test);
    fs::remove_all(Folder);
    fs::create_directories(Folder);
  }
  // Owner permissions come back first because FailedWrites leaves a read-only file behind, which
  // some systems refuse to delete; the error_code overloads keep teardown from throwing.
  void TearDown() override {
    std::error_code ignored;
    for (const auto &entry : fs::directory_iterator(Folder, ignored))
      fs::permissions(entry.path(), fs::perms::owner_all, ignored);
    fs::remove_all(Folder, ignored);
  }

  std::string PathOf(const char *name) const { return (Folder / name).string(); }
  // Writes the bytes exactly as given, which lets a test plant malformed or leftover files.
  static void Put(const std::string &path, const Bytes &bytes) {
    std::ofstream out(path, std::ios::binary);
    out.write(reinterpret_cast<const char *>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
  }
  // Returns the whole file; a missing file gives an empty vector.
  static Bytes Get(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return Bytes(std::istreambuf_iterator<char>(in), {});
  }
  // The names of the files in the folder.
  std::vector<std::string> Files() const {
    std::vector<std::string> names;
    for (const auto &entry : fs::directory_iterator(Folder))
      names.push_back(entry.path().filename().string());
    return names;
  }

  fs::path Folder;
};

// Checks the head, the name and the first value (Repulsion, tag 2, size 8) against hand-built
// bytes, then walks the rest of the file.
TEST_F(CatalogTest, OneEntryNamedAbcHasTheDocumentedBytes) {
  app::SprayCatalog catalog;
  app::SPRAYSTYLE style = app::DefaultSprayStyle();
  catalog.Add("abc", style);
  std::string path = PathOf("abc.spr");
  catalog.Write(path.c_str());

  Bytes bytes = Get(path);
  EXPECT_EQ(bytes, catalog.Encode());
  CatalogBuilder expected;
  expected.Head(1).Name("abc").TaggedDouble(TagRepulsion, style.Repulsion);
  ASSERT_GE(bytes.size(), expected.Out.size());
  EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(expected.Out.size())),
            expected.Out);

  // Then every value in the writing order, each with its size, and the lone end tag.
  const std::vector<int32_t> order = {1,  2,  18, 3,  17, 4,  5,  19, 9,  11, 12,
                                      6,  13, 14, 15, 16, 7,  8,  10, 20, 21, 22,
                                      23, 24, 25, 28, 29, 26, 27, 30, 31, 32, 33};
  // Skipping the 12-byte head puts the walk on the name (tag 1), so the order list also checks
  // that the name comes first; with "abc", 12 + 8 + 4 = 24 is where tag 2 must sit.
  size_t at = 12;
  for (int32_t tag : order) {
    int32_t seen = 0, size = 0;
    std::memcpy(&seen, &bytes[at], 4);
    std::memcpy(&size, &bytes[at + 4], 4);
    EXPECT_EQ(seen, tag);
    at += 8 + static_cast<size_t>(size);
  }
  // After the 33 tagged items the 4-byte end tag must be the last thing in the file, so the
  // catalog holds exactly one entry.
  int32_t end = -1;
  std::memcpy(&end, &bytes[at], 4);
  EXPECT_EQ(end, 0);
  EXPECT_EQ(at + 4, bytes.size());
}

TEST_F(CatalogTest, EveryFieldSurvivesAWriteAndARead) {
  app::SprayCatalog written;
  app::SPRAYSTYLE distinct = DistinctStyle();
  // The defaults are validated here for the same reason DistinctStyle's values must survive
  // Validate: reading validates each entry before the comparison.
  app::SPRAYSTYLE flags = app::DefaultSprayStyle(); // the flags false this time
  app::Validate(flags);
  written.Add("Distinct", distinct);
  written.Add("flags off", flags);
  std::string path = PathOf("all.spr");
  written.Write(path.c_str());
  // A successful Write clears the modified flag.
  EXPECT_FALSE(written.IsModified());

  app::SprayCatalog read;
  ASSERT_TRUE(read.Read(path.c_str()));
  ASSERT_EQ(Names(read), (std::vector<std::string>{"Distinct", "flags off"}));
  ExpectSameSettings(read.GetEntry(0).Style, distinct);
  ExpectSameSettings(read.GetEntry(1).Style, flags);
  // A freshly read catalog selects nothing.
  EXPECT_EQ(read.GetSelection(), -1);
  EXPECT_FALSE(read.IsModified());
}

// Files the reader accepts although they are not what the writer makes.
TEST_F(CatalogTest, LenientReading) {
  // Validated because the reader fills each entry from the defaults and validates it, so the
  // expected values are the validated ones.
  app::SPRAYSTYLE defaults = app::DefaultSprayStyle();
  app::Validate(defaults);
  struct CASE {
    const char *What;
    Bytes File;
    std::vector<std::string> Names;
    int32_t Count; // Count of the first entry
    double Brake;  // Brake of the first entry
  };
  // Among the cases, Brake 1.5 comes back as 1.0 and Count -4 as 0 after validation; a count of 0
  // ignores the entry that follows it, and a negative count reads nothing, both without error.
  const CASE cases[] = {
      {"name and end only",
       CatalogBuilder().Head(1).Name("bare").End().Out,
       {"bare"},
       defaults.Count,
       defaults.Brake},
      {"no name",
       CatalogBuilder().Head(1).TaggedInt(TagCount, 5).End().Out,
       {"Untitled"},
       5,
       defaults.Brake},
      {"repeated value, the last counts",
       CatalogBuilder().Head(1).TaggedInt(TagCount, 5).Name("x").TaggedInt(TagCount, 9).End().Out,
       {"x"},
       9,
       defaults.Brake},
      {"validated after reading",
       CatalogBuilder()
           .Head(1)
           .Name("x")
           .TaggedDouble(TagBrake, 1.5)
           .TaggedInt(TagCount, -4)
           .End()
           .Out,
       {"x"},
       0,
       1.0},
      {"name up to its first zero",
       CatalogBuilder().Head(1).Int(1).Int(6).Raw("ab\0cd", 6).End().Out,
       {"ab"},
       defaults.Count,
       defaults.Brake},
      {"version 0",
       CatalogBuilder().Head(1, 0).Name("v0").End().Out,
       {"v0"},
       defaults.Count,
       defaults.Brake},
      {"version 1",
       CatalogBuilder().Head(1, 1).Name("v1").End().Out,
       {"v1"},
       defaults.Count,
       defaults.Brake},
      {"count 0", CatalogBuilder().Head(0).Name("ignored").End().Out, {}, 0, 0},
      {"negative count", CatalogBuilder().Head(-3).Out, {}, 0, 0},
  };
  for (const CASE &c : cases) {
    SCOPED_TRACE(c.What);
    app::SprayCatalog catalog;
    // No exception is expected here; one thrown would fail the test.
    catalog.ReadBytes(c.File.data(), c.File.size(), "lenient.spr");
    ASSERT_EQ(Names(catalog), c.Names);
    if (!c.Names.empty()) {
      EXPECT_EQ(catalog.GetEntry(0).Style.Count, c.Count);
      EXPECT_EQ(catalog.GetEntry(0).Style.Brake, c.Brake);
      // No case sets Life, so it must still hold the default, showing that fields a file leaves
      // out come from the defaults.
      EXPECT_EQ(catalog.GetEntry(0).Style.Life, defaults.Life);
    }
  }
}

// Each malformed file is refused with its code, naming the file, and the entries before the
// fault are kept.
TEST_F(CatalogTest, MalformedFilesAreRefusedKeepingEarlierEntries) {
  // An entry without a head; after(count) puts a head in front of one whole good entry, so every
  // fault below follows that entry and Kept is 1.
  const Bytes good = CatalogBuilder().Name("good").TaggedInt(TagLife, 3).End().Out;
  auto after = [&](int32_t count) {
    return CatalogBuilder().Head(count).Raw(good.data(), good.size());
  };
  struct CASE {
    const char *What;
    Bytes File;
    int32_t Code;
    size_t Kept;
  };
  // "name size 2^31 - 1" and "name size one beyond the end" (5 declared, 4 present) both check a
  // declared size against the bytes left; a head count of 3 with only one entry is refused too.
  const CASE cases[] = {
      {"empty file", Bytes(), app::ErrorInvalidFile, 0},
      {"bad magic", CatalogBuilder().Raw("SPRX", 4).Int(2).Int(0).Out, app::ErrorInvalidFile, 0},
      {"version 3", CatalogBuilder().Head(1, 3).Raw(good.data(), good.size()).Out,
       app::ErrorNewerFile, 0},
      {"huge version", CatalogBuilder().Head(1, 0x7fffffff).Out, app::ErrorNewerFile, 0},
      {"negative name size", after(2).Int(1).Int(-1).End().Out, app::ErrorInvalidFile, 1},
      {"name size 2^31 - 1", after(2).Int(1).Int(0x7fffffff).Raw("abcdefgh", 8).Out,
       app::ErrorInvalidFile, 1},
      {"name size one beyond the end", after(2).Int(1).Int(5).Raw("abcd", 4).Out,
       app::ErrorInvalidFile, 1},
      {"Count of size 8", after(2).Int(TagCount).Int(8).Double(1).End().Out, app::ErrorInvalidFile,
       1},
      {"Brake of size 4", after(2).Int(TagBrake).Int(4).Int(1).End().Out, app::ErrorInvalidFile, 1},
      {"Velocity of size 8", after(2).Int(6).Int(8).Double(1).End().Out, app::ErrorInvalidFile, 1},
      {"negative value size", after(2).Int(TagLife).Int(-4).Int(1).End().Out, app::ErrorInvalidFile,
       1},
      {"tag 34", after(2).TaggedInt(34, 1).End().Out, app::ErrorInvalidFile, 1},
      {"tag -1", after(2).TaggedInt(-1, 1).End().Out, app::ErrorInvalidFile, 1},
      {"overstated entry count", after(3).Out, app::ErrorInvalidFile, 1},
      {"end tag missing", after(2).Name("open").Out, app::ErrorInvalidFile, 1},
  };
  for (const CASE &c : cases) {
    SCOPED_TRACE(c.What);
    app::SprayCatalog catalog;
    // An entry added first shows that reading appends and that earlier entries survive a failed
    // read, giving 1 + Kept.
    catalog.Add("before", app::DefaultSprayStyle()); // reading appends
    try {
      catalog.ReadBytes(c.File.data(), c.File.size(), "bad.spr");
      ADD_FAILURE() << "accepted";
    } catch (const app::FileException &e) {
      EXPECT_EQ(e.GetCode(), c.Code);
      EXPECT_STREQ(e.GetFileName(), "bad.spr");
    }
    EXPECT_EQ(static_cast<size_t>(catalog.GetCount()), 1 + c.Kept);
    // Add set the flag and the failed read must not clear it, as a successful Read does.
    EXPECT_TRUE(catalog.IsModified()) << "a faulty read is not a successful one";
  }
}

// A good file cut at any byte is an invalid file keeping exactly the entries that were whole.
TEST_F(CatalogTest, FileCutAnywhereKeepsTheWholeEntries) {
  app::SprayCatalog source;
  source.Add("one", DistinctStyle());
  source.Add("two", app::DefaultSprayStyle());
  const Bytes bytes = source.Encode();
  // Both entries encode to the same size because the names have three letters each and every value
  // has a fixed size, so the bytes after the 12-byte head split evenly.
  const size_t entrySize = (bytes.size() - 12) / 2; // both names have 3 letters
  for (size_t cut = 0; cut < bytes.size(); ++cut) {
    SCOPED_TRACE(cut);
    app::SprayCatalog catalog;
    EXPECT_THROW(catalog.ReadBytes(bytes.data(), cut, "cut.spr"), app::FileException);
    // For example, a cut at 12 + entrySize keeps one entry; it still throws, because the head
    // promises two and the cut never reaches the full length.
    size_t whole = cut < 12 ? 0 : (cut - 12) / entrySize;
    EXPECT_EQ(static_cast<size_t>(catalog.GetCount()), whole);
  }
}

// Reading sorts ignoring case (Alpha, beta, Charlie, delta), the selection follows Charlie to
// index 2, and a missing file makes Read return false rather than throw.
TEST_F(CatalogTest, ReadingAppendsInNameOrderAndKeepsTheSelectedEntry) {
  std::string path = PathOf("more.spr");
  Put(path,
      CatalogBuilder().Head(3).Name("beta").End().Name("Alpha").End().Name("delta").End().Out);
  app::SprayCatalog catalog;
  catalog.Add("Charlie", app::DefaultSprayStyle());
  ASSERT_TRUE(catalog.Read(path.c_str()));
  EXPECT_EQ(Names(catalog), (std::vector<std::string>{"Alpha", "beta", "Charlie", "delta"}));
  EXPECT_EQ(catalog.GetEntry(catalog.GetSelection()).Name, "Charlie");
  EXPECT_FALSE(catalog.IsModified());
  EXPECT_FALSE(catalog.Read(PathOf("missing.spr").c_str())) << "a missing file reads nothing";
  EXPECT_EQ(catalog.GetCount(), 4);
}

// On an empty catalog Replace and Remove return false and leave it unmodified; Add returns the
// index where the entry lands, places a name equal to an existing one ignoring case after it ("B"
// at 2), and selects the new entry.
TEST_F(CatalogTest, AddReplaceAndRemoveFollowTheSelectionRules) {
  app::SprayCatalog catalog;
  EXPECT_FALSE(catalog.Replace(DistinctStyle()));
  EXPECT_FALSE(catalog.Remove());
  EXPECT_FALSE(catalog.IsModified());

  EXPECT_EQ(catalog.Add("b", app::DefaultSprayStyle()), 0);
  EXPECT_EQ(catalog.Add("a", app::DefaultSprayStyle()), 0);
  EXPECT_EQ(catalog.Add("B", app::DefaultSprayStyle()), 2) << "after the equal name";
  EXPECT_EQ(catalog.Add("c", app::DefaultSprayStyle()), 3);
  EXPECT_EQ(Names(catalog), (std::vector<std::string>{"a", "b", "B", "c"}));
  EXPECT_EQ(catalog.GetSelection(), 3);
  EXPECT_TRUE(catalog.IsModified());

  // Replace swaps the selected entry's style and keeps its name.
  catalog.SetSelection(1);
  ASSERT_TRUE(catalog.Replace(DistinctStyle()));
  EXPECT_EQ(catalog.GetEntry(1).Name, "b");
  ExpectSameSettings(*catalog.GetSelectedStyle(), DistinctStyle());

  // The selection stays at index 1, which now holds the follower "B".
  ASSERT_TRUE(catalog.Remove()); // the middle: the follower takes its place
  EXPECT_EQ(Names(catalog), (std::vector<std::string>{"a", "B", "c"}));
  EXPECT_EQ(catalog.GetSelection(), 1);
  catalog.SetSelection(2);
  // Removing the last entry selects the new last one: of a, B that is index 1.
  ASSERT_TRUE(catalog.Remove()); // the last: the new last
  EXPECT_EQ(catalog.GetSelection(), 1);
  // Removes "B" and selects "a", which is now the last and only entry.
  catalog.Remove();
  ASSERT_TRUE(catalog.Remove()); // the only one: no selection
  EXPECT_EQ(catalog.GetCount(), 0);
  EXPECT_EQ(catalog.GetSelection(), -1);
  EXPECT_EQ(catalog.GetSelectedStyle(), nullptr);

  catalog.Add("x", app::DefaultSprayStyle());
  // An index out of range, or -1, clears the selection rather than clamping it.
  for (int32_t index : {-1, 1, 7}) {
    catalog.SetSelection(index);
    EXPECT_EQ(catalog.GetSelection(), -1) << index;
  }
}

TEST_F(CatalogTest, FailedWritesLeaveThePreviousFileAsItWas) {
  std::string path = PathOf("mine.spr");
  app::SprayCatalog first;
  first.Add("kept", DistinctStyle());
  first.Write(path.c_str());
  const Bytes before = Get(path);

  app::SprayCatalog bigger;
  for (int i = 0; i < 50; ++i)
    bigger.Add(("entry " + std::to_string(i)).c_str(), app::DefaultSprayStyle());

  // A read-only catalog is refused.
  fs::permissions(path, fs::perms::owner_write | fs::perms::group_write | fs::perms::others_write,
                  fs::perm_options::remove);
  // With write permission removed the write is refused with ErrorSystem and the path, the flag
  // stays set, the old bytes stay, and the Files check shows no temporary file is left behind.
  try {
    bigger.Write(path.c_str());
    ADD_FAILURE() << "wrote over a read-only file";
  } catch (const app::FileException &e) {
    EXPECT_EQ(e.GetCode(), app::ErrorSystem);
    EXPECT_EQ(std::string(e.GetFileName()), path);
  }
  EXPECT_TRUE(bigger.IsModified());
  EXPECT_EQ(Get(path), before);
  EXPECT_EQ(Files(), std::vector<std::string>{"mine.spr"});
  // Owner write is restored so the later steps can replace the file.
  fs::permissions(path, fs::perms::owner_write, fs::perm_options::add);

#ifndef _WIN32
  // A disk that fills up half-way, simulated by a file size limit below the new catalog's.
  std::signal(SIGXFSZ, SIG_IGN);
  // SIGXFSZ is ignored above so that passing the size limit makes the write fail instead of ending
  // the process; the saved limit is put back before the checks.
  rlimit saved{};
  getrlimit(RLIMIT_FSIZE, &saved);
  rlimit small = saved;
  small.rlim_cur = 1000;
  setrlimit(RLIMIT_FSIZE, &small);
  EXPECT_THROW(bigger.Write(path.c_str()), app::FileException);
  setrlimit(RLIMIT_FSIZE, &saved);
  EXPECT_EQ(Get(path), before);
  EXPECT_EQ(Files(), std::vector<std::string>{"mine.spr"});
#endif

  // A folder that does not exist: nothing is made.
  EXPECT_THROW(bigger.Write(PathOf("none/mine.spr").c_str()), app::FileException);

  // A leftover temporary file of an earlier crash is neither used nor harmed.
  Put(path + ".0.tmp", {1, 2, 3});
  // This write succeeds past the planted ".0.tmp" file and leaves its three bytes as they were.
  bigger.Write(path.c_str());
  EXPECT_EQ(Get(path), bigger.Encode());
  EXPECT_EQ(Get(path + ".0.tmp"), (Bytes{1, 2, 3}));
  EXPECT_FALSE(bigger.IsModified());
}

// No user file gives the presets; a good user file gives only its entries; an invalid one keeps
// its whole entries, adds the presets and reports once. The flag stays clear in each case.
TEST_F(CatalogTest, StartingCatalogFallsBackToThePresets) {
  std::string user = PathOf("user.spr"), preset = PathOf("preset.spr");
  Put(preset, CatalogBuilder().Head(2).Name("smoke").End().Name("rain").End().Out);
  struct CASE {
    const char *What;
    bool WriteUser;
    Bytes User;
    std::vector<std::string> Names;
    int32_t Reports;
  };
  const CASE cases[] = {
      {"no user catalog", false, {}, {"rain", "smoke"}, 0},
      {"a good user catalog", true, CatalogBuilder().Head(1).Name("mine").End().Out, {"mine"}, 0},
      {"an invalid user catalog",
       true,
       CatalogBuilder().Head(2).Name("mine").End().TaggedInt(99, 0).Out,
       {"mine", "rain", "smoke"},
       1},
  };
  for (const CASE &c : cases) {
    SCOPED_TRACE(c.What);
    fs::remove(user);
    if (c.WriteUser)
      Put(user, c.User);
    app::SprayCatalog catalog;
    int32_t reports = 0;
    // The report callback receives the exception instead of it escaping, and must name the user
    // file as invalid.
    app::ReadStartingCatalog(catalog, user.c_str(), preset.c_str(), [&](const std::exception &e) {
      ++reports;
      const auto *file = dynamic_cast<const app::FileException *>(&e);
      ASSERT_NE(file, nullptr);
      EXPECT_EQ(file->GetCode(), app::ErrorInvalidFile);
      EXPECT_EQ(std::string(file->GetFileName()), user);
    });
    EXPECT_EQ(Names(catalog), c.Names);
    EXPECT_EQ(reports, c.Reports);
    EXPECT_FALSE(catalog.IsModified()) << "nothing to write back unless the user changes it";
  }
}

// Opening another catalog with a list that could not be saved: the three answers.
TEST_F(CatalogTest, OpenAsksBeforeDroppingAnUnsavedList) {
  // The unsaved path lies in a folder that does not exist, so saving the list fails (one report)
  // and the user is asked: Yes drops the list, No appends the chosen file to it, Cancel keeps
  // everything as it was and still modified.
  std::string unsaved = PathOf("gone/current.spr"), chosen = PathOf("other.spr");
  Put(chosen, CatalogBuilder().Head(1).Name("theirs").End().Out);
  struct CASE {
    app::CatalogAnswer Answer;
    bool Opened;
    std::vector<std::string> Names;
    bool Modified;
  };
  const CASE cases[] = {
      {app::CatalogAnswerYes, true, {"theirs"}, false},
      {app::CatalogAnswerNo, true, {"mine", "theirs"}, false},
      {app::CatalogAnswerCancel, false, {"mine"}, true},
  };
  for (const CASE &c : cases) {
    SCOPED_TRACE(c.Answer);
    app::SprayCatalog catalog;
    catalog.Add("mine", app::DefaultSprayStyle());
    int32_t asked = 0, reports = 0;
    bool opened = app::OpenCatalog(
        catalog, unsaved.c_str(), chosen.c_str(),
        [&] {
          ++asked;
          return c.Answer;
        },
        [&](const std::exception &) { ++reports; });
    EXPECT_EQ(opened, c.Opened);
    EXPECT_EQ(Names(catalog), c.Names);
    EXPECT_EQ(catalog.IsModified(), c.Modified);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(reports, 1);
  }
}

TEST_F(CatalogTest, OpenSavesMakesNewFilesAndFallsBackOnFailure) {
  std::string current = PathOf("current.spr"), fresh = PathOf("fresh.spr"), bad = PathOf("bad.spr");
  // Fails the test if OpenCatalog asks, since every list in this test can be saved.
  auto never = []() -> app::CatalogAnswer {
    ADD_FAILURE() << "asked although the list was saved";
    return app::CatalogAnswerCancel;
  };
  std::vector<std::string> reports;
  auto report = [&](const std::exception &e) {
    const auto *file = dynamic_cast<const app::FileException *>(&e);
    reports.push_back(file != nullptr ? file->GetFileName() : "?");
  };

  // The changed list is saved to the current path; a saved list is dropped, so a name that
  // did not exist becomes a new, empty catalog.
  app::SprayCatalog catalog;
  catalog.Add("mine", DistinctStyle());
  const Bytes mine = catalog.Encode();
  // The changed list goes to current.spr; fresh.spr did not exist, so the catalog becomes empty
  // and is written out at once.
  ASSERT_TRUE(app::OpenCatalog(catalog, current.c_str(), fresh.c_str(), never, report));
  EXPECT_EQ(catalog.GetCount(), 0);
  EXPECT_FALSE(catalog.IsModified());
  EXPECT_EQ(Get(current), mine);
  EXPECT_EQ(Get(fresh), catalog.Encode());

  // An invalid chosen file is reported, and the list shows the previous catalog again.
  Put(bad, CatalogBuilder().Head(2).Name("half").End().Out);
  EXPECT_FALSE(app::OpenCatalog(catalog, current.c_str(), bad.c_str(), never, report));
  EXPECT_EQ(reports, std::vector<std::string>{bad});
  EXPECT_EQ(Names(catalog), std::vector<std::string>{"mine"});
  EXPECT_FALSE(catalog.IsModified());
}

TEST_F(CatalogTest, LoadsOneNamedEntry) {
  std::string path = PathOf("presets.spr");
  app::SprayCatalog catalog;
  catalog.Add("Smoke", DistinctStyle());
  catalog.Add("Rain", app::DefaultSprayStyle());
  catalog.Write(path.c_str());

  app::SPRAYSTYLE style = app::DefaultSprayStyle();
  style.Color.Colors[0] = 0x11223344;
  // Loads only the stored fields of the entry named exactly "Smoke"; Color keeps its value,
  // "smoke" does not match, and a missing file throws, unlike Read.
  ASSERT_TRUE(app::LoadCatalogEntry(path.c_str(), "Smoke", style));
  ExpectSameSettings(style, DistinctStyle());
  EXPECT_EQ(style.Color.Colors[0], 0x11223344u) << "the colour block is not the catalog's";
  EXPECT_FALSE(app::LoadCatalogEntry(path.c_str(), "smoke", style));
  EXPECT_THROW(app::LoadCatalogEntry(PathOf("none.spr").c_str(), "Smoke", style),
               app::FileException);
}

TEST(CatalogPaths, UserAndPresetCatalogs) {
  const char *dll = "C:\\plug\\brushmote.dll";
  // A stored non-empty name is used as it stands; otherwise the library's name with ".spr" goes to
  // the ini file's folder, to the library's folder when there is no ini path, or to the working
  // folder when the ini path is empty.
  EXPECT_EQ(app::MakeCatalogPath("D:\\mine.spr", dll, nullptr, "C:\\work"), "D:\\mine.spr");
  // A stored empty name is no choice of file.
  EXPECT_EQ(app::MakeCatalogPath("", dll, nullptr, "C:\\work"), "C:\\plug\\brushmote.spr");
  EXPECT_EQ(app::MakeCatalogPath(nullptr, dll, nullptr, "C:\\work"), "C:\\plug\\brushmote.spr");
  EXPECT_EQ(app::MakeCatalogPath(nullptr, dll, "E:\\cfg\\host.ini", "C:\\work"),
            "E:\\cfg\\brushmote.spr");
  EXPECT_EQ(app::MakeCatalogPath(nullptr, dll, "", "C:\\work"), "C:\\work\\brushmote.spr");
  // The presets sit in a "preset" folder beside the library, in a file named "preset.spr".
  EXPECT_EQ(app::MakePresetCatalogPath("C:\\plug\\brushmote.dll"), "C:\\plug\\preset\\preset.spr");
}

} // namespace
