#!/usr/bin/env bash
# Runs one of the libFuzzer harnesses of tools/fuzz for a fixed time:
#   tools/fuzz/run-harness.sh HARNESS CORPUS SEEDS MAX_LEN SECONDS
# Installs clang and its libFuzzer run-time from Debian when they are missing, builds the
# harness in build/fuzz and runs it on the committed seeds (tools/fuzz/SEEDS) plus the corpus it
# grows in build/fuzz/CORPUS. A finding stops the run with a non-zero exit and leaves the input
# as build/fuzz/crash-*.
set -euo pipefail
cd "$(dirname "$0")/../.."
harness=$1 corpus=$2 seeds=$3 max_len=$4 seconds=$5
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
cmake --build build/fuzz --target "$harness"
mkdir -p "build/fuzz/$corpus"
cd build/fuzz
"./$harness" -max_total_time="$seconds" -max_len="$max_len" -print_final_stats=1 \
  "$corpus" "../../tools/fuzz/$seeds"
