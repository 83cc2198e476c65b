#!/usr/bin/env bash
# Fuzzes the stroke-script reader with clang's libFuzzer for a fixed time (default 120 seconds):
#   tools/fuzz-script.sh [SECONDS]
# The seeds are tools/fuzz/script-seeds (shipped examples and a recorded session with every
# command); the corpus grows in build/fuzz/script-corpus (see tools/fuzz/run-harness.sh).
exec "$(dirname "$0")/fuzz/run-harness.sh" brushmote-fuzz-script script-corpus script-seeds 2048 \
  "${1:-120}"
