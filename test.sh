#!/usr/bin/env bash
# Builds every configuration (native with and without sanitizers, and the Windows plug-in for
# 64-bit and 32-bit Windows) and runs every test: the native ones directly, the Windows ones
# under Wine inside Xvfb. Every stage runs even when an earlier one failed; the exit status
# says whether all passed.
set -uo pipefail
cd "$(dirname "$0")"
tools/install-deps.sh || exit 1
jobs=$(nproc)
failed=()

stage() { # name, then the commands of the stage joined with &&
  local name=$1
  shift
  echo "== $name"
  if ! bash -c "$*"; then
    failed+=("$name")
  fi
}

stage "native build and tests" \
  "cmake -S . -B build/native -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null &&
   cmake --build build/native -j$jobs &&
   ctest --test-dir build/native --output-on-failure -j$jobs"

stage "native tests with AddressSanitizer and UndefinedBehaviorSanitizer" \
  "cmake -S . -B build/asan -G Ninja -DCMAKE_BUILD_TYPE=Debug -DBRUSHMOTE_SANITIZE=ON \
     -DBRUSHMOTE_BENCH=OFF >/dev/null &&
   cmake --build build/asan -j$jobs &&
   ctest --test-dir build/asan --output-on-failure -j$jobs"

# The Windows tests run one at a time: several of them move the display's one pointer and
# keyboard with real input, which would reach the windows of a test running beside them. A
# test that fails is run once more and its failure printed either way: real input under Wine in
# Xvfb loses a key or a click now and then (seen about once in four runs of a driven colour
# pick); a test that fails twice fails the stage.
stage "Windows build and tests under Wine" \
  "cmake -S . -B build/windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
     >/dev/null &&
   cmake --build build/windows -j$jobs &&
   tools/with-wine.sh build/windows ctest --test-dir build/windows --output-on-failure -j1 \
     --repeat until-pass:2"

# The same suite for 32-bit Windows (the plug-in of the editors that are 32-bit programs), in a
# build tree and a Wine prefix of its own (build/windows32/wine), run by 32-bit Wine.
stage "Windows 32-bit build and tests under Wine" \
  "cmake -S . -B build/windows32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake \
     >/dev/null &&
   cmake --build build/windows32 -j$jobs &&
   tools/with-wine.sh build/windows32 ctest --test-dir build/windows32 --output-on-failure -j1 \
     --repeat until-pass:2"

if [ ${#failed[@]} -gt 0 ]; then
  printf 'FAILED: %s\n' "${failed[@]}"
  exit 1
fi
echo "All stages passed."
