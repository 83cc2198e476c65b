// What recording a session costs a turn: the recorder told of one stroke turn with the pointer
// moving (a "step" line written) and with it resting (counted only), against the turn itself
// (one engine turn with a burst of the default spray on the default picture).
#include "document/AppDoc.h"
#include "document/Session.h"
#include "document/Tools.h"
#include "foundation/Image.h"
#include "tools/picture/PictureFile.h"
#include "ui/SessionRecorder.h"

#include <benchmark/benchmark.h>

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

} // namespace
