#!/usr/bin/env bash
# Usage: tools/measure-big-picture.sh [SIDE]
# Runs the plug-in under Wine through the host program on a SIDE x SIDE picture (default 8000)
# with examples/drive/big-picture.txt (a stroke, undo, redo, zoom 25 % and 400 %, close), and
# the same run against the test stand-in plug-in, which opens a window of the same kind without
# reading the picture. Prints each run's report (time until the main window showed, memory the
# call added) and the plug-in's memory beyond the stand-in's as a multiple of the picture's
# 4-byte size. Each run starts from a fresh settings folder. Expects build/windows to be
# configured.
set -euo pipefail
cd "$(dirname "$0")/.."
side="${1:-8000}"
mkdir -p out
[ $((side % 4)) -eq 0 ] || { echo "measure-big-picture: SIDE must be a multiple of 4" >&2; exit 1; }
cmake --build build/windows --target brushmote brushmote-host brushmote-stand-in >/dev/null
# The picture: a 24-bit BMP of horizontal colour ramps. One row of pixel bytes (none of them 0
# or a line feed) goes out again and again through `yes`, whose line feed ends each row as the
# last pixel's red.
picture="out/big-$side.bmp"
if [ ! -f "$picture" ]; then
  le32() { printf '\\x%02x\\x%02x\\x%02x\\x%02x' $(($1 & 255)) $(($1 >> 8 & 255)) $(($1 >> 16 & 255)) $(($1 >> 24 & 255)); }
  bytes=$((side * side * 3))
  {
    printf "BM$(le32 $((54 + bytes)))\\x00\\x00\\x00\\x00$(le32 54)$(le32 40)$(le32 "$side")$(le32 "$side")"
    printf "\\x01\\x00\\x18\\x00$(le32 0)$(le32 "$bytes")$(le32 2835)$(le32 2835)$(le32 0)$(le32 0)"
    row=$(LC_ALL=C awk -v n="$side" 'BEGIN {
      for (x = 0; x < n; x++) {
        printf "%c%c", 40 + int(x * 200 / n), 90 + int(x * 60 / n)
        if (x < n - 1) printf "%c", 220 - int(x * 170 / n)
      }
    }')
    (LC_ALL=C yes "$row" || true) | head -c "$bytes"
  } >"$picture"
fi
run() { # NAME PLUGIN
  rm -rf "out/settings-big-$1" && mkdir -p "out/settings-big-$1"
  BRUSHMOTE_WINE_TIMEOUT=900 tools/with-wine.sh build/windows tools/wine-run.sh \
    build/windows/bin/brushmote-host.exe --plugin "$2" --report \
    --settings "Z:$PWD/out/settings-big-$1/settings" --drive examples/drive/big-picture.txt \
    "Z:$PWD/$picture" "Z:$PWD/out/big-$side-$1.png" | tee "out/big-$side-$1.report"
  for zoom in 25 400; do # the script's screenshots, kept per run
    mv -f "out/big-picture-$zoom.png" "out/big-$side-$1-$zoom.png"
  done
}
echo "== the plug-in, $side x $side"
run plugin "Z:$PWD/build/windows/bin/brushmote.dll"
echo "== the stand-in plug-in, $side x $side"
run stand-in "Z:$PWD/build/windows/bin/brushmote-stand-in.dll"
added() { sed -n 's/.*at most +\([0-9.]*\) MB working set, +\([0-9.]*\) MB private.*/\1 \2/p' "$1"; }
read -r plugin_ws plugin_private < <(added "out/big-$side-plugin.report")
read -r stand_ws stand_private < <(added "out/big-$side-stand-in.report")
awk -v s="$side" -v pw="$plugin_ws" -v pp="$plugin_private" -v sw="$stand_ws" -v sp="$stand_private" \
  'BEGIN {
     picture = s * s * 4 / 1048576
     printf "The picture: %.1f MB at 4 bytes a pixel\n", picture
     printf "Added by the plug-in beyond the stand-in: %.1f MB working set (%.2f x the picture), %.1f MB private bytes (%.2f x)\n",
            pw - sw, (pw - sw) / picture, pp - sp, (pp - sp) / picture
   }'
