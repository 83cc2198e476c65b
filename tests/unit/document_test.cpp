#include "document/AppDoc.h"
#include "document/History.h"
#include "document/Session.h"
#include "document/Tools.h"
#include "engine/ColorStyle.h"
#include "engine/Core.h"
#include "engine/SprayStyle.h"
#include "foundation/Buffer.h"
#include "foundation/Exception.h"
#include "foundation/Image.h"
#include "foundation/Random.h"
#include "services/HostPicture.h"
#include "services/Options.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <utility>
#include <vector>

namespace {

// The tests' own sequence for pictures and painting actions.
app::RandomGenerator Dice;

using Bytes = std::vector<unsigned char>;

// memcpy that accepts the null pointers of empty rows (a picture 0 pixels wide).
void CopyBytes(void *to, const void *from, size_t n) {
  if (n > 0)
    std::memcpy(to, from, n);
}

// A host with one picture: blue, green, red rows plus alpha rows, and a destination that keeps
// what the plug-in hands back.
struct TestHost {
  static app::HostPictureInfo Info;
  static Bytes Color, Alpha, StoredColor, StoredAlpha;
  static int32_t StoredRows;

  static int32_t ReadColor(int32_t row, int32_t, int32_t count, unsigned char *buffer, int32_t) {
    CopyBytes(buffer, Color.data() + static_cast<size_t>(row) * count * 3,
              static_cast<size_t>(count) * 3);
    return 1;
  }
  static int32_t ReadAlpha(int32_t row, int32_t, int32_t count, unsigned char *buffer, int32_t,
                           int32_t) {
    CopyBytes(buffer, Alpha.data() + static_cast<size_t>(row) * count, static_cast<size_t>(count));
    return 1;
  }
  static int32_t WriteColor(int32_t row, int32_t, int32_t count, unsigned char *buffer, int32_t) {
    CopyBytes(StoredColor.data() + static_cast<size_t>(row) * count * 3, buffer,
              static_cast<size_t>(count) * 3);
    return 1;
  }
  static int32_t WriteAlpha(int32_t row, int32_t, int32_t count, unsigned char *buffer, int32_t,
                            int32_t) {
    CopyBytes(StoredAlpha.data() + static_cast<size_t>(row) * count, buffer,
              static_cast<size_t>(count));
    ++StoredRows;
    return 1;
  }

  // A random picture of the given size, offered to the plug-in.
  static void Offer(int32_t width, int32_t height) {
    static const app::HostRowChannel source{&ReadColor, &ReadAlpha};
    static const app::HostRowChannel destination{&WriteColor, &WriteAlpha};
    Info = app::HostPictureInfo{width, height, 24};
    const size_t pixels = static_cast<size_t>(width) * static_cast<size_t>(height);
    Color.resize(pixels * 3);
    Alpha.resize(pixels);
    for (auto &b : Color)
      b = static_cast<unsigned char>(Dice.Next());
    for (auto &b : Alpha)
      b = static_cast<unsigned char>(Dice.Next());
    StoredColor.assign(pixels * 3, 0);
    StoredAlpha.assign(pixels, 0);
    StoredRows = 0;
    ASSERT_TRUE(app::AcceptHostRecords(&Info, &destination, &source, nullptr));
  }

