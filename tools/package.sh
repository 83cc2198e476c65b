#!/usr/bin/env bash
# Makes the release packages of both widths: builds the plug-in for 32-bit and 64-bit Windows
# (build/windows32, build/windows) and packs each with CPack into out/:
# brushmote-VERSION-win32.zip and brushmote-VERSION-win64.zip.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/install-deps.sh
jobs=$(nproc)
mkdir -p out
for width in win32:windows32:i686 win64:windows:x86_64; do
  IFS=: read -r name tree arch <<<"$width"
  cmake -S . -B "build/$tree" -G Ninja -DCMAKE_TOOLCHAIN_FILE="cmake/mingw-w64-$arch.cmake" >/dev/null
  cmake --build "build/$tree" -j"$jobs" --target brushmote
  (cd "build/$tree" && cpack --config CPackConfig.cmake -B "$PWD/../../out" >/dev/null)
  rm -rf out/_CPack_Packages
  echo "out/$(cd out && ls -t brushmote-*-"$name".zip | head -1)"
done
