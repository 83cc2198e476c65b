#!/usr/bin/env bash
# Fuzzes the catalog reader with clang's libFuzzer for a fixed time (default 120 seconds):
#   tools/fuzz-catalog.sh [SECONDS]
# The seeds are tools/fuzz/seeds; the corpus grows in build/fuzz/corpus (see
# tools/fuzz/run-harness.sh).
exec "$(dirname "$0")/fuzz/run-harness.sh" brushmote-fuzz-catalog corpus seeds 4096 "${1:-120}"