  // The host's picture as the document holds it: red, green, blue, alpha.
  static Bytes AsDocumentBytes(const Bytes &color, const Bytes &alpha) {
    Bytes out(alpha.size() * 4);
    for (size_t i = 0; i < alpha.size(); ++i) {
      out[4 * i] = color[3 * i + 2];
      out[4 * i + 1] = color[3 * i + 1];
      out[4 * i + 2] = color[3 * i];
      out[4 * i + 3] = alpha[i];
    }
    return out;
  }
};
app::HostPictureInfo TestHost::Info{};
Bytes TestHost::Color, TestHost::Alpha, TestHost::StoredColor, TestHost::StoredAlpha;
int32_t TestHost::StoredRows = 0;

bool HasSsse3() {
#if defined(__GNUC__) && (defined(__x86_64__) || defined(__i386__))
  __builtin_cpu_init();
  return __builtin_cpu_supports("ssse3");
#else
  return false;
#endif
}

Bytes BytesOf(const app::Image &image) {
  return Bytes(image.GetBits(), image.GetBits() + image.GetByteSize());
}

class AppDocTest : public ::testing::Test {
protected:
  void SetUp() override {
    SetHistoryMax(100);
    Dice.Seed(1234);
  }
  void TearDown() override { app::GetBufferHeapStatistics().FailCountdown = -1; }
  void SetHistoryMax(int32_t max) {
    app::OPTIONS o = Session.Options();
    o.HistoryMax = max;
    Session.SetOptions(o);
  }
  void Open(int32_t width, int32_t height) {
    TestHost::Offer(width, height);
    Doc.OnCreateDocument();
  }
  // One painting action: a few scattered bytes, each changed by 1 to 255 modulo 256, so that
  // about half of the changes wrap around.
  void Paint() {
    app::Image &picture = Doc.GetPicture();
    unsigned char *bits = picture.GetWritableBits();
    const int32_t size = picture.GetByteSize();
    const int32_t spots = 1 + Dice.Next() % 40;
    for (int32_t i = 0; i < spots; ++i) {
      const int32_t at = (Dice.Next() * 32768 + Dice.Next()) % size;
      bits[at] = static_cast<unsigned char>(bits[at] + 1 + Dice.Next() % 255);
    }
  }
  void ExpectRecordedState() {
    EXPECT_EQ(BytesOf(Doc.GetPreviousPicture()), BytesOf(Doc.GetPicture()));
  }

