// The spray catalog panel in whole runs, driven with real clicks and typing: the preset entries
// for a painter without a catalog, Add through the name dialog, Replace, Remove, choosing an
// entry, the write at the end of the run, and Open with its question when the list cannot be
// saved.
#include "run_test_support.h"

#include "document/Session.h"
#include "document/Tools.h"
#include "framework/win32/Panel.h"
#include "resources/ids.h"
#include "services/String.h"
#include "services/win32/Library.h"
#include "ui/SprayCatalog.h"
#include "ui/win32/AppWiring.h"

#include <fstream>
#include <iterator>

namespace {

using runtest::Check;
using runtest::Close;
using runtest::RunTest;
using runtest::ShownMessages;
using runtest::TimerScript;

std::string ReadBytes(const std::string &path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), {});
}

bool FileExists(const std::string &path) {
  DWORD attributes = GetFileAttributesA(path.c_str());
  return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

app::SPRAYSTYLE StyleWithCount(int32_t count) {
  app::SPRAYSTYLE style = app::DefaultSprayStyle();
  style.Count = count;
  return style;
}

// Writes a catalog of (name, Count) entries.
void WriteCatalog(const std::string &path,
                  std::initializer_list<std::pair<const char *, int32_t>> entries) {
  app::SprayCatalog catalog;
  for (const auto &entry : entries) {
    catalog.Add(entry.first, StyleWithCount(entry.second));
  }
  catalog.Write(path.c_str());
}

// "name=Count" of every entry of a catalog file, in order.
std::vector<std::string> CatalogFileEntries(const std::string &path) {
  app::SprayCatalog catalog;
  catalog.Read(path.c_str());
  std::vector<std::string> entries;
  for (int32_t i = 0; i < catalog.GetCount(); ++i) {
    entries.push_back(catalog.GetEntry(i).Name + "=" +
                      std::to_string(catalog.GetEntry(i).Style.Count));
  }
  return entries;
}

HWND CatalogWindow() { return app::GetPanel(app::PanelCatalog)->GetHandle(); }

HWND List() { return GetDlgItem(CatalogWindow(), IDC_CATALOG_LIST); }

std::vector<std::string> ListNames() {
  std::vector<std::string> names;
  const int count = static_cast<int>(SendMessageA(List(), LB_GETCOUNT, 0, 0));
  for (int i = 0; i < count; ++i) {
    char text[256] = {};
    SendMessageA(List(), LB_GETTEXT, i, reinterpret_cast<LPARAM>(text));
    names.push_back(text);
  }
  return names;
}

int ListSelection() { return static_cast<int>(SendMessageA(List(), LB_GETCURSEL, 0, 0)); }

bool Enabled(int32_t id) { return IsWindowEnabled(GetDlgItem(CatalogWindow(), id)) != FALSE; }

// The left button pressed and released on the list's item, as the painter picks an entry.
void ClickItem(int index) {
  // Brought into sight first, as the painter would scroll to it (an item with its thumbnail is
  // taller than a line of text, so fewer are in sight).
  if (SendMessageA(List(), LB_GETTOPINDEX, 0, 0) > index)
    SendMessageA(List(), LB_SETTOPINDEX, index, 0);
  RECT item = {};
  SendMessageA(List(), LB_GETITEMRECT, index, reinterpret_cast<LPARAM>(&item));
  const LPARAM at = MAKELPARAM(item.left + 4, (item.top + item.bottom) / 2);
  SendMessageA(List(), WM_LBUTTONDOWN, MK_LBUTTON, at);
  SendMessageA(List(), WM_LBUTTONUP, 0, at);
}

// A click on a panel button. Posted, since Add and Open go on in modal loops of their own
// while the following steps play inside them.
TimerScript::Step Press(int32_t id) {
  return [id] {
    HWND button = GetDlgItem(CatalogWindow(), id);
    EXPECT_TRUE(IsWindowEnabled(button)) << "button " << id;
    PostMessageA(button, BM_CLICK, 0, 0);
    return true;
  };
}

// The dialog (or message box) with the title, owned by the catalog panel; null until it shows.
HWND OwnedDialog(const char *title) {
  HWND found = FindWindowA("#32770", title);
  return found != nullptr && GetWindow(found, GW_OWNER) == CatalogWindow() ? found : nullptr;
}

// Types the text over the name dialog's field and presses OK, once the dialog shows.
TimerScript::Step TypeName(std::string name) {
  return [name] {
    HWND dialog = OwnedDialog("Input name");
    if (dialog == nullptr) {
      return false;
    }
    HWND field = GetDlgItem(dialog, IDC_NAME);
    SendMessageA(field, EM_SETSEL, 0, -1);
    SendMessageA(field, WM_CHAR, VK_BACK, 0);
    for (char c : name) {
      SendMessageA(field, WM_CHAR, static_cast<unsigned char>(c), 0);
    }
    SendMessageA(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    return true;
  };
}

// Types the path into the file dialog's name box and confirms it.
TimerScript::Step ChooseFile(std::string path) {
  return [path] {
    HWND dialog = OwnedDialog("Select Spray Catalog File");
    if (dialog == nullptr) {
      return false;
    }
    HWND name = GetDlgItem(dialog, 0x47C); // the explorer dialog's name combo box
    if (name == nullptr) {
      name = GetDlgItem(dialog, 0x480); // the older name edit box
    }
    EXPECT_NE(nullptr, name);
    SetWindowTextA(name, path.c_str());
    SendMessageA(GetDlgItem(dialog, IDOK), BM_CLICK, 0, 0);
    return true;
  };
}

// Answers the question with the button, once the box shows; keeps its text.
TimerScript::Step Answer(int button, std::string *text) {
  return [button, text] {
    HWND box = OwnedDialog("Brushmote");
    if (box == nullptr) {
      return false;
    }
    char shown[512] = {};
    GetDlgItemTextA(box, 0xFFFF, shown, sizeof shown); // the message text
    *text = shown;
    SendMessageA(GetDlgItem(box, button), BM_CLICK, 0, 0);
    return true;
  };
}

// A stand-in spray panel that counts the catalog's "spray style replaced" messages.
class SprayPanelStandIn : public app::Panel {
public:
  SprayPanelStandIn() : app::Panel("Panel\\CatalogPanelTest", IDD_ABOUT) {}
  int Replaced = 0;
  int32_t CountSeen = 0;
  LRESULT WindowProc(UINT message, WPARAM wParam, LPARAM lParam) override {
    if (message == app::WM_APP_SPRAYREPLACED) {
      ++Replaced;
      CountSeen = runtest::RunSession().Spray(app::ToolIndexCurrent).Count;
      return TRUE;
    }
    return app::Panel::WindowProc(message, wParam, lParam);
  }
};

// Each test has a preset catalog of three entries beside the test program (the run tests take
// turns, so the preset folder is theirs alone while they run) and its own settings folder,
// where the user's catalog is the program's name with ".spr".
class CatalogPanelTest : public RunTest {
protected:
  void SetUp() override {
    RunTest::SetUp();
    const std::string presetFolder = app::GetPresetDirectory().GetText();
    CreateDirectoryA(presetFolder.c_str(), nullptr);
    PresetPath = presetFolder + "preset.spr";
    WriteCatalog(PresetPath, {{"Beta", 22}, {"alpha", 11}, {"Gamma", 33}});
    PresetBytes = ReadBytes(PresetPath);
    char module[MAX_PATH] = {};
    GetModuleFileNameA(nullptr, module, MAX_PATH);
    std::string name = module;
    name = name.substr(name.find_last_of('\\') + 1);
    UserPath = Folder + "\\" + name.substr(0, name.rfind('.')) + ".spr";
  }
  void TearDown() override {
    EXPECT_EQ(PresetBytes, ReadBytes(PresetPath)) << "the preset catalog was written";
    DeleteFileA(PresetPath.c_str());
    RemoveDirectoryA(UserPath.c_str());
    RunTest::TearDown();
  }
  std::string PresetPath, PresetBytes, UserPath;
};

using Names = std::vector<std::string>;

TEST_F(CatalogPanelTest, WithoutACatalogThePresetsShowAndChoosingOneAppliesIt) {
  SprayPanelStandIn *spray = nullptr;
  Names shown;
  bool replaceEnabledBefore = true;
  ASSERT_EQ(0, Run({Check([&] {
                      spray = new SprayPanelStandIn;
                      app::SetPanel(app::PanelSpray, spray);
                      spray->CreatePanel(runtest::MainWindow());
                      shown = ListNames();
                      replaceEnabledBefore = Enabled(IDC_CATALOG_REPLACE);
                      ClickItem(1); // Beta
                    }),
                    Check([&] {
                      EXPECT_EQ(22, runtest::RunSession().Spray(app::ToolIndexCurrent).Count);
                      EXPECT_EQ(1, spray->Replaced);
                      EXPECT_EQ(22, spray->CountSeen);
                      EXPECT_TRUE(Enabled(IDC_CATALOG_REPLACE));
                      EXPECT_TRUE(Enabled(IDC_CATALOG_REMOVE));
                    }),
                    Close()}));
  EXPECT_EQ((Names{"alpha", "Beta", "Gamma"}), shown);
  EXPECT_FALSE(replaceEnabledBefore);
  // Nothing changed, so nothing was written: no catalog of the user's appeared.
  EXPECT_FALSE(FileExists(UserPath));
  EXPECT_TRUE(ShownMessages().empty());
}

TEST_F(CatalogPanelTest, AddReplaceAndRemoveAreWrittenToTheUsersCatalogAtTheEnd) {
  Names afterAdd, afterRemoveMiddle, afterRemoveLast;
  int selectedAfterAdd = -1, selectedAfterMiddle = -1, selectedAfterLast = -1;
  size_t messagesAfterEmptyName = 0;
  ASSERT_EQ(
      0,
      Run({Check([] { runtest::RunSession().SetSpray(StyleWithCount(44), app::ToolIndexCurrent); }),
           Press(IDC_CATALOG_ADD), TypeName(""), // refused: the dialog stays open
           Check([&] { messagesAfterEmptyName = ShownMessages().size(); }), TypeName("Delta"),
           Check([&] {
             afterAdd = ListNames();
             selectedAfterAdd = ListSelection();
             ClickItem(0); // alpha
             runtest::RunSession().SetSpray(StyleWithCount(55), app::ToolIndexCurrent);
           }),
           Press(IDC_CATALOG_REPLACE), Check([] { ClickItem(1); }), // Beta, in the middle
           Press(IDC_CATALOG_REMOVE), Check([&] {
             afterRemoveMiddle = ListNames();
             selectedAfterMiddle = ListSelection();
             ClickItem(2); // Gamma, the last
           }),
           Press(IDC_CATALOG_REMOVE), Check([&] {
             afterRemoveLast = ListNames();
             selectedAfterLast = ListSelection();
           }),
           Close()}));
  EXPECT_EQ(1u, messagesAfterEmptyName);
  ASSERT_FALSE(ShownMessages().empty());
  EXPECT_EQ("Specify the item name.", ShownMessages()[0]);
  EXPECT_EQ((Names{"alpha", "Beta", "Delta", "Gamma"}), afterAdd);
  EXPECT_EQ(2, selectedAfterAdd);
  EXPECT_EQ((Names{"alpha", "Delta", "Gamma"}), afterRemoveMiddle);
  EXPECT_EQ(1, selectedAfterMiddle); // the entry that followed
  EXPECT_EQ((Names{"alpha", "Delta"}), afterRemoveLast);
  EXPECT_EQ(1, selectedAfterLast); // the new last one
  EXPECT_EQ((Names{"alpha=55", "Delta=44"}), CatalogFileEntries(UserPath));

  // The next run reads the user's catalog alone and selects where the list was left, without
  // applying it; emptying the list disables Replace and Remove.
  Names next;
  int selected = -1;
  bool replaceEnabled = true, removeEnabled = true;
  ASSERT_EQ(0, Run({Check([&] {
                      next = ListNames();
                      selected = ListSelection();
                      runtest::RunSession().SetSpray(StyleWithCount(7), app::ToolIndexCurrent);
                    }),
                    Press(IDC_CATALOG_REMOVE), Press(IDC_CATALOG_REMOVE), Check([&] {
                      replaceEnabled = Enabled(IDC_CATALOG_REPLACE);
                      removeEnabled = Enabled(IDC_CATALOG_REMOVE);
                      EXPECT_EQ(7, runtest::RunSession().Spray(app::ToolIndexCurrent).Count);
                    }),
                    Close()}));
  EXPECT_EQ((Names{"alpha", "Delta"}), next);
  EXPECT_EQ(1, selected);
  EXPECT_FALSE(replaceEnabled);
  EXPECT_FALSE(removeEnabled);
  EXPECT_TRUE(CatalogFileEntries(UserPath).empty());
}

TEST_F(CatalogPanelTest, OpenWithANewNameMakesItTheCatalog) {
  const std::string chosen = Folder + "\\new catalog.spr";
  Names listed;
  ASSERT_EQ(0,
            Run({Press(IDC_CATALOG_OPEN), ChooseFile(chosen), Check([&] { listed = ListNames(); }),
                 Press(IDC_CATALOG_ADD), TypeName("Fresh"), Close()}));
  EXPECT_TRUE(listed.empty()); // the unchanged list was saved, so it went
  EXPECT_EQ((Names{"Fresh=" + std::to_string(app::DefaultSprayStyle().Count)}),
            CatalogFileEntries(chosen));
  EXPECT_FALSE(FileExists(UserPath));
  EXPECT_TRUE(ShownMessages().empty());
}

// The user's catalog path is a folder, so the changed list cannot be saved before another
// catalog opens, and the painter is asked what to do with it.
TEST_F(CatalogPanelTest, AListThatCannotBeSavedAsksBeforeOpeningAnother) {
  const std::string other = Folder + "\\other.spr";
  const struct {
    int Button;
    Names Expected;
    bool OtherIsCurrent;
  } answers[] = {
      {IDCANCEL, {"alpha", "Beta", "Delta", "Gamma"}, false},
      {IDNO, {"alpha", "Beta", "Delta", "Gamma", "Other"}, true},
      {IDYES, {"Other"}, true},
  };
  for (const auto &answer : answers) {
    SCOPED_TRACE(answer.Button);
    ForgetSettings();
    CreateDirectoryA(UserPath.c_str(), nullptr);
    WriteCatalog(other, {{"Other", 66}});
    const std::string otherBytes = ReadBytes(other);
    std::string question;
    Names listed;
    ShownMessages().clear();
    ASSERT_EQ(0, Run({Press(IDC_CATALOG_ADD), TypeName("Delta"), Press(IDC_CATALOG_OPEN),
                      ChooseFile(other), Answer(answer.Button, &question),
                      Check([&] { listed = ListNames(); }), Close()}));
    EXPECT_EQ("Can't save the file of current spray catalog.\nTo remove current items and open "
              "the other file,push Yes button.\nTo leave current items and open the other "
              "file,push No button.",
              question);
    EXPECT_EQ(answer.Expected, listed);
    // Opening another file reads it and leaves the list unchanged, so the end of the run
    // writes nothing; after Cancel the list is still the changed one, and its write fails.
    EXPECT_EQ(otherBytes, ReadBytes(other));
    const std::string ini = ReadBytes(SettingsFile());
    EXPECT_EQ(answer.OtherIsCurrent, ini.find("other.spr") != std::string::npos);
    ASSERT_EQ(answer.OtherIsCurrent ? 1u : 2u, ShownMessages().size());
    EXPECT_FALSE(ShownMessages()[0].empty());
    RemoveDirectoryA(UserPath.c_str());
  }
}

} // namespace
