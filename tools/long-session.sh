#!/usr/bin/env bash
# A long driven session in the real window, from fresh settings (turns 1 ms apart, history capped
# at 20 entries, set in the options dialog): BLOCKS rounds (default 12) of
# strokes with all three tools, a slider change in the spray panel, undo, redo, Clear and its
# undo, each round ending with the process's memory and window-system object counts (the
# driver's "memory" step). The session is then saved through File > Save Session Script and
# replayed with brushmote-render, which must give the host's result byte for byte; the replay
# prints the engine turns the session ran.
#   tools/long-session.sh [BLOCKS]
# Writes out/long/ (the drive script, the host's result, the session script, the replay).
set -euo pipefail
cd "$(dirname "$0")/.."
blocks=${1:-12}
tools/install-deps.sh
out=out/long
rm -rf "$out" && mkdir -p "$out/settings"
cmake -S . -B build/windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake >/dev/null
cmake --build build/windows --target brushmote brushmote-host
cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/native --target brushmote-render
{
  echo "wait-window"
  # Turns 1 ms apart, a display step every turn, at most 20 history entries.
  echo "command IDM_OPTION"
  echo "screenshot Z:$PWD/$out/options.png Options"
  for field in "1100 1" "1101 1" "1102 20"; do
    set -- $field
    printf 'click %s Options\nkey end\n' "$1"
    printf 'key backspace\n%.0s' 1 2 3 4
    printf 'type %s\n' "$2"
  done
  echo "key enter"
  echo "sleep 300"
  echo "command IDM_ZOOM_200"
  for ((i = 0; i < blocks; ++i)); do
    echo "command IDM_TOOL_PAINT"
    echo "drag 150 150 650 350 2500"
    echo "drag 650 150 150 400 2500"
    echo "click 1407 Spray"
    echo "command IDM_TOOL_ERASE"
    echo "drag 200 300 600 200 1500"
    echo "wait-quiet"
    echo "command IDM_UNDO"
    echo "command IDM_REDO"
    echo "command IDM_TOOL_BLUR"
    echo "drag 300 150 500 450 1500"
    echo "wait-quiet"
    echo "command IDM_CLEAR"
    echo "wait-quiet"
    echo "command IDM_UNDO"
    echo "memory"
  done
  echo "wait-quiet"
  echo "key alt+f"
  echo "key s"
  echo "screenshot Z:$PWD/$out/save-dialog.png Save Session Script"
  printf 'type Z:%s\\%s\\session.txt\n' "${PWD//\//\\}" "${out//\//\\}"
  echo "key enter"
  echo "sleep 1000"
  echo "memory"
} >"$out/drive.txt"
# A round takes about 25 s; the run's time bound (300 s by default) grows with the rounds.
BRUSHMOTE_WINE_TIMEOUT=$((120 + 40 * blocks)) \
  tools/with-wine.sh build/windows tools/wine-run.sh build/windows/bin/brushmote-host.exe \
  --settings "Z:$PWD/$out/settings/settings" --drive "$out/drive.txt" "Z:$PWD/$out/host.png" |
  tee "$out/host.log"
build/native/tools/render/brushmote-render "$out/session.txt" "$out/replay.png" | tee "$out/replay.log"
echo "session script: $(wc -c <"$out/session.txt") bytes, $(wc -l <"$out/session.txt") lines"
if cmp -s "$out/host.png" "$out/replay.png"; then
  echo "the saved session replays to the host's result exactly"
else
  echo "the saved session's replay differs from the host's result" >&2
  exit 1
fi