  app::Session Session;
  app::AppDoc Doc{Session};
};

TEST_F(AppDocTest, LoadsTheHostPictureAndHandsItBack) {
  Open(37, 23);
  EXPECT_EQ(Doc.GetPictureSize(), std::make_pair(37, 23));
  EXPECT_EQ(Doc.GetEngine().GetPictureWidth(), 37);
  const Bytes host = TestHost::AsDocumentBytes(TestHost::Color, TestHost::Alpha);
  EXPECT_EQ(BytesOf(Doc.GetPicture()), host);
  ExpectRecordedState();
  EXPECT_FALSE(Doc.CanUndo());
  // Closing hands back the picture of this moment, unrecorded changes included.
  Doc.GetPicture().GetWritableBits()[5] ^= 0xFF;
  Doc.OnCloseDocument();
  EXPECT_EQ(TestHost::StoredRows, 23);
  EXPECT_EQ(TestHost::AsDocumentBytes(TestHost::StoredColor, TestHost::StoredAlpha),
            BytesOf(Doc.GetPicture()));
}

// The rows go four pixels at a time with the rest one by one, with the plain conversion and
// with the processor's own: every width's load gives the host's bytes in both the picture and
// its recorded state, and the hand-back gives them back.
TEST_F(AppDocTest, EveryWidthLoadsAndGoesBackExactly) {
  for (bool plain : {true, false}) {
    EXPECT_EQ(app::UsePlainRowConversion(plain), plain || !HasSsse3());
    for (int32_t width : {1, 2, 3, 4, 5, 6, 7, 8, 9, 61}) {
      Open(width, 3);
      const Bytes host = TestHost::AsDocumentBytes(TestHost::Color, TestHost::Alpha);
      EXPECT_EQ(BytesOf(Doc.GetPicture()), host) << width << (plain ? " plain" : "");
      EXPECT_EQ(BytesOf(Doc.GetPreviousPicture()), host) << width << (plain ? " plain" : "");
      Doc.OnCloseDocument();
      EXPECT_EQ(TestHost::StoredColor, TestHost::Color) << width << (plain ? " plain" : "");
      EXPECT_EQ(TestHost::StoredAlpha, TestHost::Alpha) << width << (plain ? " plain" : "");
    }
  }
}

// Once the picture has gone back, the recorded state and the engine's grids are released, and
// nothing more is painted, recorded or replayed.
TEST_F(AppDocTest, ClosingReleasesWhatOnlyPaintingNeeds) {
  Open(40, 30);
  Paint();
  Doc.RecordChange();
  Paint(); // not recorded: it goes back all the same
  ASSERT_TRUE(Doc.CanUndo());
  const Bytes painted = BytesOf(Doc.GetPicture());
  Doc.OnCloseDocument();
  EXPECT_EQ(TestHost::AsDocumentBytes(TestHost::StoredColor, TestHost::StoredAlpha), painted);
  EXPECT_EQ(Doc.GetPreviousPicture().GetBits(), nullptr);
  EXPECT_EQ(Doc.GetEngine().GetPictureWidth(), 0);
  EXPECT_FALSE(Doc.CanUndo());
  const int32_t entries = Doc.GetHistory().GetCount();
  Doc.Undo();
  Doc.RecordChange();
  Doc.ClearPicture();
  Doc.Turn();
  EXPECT_EQ(BytesOf(Doc.GetPicture()), painted);
  EXPECT_EQ(Doc.GetHistory().GetCount(), entries);
  // A new run of the document opens afresh.
  Open(8, 8);
  ExpectRecordedState();
  EXPECT_EQ(Doc.GetEngine().GetPictureWidth(), 8);
}

// Hears the session's picture actions.
class ActionRecorder : public app::SessionListener {
public:
  void OnSessionChange(app::Session &, const app::SESSION_CHANGE &change) override {
    Kinds.push_back(change.Kind);
  }
  std::vector<int32_t> Kinds;
};

TEST_F(AppDocTest, PictureActionsAreHeardThroughTheSessionOnceEach) {
  Open(16, 12);
  ActionRecorder recorder;
  Session.AddListener(&recorder);
  // With recording off, an undo over a pending change replays nothing and tells no one.
  SetHistoryMax(0);
  Paint();
  Doc.Undo();
  EXPECT_EQ(recorder.Kinds, std::vector<int32_t>{app::SessionChangeOptions});
  SetHistoryMax(100);
  recorder.Kinds.clear();
  Paint();
  Doc.RecordChange();
  Doc.Undo();
  Doc.Redo();
  Doc.ClearPicture();
  Doc.EraseParticles();
  EXPECT_EQ(recorder.Kinds,
            (std::vector<int32_t>{app::SessionChangeUndo, app::SessionChangeRedo,
                                  app::SessionChangeClear, app::SessionChangeErase}));
  Session.RemoveListener(&recorder);
}

TEST(AppDoc, UncreatedDocumentHandsNothingBack) {
  TestHost::Offer(8, 8);
  app::Session session;
  app::AppDoc doc(session);
  doc.OnCloseDocument();
  EXPECT_EQ(TestHost::StoredRows, 0);
}

TEST(AppDoc, TagsSpellTheirTextInMemory) {
  EXPECT_EQ(std::memcmp(&app::DocumentOwnerTag, "Docu", 4), 0);
  EXPECT_EQ(std::memcmp(&app::ImageKindTag, "Imag", 4), 0);
}

// Many random actions, each recorded: undoing all of them gives the host's bytes exactly and
// every state on the way; redoing all gives the final bytes exactly.
TEST_F(AppDocTest, UndoAndRedoRestoreEveryStateByteForByte) {
  Open(150, 100); // 60000 bytes: several 8192-byte windows
  std::vector<Bytes> states{BytesOf(Doc.GetPicture())};
  for (int action = 0; action < 30; ++action) {
    Paint();
    if (action == 10)
      Doc.GetPicture().Clear();
    Doc.RecordChange();
    ExpectRecordedState();
    states.push_back(BytesOf(Doc.GetPicture()));
  }
  ASSERT_EQ(Doc.GetHistory().GetCount(), 30);
  for (size_t i = states.size() - 1; i > 0; --i) {
    Doc.Undo();
    ASSERT_EQ(BytesOf(Doc.GetPicture()), states[i - 1]) << i;
    ExpectRecordedState();
  }
  EXPECT_FALSE(Doc.CanUndo());
  EXPECT_EQ(BytesOf(Doc.GetPicture()), TestHost::AsDocumentBytes(TestHost::Color, TestHost::Alpha));
  while (Doc.CanRedo())
    Doc.Redo();
  EXPECT_EQ(BytesOf(Doc.GetPicture()), states.back());
  ExpectRecordedState();
}

TEST_F(AppDocTest, RecordingAfterUndoDropsTheRedoSteps) {
  Open(40, 30);
  for (int i = 0; i < 4; ++i) {
    Paint();
    Doc.RecordChange();
  }
  const int32_t count = Doc.GetHistory().GetCount();
  Doc.Undo();
  // Nothing changed since: nothing is filed and the undone step can still be redone.
  Doc.RecordChange();
  EXPECT_EQ(Doc.GetHistory().GetCount(), count);
  ASSERT_TRUE(Doc.CanRedo());
  Doc.Redo();
  Doc.Undo();
  Doc.Undo();
  Doc.GetPicture().GetWritableBits()[0] += 1;
  Doc.RecordChange();
  EXPECT_FALSE(Doc.CanRedo());
  EXPECT_EQ(Doc.GetHistory().GetCount(), count - 1);
}

TEST_F(AppDocTest, HistoryLimit) {
  Open(20, 20);
  SetHistoryMax(3);
  std::vector<Bytes> states{BytesOf(Doc.GetPicture())};
  for (int i = 0; i < 4; ++i) {
    Doc.GetPicture().GetWritableBits()[i] += 7;
    Doc.RecordChange();
    states.push_back(BytesOf(Doc.GetPicture()));
  }
  EXPECT_EQ(Doc.GetHistory().GetCount(), 3);
  while (Doc.CanUndo())
    Doc.Undo();
  EXPECT_EQ(BytesOf(Doc.GetPicture()), states[1]); // the first step is gone

  // Lowering the limit: the redo steps go first, then the oldest.
  SetHistoryMax(100);
  Doc.Redo();
  Doc.Redo(); // two undoable, one redoable
  SetHistoryMax(2);
  Doc.TrimHistory();
  EXPECT_EQ(Doc.GetHistory().GetCount(), 2);
  EXPECT_FALSE(Doc.CanRedo());
  SetHistoryMax(1);
  Doc.TrimHistory();
  EXPECT_EQ(Doc.GetHistory().GetCount(), 1);
  Doc.Undo();
  EXPECT_EQ(BytesOf(Doc.GetPicture()), states[2]);

  // 0 turns recording off: nothing is stored, but the recorded state still follows.
  SetHistoryMax(0);
  Doc.TrimHistory();
  EXPECT_EQ(Doc.GetHistory().GetCount(), 0);
  Doc.GetPicture().GetWritableBits()[0] += 1;
  Doc.RecordChange();
  EXPECT_EQ(Doc.GetHistory().GetCount(), 0);
  EXPECT_FALSE(Doc.CanUndo());
  ExpectRecordedState();
}

TEST_F(AppDocTest, EmptyPicture) {
  for (auto [w, h] : {std::make_pair(0, 5), std::make_pair(5, 0)}) {
    Open(w, h);
    EXPECT_EQ(Doc.GetPicture().GetByteSize(), 0);
    Doc.RecordChange();
    EXPECT_FALSE(Doc.CanUndo());
    EXPECT_FALSE(Doc.CanRedo());
    Doc.OnCloseDocument();
  }
}

// Out of memory at each allocation a recording makes in turn: a failed recording leaves the
// history and the recorded state as they were, so the next recording covers the whole change.
TEST_F(AppDocTest, InterruptedRecordingChangesNothing) {
  Open(120, 90);
  Paint();
  Doc.RecordChange();
  Paint();
  const Bytes recorded = BytesOf(Doc.GetPreviousPicture());
  const int32_t count = Doc.GetHistory().GetCount();
  int failures = 0;
  for (int64_t countdown = 0;; ++countdown) {
    app::GetBufferHeapStatistics().FailCountdown = countdown;
    try {
      Doc.RecordChange();
    } catch (const app::Exception &e) {
      app::GetBufferHeapStatistics().FailCountdown = -1;
      ++failures;
      EXPECT_EQ(e.GetCode(), app::ErrorOutOfMemory);
      EXPECT_EQ(Doc.GetHistory().GetCount(), count);
      EXPECT_EQ(Doc.GetHistory().GetPosition(), count);
      EXPECT_EQ(BytesOf(Doc.GetPreviousPicture()), recorded);
      continue;
    }
    app::GetBufferHeapStatistics().FailCountdown = -1;
    break;
  }
  EXPECT_GT(failures, 1);
  EXPECT_EQ(Doc.GetHistory().GetCount(), count + 1);
  ExpectRecordedState();
  const Bytes painted = BytesOf(Doc.GetPicture());
  Doc.Undo();
  EXPECT_EQ(BytesOf(Doc.GetPicture()), recorded);
  Doc.Redo();
  EXPECT_EQ(BytesOf(Doc.GetPicture()), painted);
}

// Out of memory during a replay: the undo position stays, and so does the picture.
TEST_F(AppDocTest, InterruptedReplayKeepsTheUndoPosition) {
  Open(120, 90);
  Paint();
  Doc.RecordChange();
  const Bytes before = BytesOf(Doc.GetPicture());
  for (int32_t i = 0; i < 1000; i += 3)
    Doc.GetPicture().GetWritableBits()[i] += 100;
  Doc.RecordChange();
  const Bytes after = BytesOf(Doc.GetPicture());
  for (bool undo : {true, false}) {
    int failures = 0;
    for (int64_t countdown = 0;; ++countdown) {
      const Bytes start = BytesOf(Doc.GetPicture());
      const int32_t position = Doc.GetHistory().GetPosition();
      app::GetBufferHeapStatistics().FailCountdown = countdown;
      try {
        undo ? Doc.Undo() : Doc.Redo();
      } catch (const app::Exception &e) {
        app::GetBufferHeapStatistics().FailCountdown = -1;
        ++failures;
        EXPECT_EQ(e.GetCode(), app::ErrorOutOfMemory);
        EXPECT_EQ(Doc.GetHistory().GetPosition(), position);
        EXPECT_EQ(BytesOf(Doc.GetPicture()), start);
        continue;
      }
      app::GetBufferHeapStatistics().FailCountdown = -1;
      break;
    }
    EXPECT_GT(failures, 0);
    EXPECT_EQ(BytesOf(Doc.GetPicture()), undo ? before : after);
  }
}

// ---------------------------------------------------------------------------------------------
// Real strokes of every tool, Clear, direct writes, undo, redo and limit changes in random order,
// each state checked against a history that keeps whole pictures.

// The history as whole pictures: each entry is the picture before and after its action.
struct WholePictureHistory {
  std::vector<std::pair<Bytes, Bytes>> Entries;
  size_t Position = 0;
  Bytes Recorded;

