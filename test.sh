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
times=()

stage() { # name, then the commands of the stage joined with &&
  local name=$1 start=$SECONDS
  shift
  echo "== $name"
  if ! bash -c "$*"; then
    failed+=("$name")
  fi
  times+=("$(printf '%4d s  %s' $((SECONDS - start)) "$name")")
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

# The Windows tests run side by side, as many at a time as the machine has cores: each in a
# slot of its own (tools/with-wine.sh), with a display, a Wine prefix and a copy of the program
# folder that no other test sees, so that real input reaches only the test's own windows.
stage "Windows build and tests under Wine" \
  "cmake -S . -B build/windows -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
     >/dev/null &&
   cmake --build build/windows -j$jobs &&
   tools/with-wine.sh build/windows ctest --test-dir build/windows --output-on-failure -j$jobs"

# The same suite for 32-bit Windows (the plug-in of the editors that are 32-bit programs), in a
# build tree and Wine prefixes of its own (build/windows32/wine), run by 32-bit Wine.
stage "Windows 32-bit build and tests under Wine" \
  "cmake -S . -B build/windows32 -G Ninja -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-i686.cmake \
     >/dev/null &&
   cmake --build build/windows32 -j$jobs &&
   tools/with-wine.sh build/windows32 ctest --test-dir build/windows32 --output-on-failure -j$jobs"

echo "== stage times (wall)"
printf '%s\n' "${times[@]}"
if [ ${#failed[@]} -gt 0 ]; then
  printf 'FAILED: %s\n' "${failed[@]}"
  exit 1
fi
echo "All stages passed."
