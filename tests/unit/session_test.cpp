/*
 * Unit tests of app::Session. They check that each kind of change reaches every registered
 * listener exactly once, with the change kind and the tool it touched. They also check that failed
 * changes and removed listeners hear nothing, that a tool in the middle of a stroke refuses
 * SelectTool but yields to SwitchTool, and that two sessions keep separate records. Recorder
 * collects what listeners are told. Painting drives a session, an engine and a picture one step at
 * a time, so two paintings can be interleaved and compared with each painted alone.
 */
#include "document/Session.h"
#include "document/Tools.h"
#include "engine/ColorStyle.h"
#include "engine/Core.h"
#include "engine/GeneralStyle.h"
#include "engine/SprayStyle.h"
#include "foundation/Exception.h"
#include "foundation/Image.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace {

// Records every change a session tells.
class Recorder : public app::SessionListener {
public:
  // Both the change and the session's tool at the moment of telling are stored, so the test can
  // check that a tool change is told only after the new tool is current.
  void OnSessionChange(app::Session &session, const app::SESSION_CHANGE &change) override {
    Heard.push_back({change.Kind, change.Tool});
    Tools.push_back(session.Tool());
  }
  std::vector<std::pair<int32_t, int32_t>> Heard; // kind, tool
  std::vector<int32_t> Tools;                     // the session's tool when it was heard
};

TEST(Session, EveryChangeIsHeardOnceWithWhatItTouched) {
  app::Session session;
  app::Core engine;
  engine.SetPictureSize(64, 64);
  Recorder first, second;
  session.AddListener(&first);
  session.AddListener(&second);
  app::OPTIONS options = session.Options();
  options.HistoryMax = 3;
  app::SPRAYSTYLE spray = app::DefaultSprayStyle();
  spray.Count = 9;
  app::COLORSTYLE color = app::DefaultColorStyle();
  color.CycleLength = 5;
  // A tool of -1 marks changes that touch no single tool. The cases run in order: "spray of the
  // current tool" expects ToolIndexPaint only because "select" runs after it.
  const struct {
    const char *name;
    std::function<void()> change;
    int32_t kind, tool;
  } cases[] = {
      {"options", [&] { session.SetOptions(options); }, app::SessionChangeOptions, -1},
      {"general", [&] { session.SetGeneral(app::DefaultGeneralStyle()); },
       app::SessionChangeGeneral, -1},
      {"spray of Erase", [&] { session.SetSpray(spray, app::ToolIndexErase); },
       app::SessionChangeSpray, app::ToolIndexErase},
      {"spray of the current tool", [&] { session.SetSpray(spray); }, app::SessionChangeSpray,
       app::ToolIndexPaint},
      {"colour of Blur", [&] { session.SetColor(color, app::ToolIndexBlur); },
       app::SessionChangeColor, app::ToolIndexBlur},
      {"select", [&] { session.SelectTool(app::ToolIndexBlur); }, app::SessionChangeTool,
       app::ToolIndexBlur},
      {"switch", [&] { session.SwitchTool(app::ToolIndexErase, &engine); }, app::SessionChangeTool,
       app::ToolIndexErase},
      {"undo", [&] { session.NotePictureAction(app::SessionChangeUndo); }, app::SessionChangeUndo,
       -1},
      {"erase", [&] { session.NotePictureAction(app::SessionChangeErase); },
       app::SessionChangeErase, -1},
  };
  // Heard is cleared before each case, but Tools is not, so after the loop its last entry is the
  // tool current when "switch" was told.
  for (const auto &c : cases) {
    first.Heard.clear();
    second.Heard.clear();
    c.change();
    const std::vector<std::pair<int32_t, int32_t>> once = {{c.kind, c.tool}};
    EXPECT_EQ(first.Heard, once) << c.name;
    EXPECT_EQ(second.Heard, once) << c.name;
  }
  // A tool change is told once the new tool is current.
  EXPECT_EQ(first.Tools.back(), app::ToolIndexErase);
  // Paint got Count 9 from the current-tool case, not from the Erase case.
  EXPECT_EQ(session.Spray(app::ToolIndexPaint).Count, 9);
  EXPECT_EQ(session.Color(app::ToolIndexBlur).CycleLength, 5);

  // Failed changes tell no one; a removed listener hears nothing more.
  first.Heard.clear();
  session.RemoveListener(&second);
  second.Heard.clear();
  // Each of these is expected to throw: tool index 3, tool -1, and a spray kind passed as a
  // picture action. None may reach first, so the SetOptions call below must be its only entry.
  EXPECT_THROW(session.SetSpray(spray, 3), std::out_of_range);
  EXPECT_THROW(session.SelectTool(-1), std::out_of_range);
  EXPECT_THROW(session.NotePictureAction(app::SessionChangeSpray), std::out_of_range);
  session.SetOptions(options);
  EXPECT_EQ(first.Heard.size(), 1u);
  EXPECT_TRUE(second.Heard.empty());
  session.RemoveListener(&first);
}

