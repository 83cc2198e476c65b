#!/usr/bin/env bash
# Runs the plug-in on the embedded default picture: the host program loads brushmote.dll under
# Wine, hands it the picture and drives a short painting session into its real windows (strokes
# with each tool, undo and redo, a zoom change, a screenshot of the window); and the stroke
# renderer paints example strokes (Paint, Erase, Blur) with the particle engine alone. The
# results land in out/, with the release packages of both widths.
set -euo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh
jobs=$(nproc)
mkdir -p out

cmake -S . -B build/windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake >/dev/null
cmake --build build/windows -j"$jobs" --target brushmote brushmote-host brushmote-desktop-keeper
# Each driven run starts from the default settings, in a settings folder of its own (the
# settings path names a file in that folder).
fresh() { rm -rf "out/settings-$1" && mkdir -p "out/settings-$1" && echo "Z:$PWD/out/settings-$1/settings"; }
rm -f out/demo-window.png out/demo-session.txt
# The session is saved through File > Save Session Script at the end, its name typed into the
# save dialog.
{
  cat examples/drive/demo.txt
  printf 'wait-quiet\nkey alt+f\nkey s\nscreenshot Z:%s/out/save-session-dialog.png Save Session Script\n' "$PWD"
  printf 'type Z:%s\\out\\demo-session.txt\nkey enter\nsleep 800\n' "${PWD//\//\\}"
} >out/demo-drive.txt
tools/with-wine.sh build/windows tools/wine-run.sh build/windows/bin/brushmote-host.exe \
  --settings "$(fresh demo)" --drive out/demo-drive.txt "Z:$PWD/out/demo-host.png"
echo "The plug-in's result: out/demo-host.png; its window: out/demo-window.png; the session" \
  "as a stroke script: out/demo-session.txt"
tools/with-wine.sh build/windows tools/wine-run.sh build/windows/bin/brushmote-host.exe \
  --settings "$(fresh general)" --drive examples/drive/general-panel.txt \
  "Z:$PWD/out/demo-general-host.png"
echo "The general panel: out/general-panel.png; its limit dialog: out/limit-dialog.png"
tools/with-wine.sh build/windows tools/wine-run.sh build/windows/bin/brushmote-host.exe \
  --settings "$(fresh spray)" --drive examples/drive/spray-panel.txt \
  "Z:$PWD/out/demo-spray-host.png"
echo "The spray panel: out/spray-panel.png; its dialogs: out/repulsion-details.png," \
  "out/gravity-details.png, out/viscosity-details.png, out/velocity-details.png," \
  "out/spin-dialog.png, out/split-dialog.png"
tools/with-wine.sh build/windows tools/wine-run.sh build/windows/bin/brushmote-host.exe \
  --settings "$(fresh color)" --drive examples/drive/color-panel.txt \
  "Z:$PWD/out/demo-color-host.png"
echo "The colour panel: out/color-panel.png; its details dialog: out/color-detail.png"
# A first run on two screen sizes: the panels beside the picture, and the first stroke.
for screen in 1280x1024 1024x768; do
  sed "s/SCREEN/$screen/g" examples/drive/first-run.txt >"out/first-run-$screen.txt"
  BRUSHMOTE_SCREEN=$screen tools/with-wine.sh build/windows tools/wine-run.sh \
    build/windows/bin/brushmote-host.exe --settings "$(fresh "first-$screen")" \
    --drive "out/first-run-$screen.txt" "Z:$PWD/out/demo-first-run-$screen.png"
done
echo "A first run: out/first-run-1280x1024.png, out/first-run-1024x768.png (and -painted)"

cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/native -j"$jobs" --target brushmote-render
render=build/native/tools/render/brushmote-render
"$render" examples/strokes/paint.txt out/demo-paint.png
"$render" --picture out/demo-paint.png examples/strokes/erase.txt out/demo-paint-erase.png
"$render" examples/strokes/blur.txt out/demo-blur.png
echo "Strokes painted by the particle engine: out/demo-paint.png, out/demo-paint-erase.png," \
  "out/demo-blur.png"

# The driven session replayed from its saved script on the same (embedded) picture, with a
# frame every 4 turns, gives the host's result byte for byte; the frames become a time-lapse.
rm -rf out/timelapse && mkdir -p out/timelapse
"$render" --frames 8 out/timelapse out/demo-session.txt out/demo-replay.png
if cmp -s out/demo-host.png out/demo-replay.png; then
  echo "The saved session replays to the host's result exactly: out/demo-replay.png"
else
  echo "The saved session's replay differs from the host's result" >&2
  exit 1
fi
tools/timelapse.sh out/timelapse out/demo-timelapse 20
echo "The session as a time-lapse: out/demo-timelapse.mp4, out/demo-timelapse.gif"

# The preset catalog, and a contact sheet with the preview strip of each of its sprays.
cmake --build build/native -j"$jobs" --target brushmote-presets brushmote-contact-sheet
build/native/tools/catalog/brushmote-contact-sheet build/native/preset/preset.spr \
  out/demo-presets.png
echo "The preset sprays, their preview strips: out/demo-presets.png"

# The spray panel's preview strip with three preset sprays chosen in the catalog panel.
tools/with-wine.sh build/windows tools/wine-run.sh build/windows/bin/brushmote-host.exe \
  --settings "$(fresh preview)" --drive examples/drive/spray-preview.txt \
  "Z:$PWD/out/spray-preview-host.png"
echo "The spray panel's preview: out/spray-preview-1.png, -2.png, -3.png;" \
  "the catalog's thumbnails: out/catalog-thumbnails.png"

# The spray catalog panel with the preset sprays, in the plug-in's own window.
rm -rf out/demo-catalog.png out/catalog && mkdir -p out/catalog # settings of its own
tools/with-wine.sh build/windows tools/wine-run.sh build/windows/bin/brushmote-host.exe \
  --settings "Z:$PWD/out/catalog/settings" --drive examples/drive/catalog.txt \
  "Z:$PWD/out/demo-catalog-host.png"
echo "The spray catalog panel: out/demo-catalog.png"

# The release packages of both widths (the 32-bit plug-in for 32-bit editors).
tools/package.sh
