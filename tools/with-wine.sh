#!/usr/bin/env bash
# Usage: tools/with-wine.sh BUILD_DIR COMMAND [ARGS...]
# Runs COMMAND (for example ctest) with an Xvfb display and a persistent wineserver for the whole
# run, so that each Windows program starts in a fraction of a second.
# BRUSHMOTE_SCREEN=WIDTHxHEIGHT sets the size of the Xvfb screen it starts (default 1280x1024),
# for instance to see a first run on a 1024x768 screen.
#
# When COMMAND is ctest, the tests run side by side in slots (see tools/wine-env.sh): as many as
# the machine has cores (BRUSHMOTE_WINE_SLOTS sets another number), each with an Xvfb display, a
# Wine prefix and a wineserver of its own, so that the real input, focus and foreground window
# of one test never reach the windows of another; and one more slot on a 1024x768 screen for
# the tests of a small screen. CTest hands out the slots through the file of resources written
# here (tests ask for them with RESOURCE_GROUPS "wine:1" or "smallscreen:1").
set -u
build=$(cd "$1" && pwd)
shift
tools=$(cd "$(dirname "$0")" && pwd)
export BRUSHMOTE_WINE_ROOT="$build/wine"
mkdir -p "$BRUSHMOTE_WINE_ROOT"
unset CTEST_RESOURCE_GROUP_0
. "$tools/wine-env.sh"

xvfb_pids=()
slots=()
cleanup() {
  for id in "${slots[@]}"; do
    WINEPREFIX="$(brushmote_wine_slot_root "$id")/prefix" /usr/lib/wine/wineserver -k 2>/dev/null ||
      WINEPREFIX="$(brushmote_wine_slot_root "$id")/prefix" wineserver -k 2>/dev/null
  done
  [ ${#xvfb_pids[@]} -gt 0 ] && kill "${xvfb_pids[@]}" 2>/dev/null
}
trap cleanup EXIT

# Starts an Xvfb screen of the size given on a free display number and prints the display.
start_display() {
  local n pid
  for n in $(seq 90 160); do
    [ -e "/tmp/.X$n-lock" ] || [ -e "/tmp/.X11-unix/X$n" ] && continue
    Xvfb ":$n" -screen 0 "$1x24" -nolisten tcp >/dev/null 2>&1 &
    pid=$!
    for _ in $(seq 50); do [ -e "/tmp/.X11-unix/X$n" ] && break; sleep 0.1; done
    if kill -0 "$pid" 2>/dev/null && [ -e "/tmp/.X11-unix/X$n" ]; then
      xvfb_pids+=("$pid")
      display=":$n"
      return 0
    fi
  done
  echo "with-wine: could not start Xvfb" >&2
  exit 2
}

# Makes slot ID's prefix on first use and starts its wineserver and its default desktop, kept
# open by the build's desktop keeper (tools/desktop) until the wineserver stops: the programs
# started later find both running, and none of them starts a desktop process of its own that
# would outlive it holding its output. Runs in a subshell of its own, in parallel with the other
# slots; each has its own prefix, so nothing races.
prepare_slot() { # id, display
  (
    BRUSHMOTE_WINE_ROOT=$(brushmote_wine_slot_root "$1")
    mkdir -p "$BRUSHMOTE_WINE_ROOT"
    . "$tools/wine-env.sh"
    export DISPLAY=$2
    brushmote_wine_prefix
    /usr/lib/wine/wineserver -p 2>/dev/null || wineserver -p
    "$BRUSHMOTE_WINE" wineboot >/dev/null 2>&1
    keeper="$build/bin/brushmote-desktop-keeper.exe"
    if [ -f "$keeper" ]; then
      "$BRUSHMOTE_WINE" "$keeper" </dev/null >/dev/null 2>&1 &
    fi
  )
}

# A slot's own copy of the build's program folder: the programs and libraries as hard links (they
# are only read), every other file (settings, catalogs, help) as a copy of its own.
copy_programs() { # slot root
  rm -rf "$1/bin"
  cp -al "$build/bin" "$1/bin"
  find "$1/bin" -type f ! -name '*.exe' ! -name '*.dll' -exec sh -c \
    'for f; do cp -p "$f" "$f.copy" && mv -f "$f.copy" "$f"; done' sh {} +
}

if [ -z "${DISPLAY:-}" ]; then
  start_display "${BRUSHMOTE_SCREEN:-1280x1024}"
  export DISPLAY=$display
fi
slots=(0)
prepare_slot 0 "$DISPLAY" &
preparing=($!)
args=("$@")
if [ "$(basename "$1")" = ctest ]; then
  count=${BRUSHMOTE_WINE_SLOTS:-$(nproc)}
  wine_groups='{"id":"0","slots":1}'
  for id in $(seq 1 $((count - 1))) small; do
    [ "$id" = small ] && size=1024x768 || size=1280x1024
    [ "$id" = small ] || wine_groups+=",{\"id\":\"$id\",\"slots\":1}"
    root=$(brushmote_wine_slot_root "$id")
    mkdir -p "$root"
    start_display "$size"
    echo "$display" >"$root/display"
    slots+=("$id")
    copy_programs "$root"
    prepare_slot "$id" "$display" &
    preparing+=($!)
  done
  slots_file="$BRUSHMOTE_WINE_ROOT/slots.json"
  printf '{"version":{"major":1,"minor":0},"local":[{"wine":[%s],"smallscreen":[%s]}]}\n' \
    "$wine_groups" '{"id":"small","slots":1}' >"$slots_file"
  args+=(--resource-spec-file "$slots_file")
fi
wait "${preparing[@]}"
"${args[@]}"
status=$?
exit $status