TEST(Session, ABusyToolIsNotReplacedAndTellsNoOne) {
  app::Session session;
  app::Image picture;
  picture.Reset(64, 64, 4);
  picture.Clear();
  app::Core engine;
  engine.SetPictureSize(64, 64);
  Recorder recorder;
  session.AddListener(&recorder);
  // A button-down at (20, 20) starts a stroke on the picture through the engine, which is what
  // makes the tool busy.
  app::TOOL_EVENT down = {{20, 20}, &picture, &engine, app::ToolEventButtonDown,
                          0,        nullptr,  nullptr};
  session.DispatchToolEvent(down);
  ASSERT_TRUE(session.IsToolBusy());
  // SelectTool must throw app::Exception with ErrorToolBusy; ADD_FAILURE is reached only if it
  // returns.
  try {
    session.SelectTool(app::ToolIndexBlur);
    ADD_FAILURE() << "replaced while stroking";
  } catch (const app::Exception &e) {
    EXPECT_EQ(e.GetCode(), app::ErrorToolBusy);
  }
  EXPECT_EQ(session.Tool(), app::ToolIndexPaint);
  EXPECT_TRUE(recorder.Heard.empty());
  // After the switch, the stroke is no longer running and the engine holds no particles.
  session.SwitchTool(app::ToolIndexBlur, &engine); // the view's switch cancels the stroke first
  EXPECT_FALSE(session.IsToolBusy());
  EXPECT_FALSE(engine.HasParticles());
  session.RemoveListener(&recorder);
}

TEST(Session, TwoSessionsKeepTheirOwnRecords) {
  app::Session a, b;
  app::SPRAYSTYLE spray = app::DefaultSprayStyle();
  spray.Count = 3;
  a.SetSpray(spray, app::ToolIndexPaint);
  a.SelectTool(app::ToolIndexBlur);
  app::GENERALSTYLE general = app::DefaultGeneralStyle();
  general.GravityY = 2;
  a.SetGeneral(general);
  EXPECT_EQ(b.Spray(app::ToolIndexPaint).Count, app::DefaultSprayStyle().Count);
  EXPECT_EQ(b.Tool(), app::ToolIndexPaint);
  EXPECT_EQ(b.General().GravityY, app::DefaultGeneralStyle().GravityY);
  // GravityY 2 is stored as an engine value of 2 / 16 = 0.125.
  EXPECT_EQ(a.General().EngineGravityY, 2.0 / 16); // derived when stored
}

// One painting: a session, its engine started from the session's seed and a picture, driven as
// the view drives them, one step at a time.
struct Painting {
  // The engine takes the seed, and the picture and engine share one 160 by 120 size. Random
  // velocity, wiggle, split and spin put every random draw to use, so a shared or disturbed random
  // sequence would show in the pixels.
  explicit Painting(uint32_t seed, uint32_t color) : Engine(seed) {
    Picture.Reset(160, 120, 4);
    Picture.Clear();
    Engine.SetPictureSize(160, 120);
    app::SPRAYSTYLE spray = app::DefaultSprayStyle();
    spray.Count = 12;
    spray.VelocityMode = app::VelocityRandom; // every random draw of the tool is in use
    spray.VelocityWiggle = 0.5;
    spray.UseSplit = true;
    spray.UseSpin = true;
    Session.SetSpray(spray);
    app::COLORSTYLE style = app::DefaultColorStyle();
    style.Coloring = app::ColoringRandom;
    style.Colors[1] = color;
    Session.SetColor(style);
  }
  void Send(int32_t code, double x, double y) {
    app::TOOL_EVENT event = {{x, y}, &Picture, &Engine, code, 0, nullptr, nullptr};
    Session.DispatchToolEvent(event);
  }
  // Step n of a stroke from (20, 30) to the right, then turns until every particle is gone;
  // false once there is nothing left to do.
  bool Step(int32_t n) {
    // Step 0 presses at (20, 30).
    if (n == 0) {
      Send(app::ToolEventButtonDown, 20, 30);
      return true;
    }
    // Steps 1 to 15 move to (20 + 6n, 30 + n), for example step 15 reaches (110, 45). Each step
    // moves, lets the engine take a turn, then sends the turn event at the same point; step 15
    // also releases there.
    if (n <= 15) {
      Send(app::ToolEventMouseMove, 20 + 6.0 * n, 30 + n);
      Engine.Turn(Picture, Session.General());
      Send(app::ToolEventTurn, 20 + 6.0 * n, 30 + n);
      if (n == 15)
        Send(app::ToolEventButtonUp, 20 + 6.0 * n, 30 + n);
      return true;
    }
    // After the stroke, turns continue until no particle is left; returning false ends the
    // caller's loop.
    if (!Engine.HasParticles())
      return false;
    Engine.Turn(Picture, Session.General());
    return true;
  }
  std::vector<unsigned char> Bytes() const {
    return {Picture.GetBits(), Picture.GetBits() + Picture.GetByteSize()};
  }

  app::Session Session;
  app::Image Picture;
  app::Core Engine;
};

// Two paintings with different seeds and colours, stepped alternately, must leave exactly the
// bytes each leaves when painted alone.
TEST(Session, TwoEnginesTakingTurnsPaintWhatEachPaintsAlone) {
  Painting aloneA(1, 0xFF00FF00u), aloneB(7, 0xFFFF0000u);
  for (int32_t n = 0; aloneA.Step(n); ++n) {
  }
  for (int32_t n = 0; aloneB.Step(n); ++n) {
  }
  Painting a(1, 0xFF00FF00u), b(7, 0xFFFF0000u);
  bool moreA = true, moreB = true;
  // The loop runs until both are done. A painting that has finished is not stepped again while the
  // other goes on.
  for (int32_t n = 0; moreA || moreB; ++n) {
    if (moreA)
      moreA = a.Step(n);
    if (moreB)
      moreB = b.Step(n);
  }
  EXPECT_EQ(a.Bytes(), aloneA.Bytes());
  EXPECT_EQ(b.Bytes(), aloneB.Bytes());
  // The two results differ, and the next check shows the first is not all zero bytes.
  EXPECT_NE(a.Bytes(), b.Bytes()); // each painted something of its own
  EXPECT_NE(aloneA.Bytes(), std::vector<unsigned char>(aloneA.Bytes().size(), 0));
}

} // namespace