  void Record(const Bytes &picture, int32_t max) {
    if (picture != Recorded && max > 0) {
      Entries.resize(Position);
      Entries.emplace_back(Recorded, picture);
      if (Entries.size() > static_cast<size_t>(max))
        Entries.erase(Entries.begin(), Entries.end() - max);
      Position = Entries.size();
    }
    Recorded = picture;
  }
  void ApplyLimit(int32_t max) {
    if (static_cast<size_t>(max) >= Entries.size())
      return;
    Entries.resize(Position);
    const size_t n = Entries.size() > static_cast<size_t>(max) ? Entries.size() - max : 0;
    Entries.erase(Entries.begin(), Entries.begin() + static_cast<ptrdiff_t>(n));
    Position = Entries.size();
  }
};

class DocumentStrokes : public AppDocTest {
protected:
  void SetUp() override {
    AppDocTest::SetUp();
    for (int32_t tool = 0; tool < app::ToolCount; ++tool) {
      app::SPRAYSTYLE spray = Session.Spray(tool);
      spray.Count = 6;
      spray.Life = 12;
      Session.SetSpray(spray, tool);
    }
  }

  int32_t RandomBelow(int32_t n) { return Dice.Next() % n; }

  void Send(int32_t code, double x, double y) {
    app::TOOL_EVENT event = {{x, y}, &Doc.GetPicture(), &Doc.GetEngine(), code,
                             0,      nullptr,           nullptr};
    Session.DispatchToolEvent(event);
  }

