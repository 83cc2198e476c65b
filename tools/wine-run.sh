#!/usr/bin/env bash
# Runs one Windows program of a build tree under Wine (CTest's cross-compiling emulator).
# The build tree is found from the program's path; its prefix is made on first use. Without a
# DISPLAY the program gets a private Xvfb for its run (BRUSHMOTE_SCREEN=WIDTHxHEIGHT sets its size,
# 1280x1024 by default). Every run is bounded in time. A test that CTest gave a slot of
# tools/with-wine.sh runs in that slot's display, prefix and program folder (tools/wine-env.sh).
set -u
prog="$1"
shift
dir=$(cd "$(dirname "$prog")" && pwd)
while [ "$dir" != / ] && [ ! -f "$dir/CMakeCache.txt" ]; do dir=$(dirname "$dir"); done
[ -f "$dir/CMakeCache.txt" ] || { echo "wine-run: $prog is not inside a build tree" >&2; exit 2; }
# A 32-bit build tree runs in the same kind of prefix, through 32-bit Wine (WoW64).
if grep -q 'i686-w64-mingw32' "$dir/CMakeCache.txt" && [ ! -d /usr/lib/i386-linux-gnu/wine ]; then
  echo "wine-run: 32-bit programs need 32-bit Wine (wine32:i386, see tools/install-deps.sh)" >&2
  exit 2
fi
export BRUSHMOTE_WINE_ROOT="$dir/wine"
mkdir -p "$BRUSHMOTE_WINE_ROOT"
. "$(dirname "$0")/wine-env.sh"
brushmote_wine_prefix
prog=$(brushmote_wine_program "$dir" "$prog")
limit="${BRUSHMOTE_WINE_TIMEOUT:-300}"
if [ -z "${DISPLAY:-}" ]; then
  exec xvfb-run -a -s "-screen 0 ${BRUSHMOTE_SCREEN:-1280x1024}x24" timeout -k 5 "$limit" "$BRUSHMOTE_WINE" "$prog" "$@"
fi
exec timeout -k 5 "$limit" "$BRUSHMOTE_WINE" "$prog" "$@"
