// What recording a session costs a turn: the recorder told of one stroke turn with the pointer
// moving (a "step" line written) and with it resting (counted only), against the turn itself
// (one engine turn with a burst of the default spray on the default picture).
//
// BM_LongSessionHeap/<rounds>: the rounds of tools/long-session.sh (strokes with all three tools,
// a spray change, undo, redo, Clear and its undo, the history capped at 20 entries) played as
// the view plays them, recorded, on the default picture; the heap bytes in use (glibc's count
// of every block: the document, history, engine, recorder and zlib alike) after the warm-up
// rounds that fill the history, and how much they and the script grew a round after that.
#include "document/AppDoc.h"
#include "document/Session.h"
#include "document/Tools.h"
#include "engine/Core.h"
#include "engine/SprayStyle.h"
#include "foundation/Image.h"
#include "services/Options.h"
#include "tools/picture/PictureFile.h"
#include "ui/SessionRecorder.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <memory>

#if defined(__GLIBC__) && !defined(__SANITIZE_ADDRESS__)
#include <malloc.h>
#define RECORDER_BENCH_COUNTS_HEAP 1
#endif

namespace {

// Arg 0: the pointer rests; 1: it moves every turn; 2: the turn itself without the recorder.
void BM_RecorderTurn(benchmark::State &state) {
  app::Session session;
  app::AppDoc document(session);
  app::Image picture;
  app::MakeDefaultPicture(picture);
  document.OpenPicture(picture);
  app::SessionRecorder recorder(session);
  const auto event = [&](int32_t code, double x) {
    app::TOOL_EVENT e = {{x, 100}, &document.GetPicture(), &document.GetEngine(), code, 0, nullptr,
                         nullptr};
    return e;
  };
  app::TOOL_EVENT down = event(app::ToolEventButtonDown, 100);
  recorder.NoteToolEvent(down);
  session.DispatchToolEvent(down);
  double x = 100;
  for (auto _ : state) {
    if (state.range(0) == 1)
      x = x < 200 ? x + 1 : 100;
    app::TOOL_EVENT turn = event(app::ToolEventTurn, x);
    if (state.range(0) == 2) {
      document.Turn();
      session.DispatchToolEvent(turn);
    } else {
      recorder.NoteToolEvent(turn);
    }
  }
  state.counters["script_bytes"] = static_cast<double>(recorder.GetSize());
}
BENCHMARK(BM_RecorderTurn)->Arg(0)->Arg(1)->Arg(2);

// The view's part of a long session: a turn, the recorder told of it, a display step every
// turn that records the history entry once the engine is quiet.
class LongSession {
public:
  explicit LongSession(const app::Image &picture) : Document(Session) {
    app::OPTIONS options = Session.Options();
    options.HistoryMax = 20;
    Session.SetOptions(options);
    Document.OpenPicture(picture);
    Document.GetEngine().SetMode(Session.Tool());
    Recorder = std::make_unique<app::SessionRecorder>(Session);
  }

  // One round of tools/long-session.sh, in picture coordinates at 200 %.
  void Round(int32_t round) {
    Tool(app::ToolIndexPaint);
    Drag(75, 75, 325, 175, 1500);
    Drag(325, 75, 75, 200, 1500);
    app::SPRAYSTYLE spray = Session.Spray();
    spray.Count = 3 + round % 5;
    Session.SetSpray(spray);
    Tool(app::ToolIndexErase);
    Drag(100, 150, 300, 100, 900);
    Settle();
    Document.Undo();
    Document.Redo();
    Tool(app::ToolIndexBlur);
    Drag(150, 75, 250, 225, 900);
    Settle();
    Document.ClearPicture();
    Recorder->NoteRecord();
    Document.RecordChange();
    Document.Undo();
  }

  size_t ScriptBytes() const { return Recorder->GetSize(); }

private:
  app::TOOL_EVENT Event(int32_t code, double x, double y) {
    return {{x, y}, &Document.GetPicture(), &Document.GetEngine(), code, 0, nullptr, nullptr};
  }
  void Send(int32_t code, double x, double y) {
    app::TOOL_EVENT event = Event(code, x, y);
    Recorder->NoteToolEvent(event);
    Session.DispatchToolEvent(event);
  }
  void Turn(double x, double y) {
    Document.Turn();
    app::TOOL_EVENT event = Event(app::ToolEventTurn, x, y);
    Recorder->NoteToolEvent(event);
    Document.TakeDisplayRect();
    if (!Document.GetEngine().HasParticles()) {
      Recorder->NoteRecord();
      Document.RecordChange();
    }
    Session.DispatchToolEvent(event);
  }
  void Tool(int32_t tool) { Session.SwitchTool(tool, &Document.GetEngine()); }
  void Drag(double x0, double y0, double x1, double y1, int32_t turns) {
    Send(app::ToolEventButtonDown, x0, y0);
    for (int32_t t = 1; t <= turns; ++t) {
      const double x = std::floor(x0 + (x1 - x0) * t / turns);
      const double y = std::floor(y0 + (y1 - y0) * t / turns);
      Send(app::ToolEventMouseMove, x, y);
      Turn(x, y);
    }
    Send(app::ToolEventButtonUp, x1, y1);
  }
  void Settle() {
    for (int32_t t = 0; t < 100000 && Document.GetEngine().HasParticles(); ++t)
      Turn(0, 0);
  }

  app::Session Session;
  app::AppDoc Document;
  std::unique_ptr<app::SessionRecorder> Recorder;
};

void BM_LongSessionHeap(benchmark::State &state) {
#ifdef RECORDER_BENCH_COUNTS_HEAP
  const auto heapBytes = [] {
    const struct mallinfo2 info = mallinfo2();
    return static_cast<double>(info.uordblks + info.hblkhd);
  };
  const int32_t warmUp = 8; // 20 history entries are reached within them
  const auto rounds = static_cast<int32_t>(state.range(0));
  app::Image picture;
  app::MakeDefaultPicture(picture);
  for (auto _ : state) {
    LongSession session(picture);
    for (int32_t round = 0; round < warmUp; ++round)
      session.Round(round);
    const double heap = heapBytes();
    const auto script = static_cast<double>(session.ScriptBytes());
    for (int32_t round = warmUp; round < rounds; ++round)
      session.Round(round);
    state.counters["heap_kb_after_warm_up"] = heap / 1024;
    state.counters["heap_bytes_a_round"] = (heapBytes() - heap) / (rounds - warmUp);
    state.counters["script_bytes_a_round"] =
        (static_cast<double>(session.ScriptBytes()) - script) / (rounds - warmUp);
  }
#else
  state.SkipWithError("heap counting needs glibc without sanitizers");
#endif
}
BENCHMARK(BM_LongSessionHeap)->Arg(20)->Arg(40)->Unit(benchmark::kSecond)->Iterations(1);

} // namespace