  // One turn through the document; every pixel it changes lies in the engine's written area.
  void Turn() {
    const Bytes before = BytesOf(Doc.GetPicture());
    Doc.Turn();
    const app::PICTURE_RECT written = Doc.GetEngine().GetWrittenRect();
    const app::Image &picture = Doc.GetPicture();
    const size_t rowBytes = size_t(picture.GetWidth()) * 4;
    for (int32_t y = 0; y < picture.GetHeight(); ++y) {
      const unsigned char *was = before.data() + size_t(y) * picture.GetStride();
      const unsigned char *is = picture.GetRow(y);
      // Outside the area's rows the whole row, inside them the parts left and right of it.
      const bool inside = y >= written.Top && y < written.Bottom && written.Left < written.Right;
      const size_t left = inside ? size_t(written.Left) * 4 : rowBytes;
      const size_t right = inside ? size_t(written.Right) * 4 : rowBytes;
      ASSERT_EQ(std::memcmp(was, is, left), 0)
          << "row " << y << " changed outside the written area";
      ASSERT_EQ(std::memcmp(was + right, is + right, rowBytes - right), 0)
          << "row " << y << " changed right of the written area";
    }
  }

  // A stroke of the tool from a random point with a few moves, then every particle lives out.
  void Stroke(int32_t tool) {
    Session.SwitchTool(tool, &Doc.GetEngine());
    const auto [w, h] = Doc.GetPictureSize();
    auto x = [&] { return double(RandomBelow(w + 16) - 8); };
    auto y = [&] { return double(RandomBelow(h + 16) - 8); };
    Send(app::ToolEventButtonDown, x(), y());
    for (int32_t moves = RandomBelow(4); moves > 0; --moves) {
      Send(app::ToolEventMouseMove, x(), y());
      Turn();
      Send(app::ToolEventTurn, x(), y());
    }
    Send(app::ToolEventButtonUp, x(), y());
    while (Doc.GetEngine().HasParticles())
      Turn();
  }

