// A painting session recorded while it is played as the picture view plays it, then replayed
// from its script: the replay must give the session's picture byte for byte.
#include "document/AppDoc.h"
#include "document/Session.h"
#include "document/Tools.h"
#include "engine/Core.h"
#include "engine/GeneralStyle.h"
#include "engine/SprayStyle.h"
#include "foundation/Image.h"
#include "foundation/Random.h"
#include "tools/picture/PictureFile.h"
#include "ui/SessionRecorder.h"
#include "ui/StrokeScript.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

bool SamePixels(const app::Image &a, const app::Image &b) {
  if (a.GetWidth() != b.GetWidth() || a.GetHeight() != b.GetHeight())
    return false;
  for (int32_t y = 0; y < a.GetHeight(); ++y) {
    if (std::memcmp(a.GetRow(y), b.GetRow(y), static_cast<size_t>(a.GetRowLength())) != 0)
      return false;
  }
  return true;
}

// The view's part of a session: turns paced by nothing but the calls, a display step every
// `displayInterval` turns that records an entry once the engine is quiet, undo and redo only
// when quiet, and every tool event told to the recorder before the tool sees it.
class PlayedView {
public:
  PlayedView(app::Session &session, const app::Image &picture, int32_t displayInterval)
      : Session(session), Document(session), DisplayInterval(displayInterval) {
    Document.OpenPicture(picture);
    Document.GetEngine().SetMode(session.Tool());
    Recorder = std::make_unique<app::SessionRecorder>(session);
  }

  void Event(int32_t code, double x, double y) {
    app::TOOL_EVENT event = ToolEvent(code, x, y);
    Recorder->NoteToolEvent(event);
    Dispatch(event);
  }

  // One idle turn, as the view runs it: nothing while quiet.
  void Turn(double x, double y) {
    if (Quiet)
      return;
    Document.Turn();
    app::TOOL_EVENT event = ToolEvent(app::ToolEventTurn, x, y);
    Recorder->NoteToolEvent(event);
    if (++SinceDisplay >= DisplayInterval) {
      SinceDisplay = 0;
      if (!Document.GetEngine().HasParticles()) {
        Quiet = true;
        Recorder->NoteRecord();
        Document.RecordChange();
      }
    }
    Dispatch(event);
  }

  void UndoRedo(bool undo) {
    if (!Quiet || Document.GetEngine().HasParticles() ||
        !(undo ? Document.CanUndo() : Document.CanRedo()))
      return;
    if (undo)
      Document.Undo();
    else
      Document.Redo();
  }

  void Clear() {
    Document.ClearPicture();
    if (!Document.GetEngine().HasParticles())
      Document.RecordChange();
  }

  void SwitchTool(int32_t tool) { Session.SwitchTool(tool, &Document.GetEngine()); }
  void SetPressure(double pressure) { Pressure = pressure; }

  app::AppDoc &GetDocument() { return Document; }
  app::SessionRecorder &GetRecorder() { return *Recorder; }

private:
  app::TOOL_EVENT ToolEvent(int32_t code, double x, double y) {
    app::TOOL_EVENT event = {
        {x, y}, &Document.GetPicture(), &Document.GetEngine(), code, 0, nullptr, nullptr};
    event.Pressure = Pressure;
    return event;
  }

  void Dispatch(app::TOOL_EVENT &event) {
    Session.DispatchToolEvent(event);
    if (Quiet && Document.GetEngine().HasParticles())
      Quiet = false;
  }

  app::Session &Session;
  app::AppDoc Document;
  std::unique_ptr<app::SessionRecorder> Recorder;
  int32_t DisplayInterval;
  int32_t SinceDisplay = 0;
  bool Quiet = true;
  double Pressure = 1.0; // a mouse's until the session presses a pen
};

