#!/usr/bin/env bash
# Fuzzes the stroke-script reader with clang's libFuzzer for a fixed time (default 120 seconds):
#   tools/fuzz-script.sh [SECONDS]
# Installs clang and its libFuzzer run-time from Debian when they are missing, builds the
# harness in build/fuzz and runs it on the committed seeds (tools/fuzz/script-seeds: shipped
# examples and a recorded session with every command) plus the corpus it grows in
# build/fuzz/script-corpus. A finding stops the run with a non-zero exit and leaves the input as
# build/fuzz/crash-*.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds=${1:-120}
packages=(clang libclang-rt-14-dev cmake ninja-build)
missing=()
for p in "${packages[@]}"; do
  dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
  echo "Installing: ${missing[*]}"
  sudo=
  [ "$(id -u)" -eq 0 ] || sudo=sudo
  $sudo apt-get update -q
  DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -q "${missing[@]}"
fi
cmake -S tools/fuzz -B build/fuzz -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
  -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build/fuzz --target brushmote-fuzz-script
mkdir -p build/fuzz/script-corpus
cd build/fuzz
./brushmote-fuzz-script -max_total_time="$seconds" -max_len=2048 -print_final_stats=1 \
  script-corpus ../../tools/fuzz/script-seeds