  // What the view shows: only the areas the document reports are copied from the picture.
  void Display() {
    const app::PICTURE_RECT area = Doc.TakeDisplayRect();
    const app::Image &picture = Doc.GetPicture();
    for (int32_t row = area.Top; row < area.Bottom; ++row)
      std::memcpy(Shown.data() + static_cast<size_t>(row) * picture.GetStride() + area.Left * 4,
                  picture.GetRow(row) + area.Left * 4, size_t(area.Right - area.Left) * 4);
    ASSERT_EQ(Shown, BytesOf(picture)) << "the display missed a change";
  }

  void Run(int32_t width, int32_t height, int32_t actions) {
    Open(width, height);
    WholePictureHistory model;
    model.Recorded = BytesOf(Doc.GetPicture());
    Shown.assign(model.Recorded.size(), 0);
    int32_t max = 100;
    SetHistoryMax(max);
    for (int32_t action = 0; action < actions; ++action) {
      const int32_t what = RandomBelow(20);
      SCOPED_TRACE(testing::Message()
                   << width << "x" << height << " action " << action << " (" << what << ")");
      if (what < 9) {
        ASSERT_NO_FATAL_FAILURE(Stroke(what % 3));
      } else if (what < 10) {
        Doc.ClearPicture();
      } else if (what < 11) {
        Doc.GetPicture().GetWritableBits()[RandomBelow(Doc.GetPicture().GetByteSize())] += 77;
      } else if (what < 15) {
        // The view records once the engine has fallen quiet; sometimes several actions
        // gather before that.
        Doc.RecordChange();
        model.Record(BytesOf(Doc.GetPicture()), max);
        ExpectRecordedState();
      } else if (what < 18) {
        const bool undo = what < 17;
        if (undo ? !model.Position : model.Position == model.Entries.size())
          continue;
        const Bytes now = BytesOf(Doc.GetPicture());
        // A change not yet recorded becomes the newest entry first.
        model.Record(now, max);
        if (undo && model.Position > 0) {
          model.Recorded = model.Entries[--model.Position].first;
        } else if (!undo && model.Position < model.Entries.size()) {
          model.Recorded = model.Entries[model.Position++].second;
        }
        undo ? Doc.Undo() : Doc.Redo();
        ASSERT_EQ(BytesOf(Doc.GetPicture()), model.Recorded);
        ExpectRecordedState();
      } else if (what < 19) {
        max = std::vector<int32_t>{0, 1, 3, 100}[RandomBelow(4)];
        SetHistoryMax(max);
        Doc.TrimHistory();
        model.ApplyLimit(max);
      } else {
        ASSERT_NO_FATAL_FAILURE(Display());
      }
      ASSERT_EQ(Doc.GetHistory().GetCount(), static_cast<int32_t>(model.Entries.size()));
      ASSERT_EQ(Doc.GetHistory().GetPosition(), static_cast<int32_t>(model.Position));
    }
    ASSERT_NO_FATAL_FAILURE(Display());
    // Back to the oldest kept state and forward again, byte for byte.
    Doc.RecordChange();
    model.Record(BytesOf(Doc.GetPicture()), max);
    while (Doc.CanUndo()) {
      Doc.Undo();
      ASSERT_EQ(BytesOf(Doc.GetPicture()), model.Entries[--model.Position].first);
    }
    while (Doc.CanRedo()) {
      Doc.Redo();
      ASSERT_EQ(BytesOf(Doc.GetPicture()), model.Entries[model.Position++].second);
    }
  }