// A session of random actions drawn from `seed`: strokes of every tool with the pointer moving
// or resting and the pen's pressure changing, pauses between strokes, setting changes (pen
// settings among them), tool switches, undo, redo, clear, erase particles and history size
// changes.
void PlaySession(PlayedView &view, app::Session &session, uint32_t seed, int32_t actions) {
  app::RandomGenerator random(seed);
  const auto pick = [&](int32_t n) { return random.Next() % n; };
  double x = 40, y = 40;
  for (int32_t a = 0; a < actions; ++a) {
    switch (pick(13)) {
    case 0:
    case 1:
    case 2: { // a stroke
      view.Event(app::ToolEventButtonDown, x, y);
      const int32_t turns = 3 + pick(25);
      for (int32_t t = 0; t < turns; ++t) {
        if (pick(4) == 0)
          view.SetPressure(pick(65) / 64.0);
        if (pick(3) != 0) {
          x = 5 + pick(150);
          y = 5 + pick(110);
          view.Event(app::ToolEventMouseMove, x, y);
        }
        view.Turn(x, y);
      }
      view.Event(pick(8) == 0 ? app::ToolEventCancel : app::ToolEventButtonUp, x, y);
      break;
    }
    case 3: // particles live on, sometimes until they die
      for (int32_t t = pick(2) == 0 ? 400 : 1 + pick(20); t > 0; --t)
        view.Turn(pick(160), pick(120));
      break;
    case 4:
      view.SwitchTool(pick(app::ToolCount));
      break;
    case 5: {
      app::SPRAYSTYLE spray = session.Spray();
      spray.Count = 1 + pick(12);
      spray.Size = 2 + pick(20);
      spray.Life = 5 + pick(40);
      spray.VelocityMode = pick(5);
      session.SetSpray(spray);
      break;
    }
    case 6: {
      app::COLORSTYLE color = session.Color();
      color.Colors[pick(2)] = static_cast<uint32_t>(random.Next()) << 12 | 0xFF000000u;
      color.Coloring = pick(app::ColoringCount);
      session.SetColor(color);
      break;
    }
    case 7: {
      app::GENERALSTYLE general = session.General();
      general.GravityX = pick(5) / 4.0;
      general.GravityType = pick(2);
      session.SetGeneral(general);
      break;
    }
    case 8:
    case 9:
      view.UndoRedo(pick(3) != 0);
      break;
    case 11: {
      app::PENSTYLE pen = session.Pen();
      pen.UseCount = pick(2) == 0;
      pen.UseSize = pick(2) == 0;
      pen.UseOpacity = pick(2) == 0;
      pen.CountFloor = pick(101);
      pen.SizeFloor = pick(101);
      pen.OpacityFloor = pick(101);
      session.SetPen(pen);
      break;
    }
    case 10:
      if (pick(4) == 0)
        view.Clear();
      else
        view.GetDocument().EraseParticles();
      break;
    default: {
      app::OPTIONS options = session.Options();
      options.HistoryMax = pick(6);
      session.SetOptions(options);
      view.GetDocument().TrimHistory();
      break;
    }
    }
  }
}

std::string Replay(const std::string &text, const app::Image &start, app::Image &out) {
  app::StrokeScript script;
  script.Parse(text);
  out.CopyFrom(start);
  script.Run(out);
  return script.Write();
}

TEST(SessionRecorder, RecordedSessionsReplayByteForByte) {
  const struct {
    uint32_t seed;    // the painting engine's
    uint32_t actions; // the random session's
    int32_t display;  // DisplayingInterval
    int32_t tool;     // current when the recording starts
    int32_t history;  // HistoryMax then
    int32_t length;   // actions played
  } cases[] = {
      {1, 11, 1, app::ToolIndexPaint, 100, 90},
      {4242, 23, 5, app::ToolIndexBlur, 3, 90},
      {77, 5, 13, app::ToolIndexErase, 0, 90},
      {9, 31, 2, app::ToolIndexPaint, 1, 90},
      // A long session, whose text the recorder holds in several pieces.
      {23, 8, 1, app::ToolIndexPaint, 20, 800},
  };
  app::Image start;
  app::MakeDefaultPicture(start);
  for (const auto &c : cases) {
    SCOPED_TRACE("seed " + std::to_string(c.seed) + ", display " + std::to_string(c.display));
    app::Session session;
    session.SetSeed(c.seed);
    // Settings that differ from a replay's defaults before the recording starts.
    app::SPRAYSTYLE erase = session.Spray(app::ToolIndexErase);
    erase.Size = 31;
    session.SetSpray(erase, app::ToolIndexErase);
    app::OPTIONS options = session.Options();
    options.HistoryMax = c.history;
    options.DisplayingInterval = c.display;
    session.SetOptions(options);
    app::GENERALSTYLE general = session.General();
    general.Lively = 0.25;
    session.SetGeneral(general);
    session.SelectTool(c.tool);
    PlayedView view(session, start, c.display);
    PlaySession(view, session, c.actions, c.length);
    // The run settles before it ends, as a replay does.
    for (int32_t t = 0; t < 5000 && view.GetDocument().GetEngine().HasParticles(); ++t)
      view.Turn(0, 0);
    ASSERT_FALSE(view.GetDocument().GetEngine().HasParticles());

    const std::string text = view.GetRecorder().GetText();
    EXPECT_EQ(text.size(), view.GetRecorder().GetSize() + std::strlen("end\n"));
    app::Image replayed;
    const std::string written = Replay(text, start, replayed);
    EXPECT_TRUE(SamePixels(replayed, view.GetDocument().GetPicture()));
    EXPECT_FALSE(SamePixels(replayed, start)); // the session painted something
    // The script reads back through the writer to the same picture.
    app::Image again;
    Replay(written, start, again);
    EXPECT_TRUE(SamePixels(again, replayed));
    for (const char *command : {"\nstep ", "\nturn ", "\nrecord\n", "\npressure ", "\nend\n"})
      EXPECT_NE(text.find(command), std::string::npos) << command;
  }
}

