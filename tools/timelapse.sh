#!/usr/bin/env bash
# Turns the numbered frames a replay wrote (brushmote-render --frames EVERY DIR) into a
# time-lapse: an MP4 (H.264) and a small animated GIF (at most 240 pixels wide, 64 colours of its own,
# looping):
#   tools/timelapse.sh FRAMES_DIR OUT_BASENAME [FRAMES_PER_SECOND]
# gives OUT_BASENAME.mp4 and OUT_BASENAME.gif. Installs Debian's ffmpeg when it is missing.
set -euo pipefail
if [ $# -lt 2 ]; then
  echo "usage: tools/timelapse.sh FRAMES_DIR OUT_BASENAME [FRAMES_PER_SECOND]" >&2
  exit 2
fi
frames=$1
out=$2
rate=${3:-25}
if ! command -v ffmpeg >/dev/null; then
  echo "Installing: ffmpeg"
  sudo=
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q ffmpeg
fi
[ -e "$frames/frame-000001.png" ] || { echo "no frames in $frames" >&2; exit 2; }
# The last frame is held for a second, so that the finished picture can be seen.
ffmpeg -loglevel error -y -framerate "$rate" -i "$frames/frame-%06d.png" \
  -vf "tpad=stop_mode=clone:stop_duration=1,scale=trunc(iw/2)*2:trunc(ih/2)*2" \
  -c:v libx264 -pix_fmt yuv420p "$out.mp4"
ffmpeg -loglevel error -y -framerate "$rate" -i "$frames/frame-%06d.png" \
  -vf "tpad=stop_mode=clone:stop_duration=1,scale='min(240,iw)':-2:flags=lanczos,split[a][b];[a]palettegen=max_colors=64:stats_mode=diff[p];[b][p]paletteuse=dither=none:diff_mode=rectangle" \
  -loop 0 "$out.gif"
echo "$out.mp4 $out.gif"