  Bytes Shown;
};

struct PictureCase {
  int32_t Width, Height, Actions;
};

class DocumentStrokeSizes : public DocumentStrokes,
                            public ::testing::WithParamInterface<PictureCase> {};

TEST_P(DocumentStrokeSizes, EveryStateMatchesAHistoryOfWholePictures) {
  Run(GetParam().Width, GetParam().Height, GetParam().Actions);
}

INSTANTIATE_TEST_SUITE_P(OddSizes, DocumentStrokeSizes,
                         ::testing::Values(PictureCase{1, 1, 60}, PictureCase{1, 57, 60},
                                           PictureCase{61, 1, 60}, PictureCase{333, 517, 80}),
                         [](const ::testing::TestParamInfo<PictureCase> &info) {
                           return std::to_string(info.param.Width) + "x" +
                                  std::to_string(info.param.Height);
                         });

// A small stroke on a large picture is recorded, undone and shown over its own area only.
TEST_F(DocumentStrokes, HistoryAndDisplayFollowTheStroke) {
  Open(333, 517);
  Doc.TakeDisplayRect();
  const Bytes before = BytesOf(Doc.GetPicture());
  Session.SwitchTool(app::ToolIndexPaint, &Doc.GetEngine());
  Send(app::ToolEventButtonDown, 20, 30);
  Send(app::ToolEventButtonUp, 20, 30);
  while (Doc.GetEngine().HasParticles())
    Doc.Turn();
  const app::PICTURE_RECT area = Doc.GetUnrecordedRect();
  ASSERT_NE(BytesOf(Doc.GetPicture()), before);
  EXPECT_LT((area.Right - area.Left) * (area.Bottom - area.Top), 333 * 517 / 20);
  const app::PICTURE_RECT shown = Doc.TakeDisplayRect();
  EXPECT_EQ(std::make_pair(shown.Left, shown.Top), std::make_pair(area.Left, area.Top));
  EXPECT_EQ(std::make_pair(shown.Right, shown.Bottom), std::make_pair(area.Right, area.Bottom));
  Doc.RecordChange();
  EXPECT_TRUE(app::IsRectEmpty(Doc.GetUnrecordedRect()));
  Doc.Undo();
  EXPECT_EQ(BytesOf(Doc.GetPicture()), before);
  const app::PICTURE_RECT undone = Doc.TakeDisplayRect();
  EXPECT_EQ(std::make_pair(undone.Left, undone.Top), std::make_pair(area.Left, area.Top));
  EXPECT_EQ(std::make_pair(undone.Right, undone.Bottom), std::make_pair(area.Right, area.Bottom));

  // A write the document did not make: the next entry and display cover the whole picture.
  Doc.GetPicture().GetWritableRow(500)[300] += 1;
  const app::PICTURE_RECT whole = Doc.GetUnrecordedRect();
  EXPECT_EQ(std::make_pair(whole.Right, whole.Bottom), std::make_pair(333, 517));
  EXPECT_EQ(std::make_pair(whole.Left, whole.Top), std::make_pair(0, 0));
}

} // namespace