// Resting turns of a held stroke and turns without a stroke cost no line of their own, so the
// script grows with what happened, not with the time it took.
TEST(SessionRecorder, RestingTurnsAreCountedNotWritten) {
  app::Session session;
  app::Image start;
  app::MakeDefaultPicture(start);
  PlayedView view(session, start, 1);
  view.Event(app::ToolEventButtonDown, 50, 50);
  for (int32_t t = 0; t < 300; ++t)
    view.Turn(50, 50);
  view.Turn(60, 50);
  view.Event(app::ToolEventButtonUp, 60, 50);
  const std::string text = view.GetRecorder().GetText();
  EXPECT_NE(text.find("\ndown 50 50\nturn 300\nstep 60 50\nup\n"), std::string::npos) << text;
  app::Image replayed;
  Replay(text, start, replayed);
  for (int32_t t = 0; t < 5000 && view.GetDocument().GetEngine().HasParticles(); ++t)
    view.Turn(0, 0);
  EXPECT_TRUE(SamePixels(replayed, view.GetDocument().GetPicture()));
}

// A session's script cut anywhere, or with a line turned to garbage, is refused with its line.
TEST(SessionRecorder, DamagedSessionScriptsAreRefusedWithTheirLine) {
  const std::string whole = "session 1\nseed 3\ntool paint\ndown 10 10\nturn 4\nup\nrecord\n"
                            "undo\nend\n";
  app::StrokeScript script;
  ASSERT_NO_THROW(script.Parse(whole));
  for (size_t cut = 1; cut < whole.size() - 1; ++cut) {
    SCOPED_TRACE("cut at " + std::to_string(cut));
    EXPECT_THROW(script.Parse(whole.substr(0, cut)), app::StrokeScriptError);
  }
  const struct {
    const char *text;
    int32_t line;
    const char *message;
  } cases[] = {
      {"session 1\nseed 3\nst#p 1 2\nend\n", 3, "unknown command \"st#p\""},
      {"session 1\nstep 1\nend\n", 2, "usage: step X Y"},
      {"session 2\nend\n", 1, "outside 1 to 1"},
      {"seed 3\nsession 1\nend\n", 2, "session must come first"},
      {"session 1\nend\nup\n", 3, "nothing may follow"},
      {"seed 1\nend\n", 2, "end without a session line"},
      {"session 1\nhistory -1\nend\n", 2, "outside 0 to"},
      {"session 1\nturn 3\n", 2, "cut short"},
  };
  for (const auto &c : cases) {
    try {
      script.Parse(c.text);
      ADD_FAILURE() << c.text << " was accepted";
    } catch (const app::StrokeScriptError &e) {
      EXPECT_EQ(e.GetLine(), c.line) << c.text;
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
  // Steps the history cannot take name their line when run.
  const struct {
    const char *text;
    int32_t line;
    const char *message;
  } running[] = {
      {"undo\n", 1, "nothing to undo"},
      {"down 5 5\nturn 3\nup\nredo\n", 4, "while particles are alive"},
      {"down 5 5\nturn 3\nup\nsettle\nrecord\nundo\nredo\nredo\n", 8, "nothing to redo"},
  };
  for (const auto &c : running) {
    app::Image picture;
    app::MakeDefaultPicture(picture);
    script.Parse(c.text);
    try {
      script.Run(picture);
      ADD_FAILURE() << c.text << " ran";
    } catch (const app::StrokeScriptError &e) {
      EXPECT_EQ(e.GetLine(), c.line) << c.text;
      EXPECT_NE(std::string(e.what()).find(c.message), std::string::npos) << e.what();
    }
  }
}

} // namespace

namespace {

// A time-lapse: the picture every N turns and once at the end, the last being the result.
TEST(SessionRecorder, FramesComeEveryNTurnsAndTheLastIsTheResult) {
  app::StrokeScript script;
  script.Parse("down 30 30\ndrag 120 90 25\nup\nsettle\n");
  std::vector<int32_t> turns;
  app::Image last;
  script.SetFrames(10, [&](const app::Image &shown, int32_t turn) {
    turns.push_back(turn);
    last.CopyFrom(shown);
  });
  app::Image picture;
  app::MakeDefaultPicture(picture);
  const app::STROKE_RESULT result = script.Run(picture);
  ASSERT_GE(result.Turns, 25);
  ASSERT_EQ(turns.size(), static_cast<size_t>(result.Turns / 10 + 1));
  for (size_t i = 0; i + 1 < turns.size(); ++i)
    EXPECT_EQ(turns[i], static_cast<int32_t>(10 * (i + 1)));
  EXPECT_EQ(turns.back(), result.Turns);
  EXPECT_TRUE(SamePixels(last, picture));
}

} // namespace

// The symmetry set before the recording and changed during it (in the middle of a stroke too)
// is written as its script lines and replays byte for byte; a change that paints nothing
// differently (the copies of a symmetry that is not radial) writes nothing.
TEST(SessionRecorder, SymmetryChangesReplayByteForByte) {
  app::Session session;
  app::SYMMETRYSTYLE symmetry = session.Symmetry();
  symmetry.Mode = app::SymmetryRadial;
  symmetry.Copies = 7;
  symmetry.Mirror = true;
  symmetry.CentreSet = true;
  symmetry.CentreX = 60.5;
  symmetry.CentreY = 50;
  session.SetSymmetry(symmetry);
  app::Image start;
  app::MakeDefaultPicture(start);
  PlayedView view(session, start, 3);
  const auto stroke = [&](double x, double y, int32_t turns, const auto &during) {
    view.Event(app::ToolEventButtonDown, x, y);
    for (int32_t t = 0; t < turns; ++t) {
      if (t == turns / 2)
        during();
      view.Event(app::ToolEventMouseMove, x + 3 * t, y + t);
      view.Turn(x + 3 * t, y + t);
    }
    view.Event(app::ToolEventButtonUp, x + 3 * turns, y + turns);
    for (int32_t t = 0; t < 400; ++t)
      view.Turn(0, 0);
  };
  stroke(30, 30, 20, [&] {
    symmetry.Mode = app::SymmetryBoth;
    session.SetSymmetry(symmetry);
    symmetry.Copies = 3; // not radial: nothing to write
    session.SetSymmetry(symmetry);
  });
  symmetry.CentreSet = false;
  symmetry.Mode = app::SymmetryVertical;
  session.SetSymmetry(symmetry);
  view.SwitchTool(app::ToolIndexBlur);
  stroke(20, 70, 25, [&] {
    symmetry.Mode = app::SymmetryRadial;
    symmetry.CentreSet = true;
    symmetry.CentreX = 10;
    session.SetSymmetry(symmetry);
  });
  ASSERT_FALSE(view.GetDocument().GetEngine().HasParticles());

  const std::string text = view.GetRecorder().GetText();
  for (const char *line :
       {"\nsymmetry radial 7 mirror\nsymmetry-centre 60.5 50\n", "\nsymmetry both\nstep ",
        "\nsymmetry vertical\nsymmetry-centre picture\n",
        "\nsymmetry radial 3 mirror\nsymmetry-centre 10 50\n"})
    EXPECT_NE(text.find(line), std::string::npos) << line << text;
  app::Image replayed;
  Replay(text, start, replayed);
  EXPECT_TRUE(SamePixels(replayed, view.GetDocument().GetPicture()));
  EXPECT_FALSE(SamePixels(replayed, start));
}
