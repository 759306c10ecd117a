#!/usr/bin/env bash
# Installs what is missing, builds a Debug build with AddressSanitizer and UBSan in
# build-test/ and runs every test offscreen. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh test

# The tests draw the same pixels whatever the shell exports: no style, scale, DPI, theme or
# glyph-rendering setting reaches them, nor a fontconfig file of the user's (every test
# program clears the same list again itself and reads tests/fontconfig/fonts.conf).
# shellcheck disable=SC2046
unset $(sed -e 's/#.*//' tests/shell-look-variables.txt)
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# Folders are layers: no include may reach up (the README's layout section).
/usr/bin/python3 scripts/check-layers.py

jobs=$(nproc)
# Line tables are all a sanitizer's report needs, and they take a third less time to build
# than full debug information.
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZKV_SANITIZE=ON -DZKV_BENCH=ON \
  -DCMAKE_CXX_FLAGS_DEBUG=-g1 -DCMAKE_C_FLAGS_DEBUG=-g1
cmake --build build-test -j "$jobs"

# Everything that runs from here on gets a private home and configuration folder, so no
# test or fuzz run reads or writes the user's settings profile or home folder.
test_home=$(mktemp -d "${TMPDIR:-/tmp}/zkv-test-home-XXXXXX")
trap 'rm -rf "$test_home"' EXIT
export HOME="$test_home" XDG_CONFIG_HOME="$test_home/.config" XDG_DATA_HOME="$test_home/.local/share" \
  XDG_CACHE_HOME="$test_home/.cache" XDG_STATE_HOME="$test_home/.local/state"

# Every libFuzzer target: a clang build, a replay of its committed corpus (the seeds and
# every input that ever made it fail) and a fixed number of runs from a fixed seed, the same
# work on every run of the same tree, so the step fails only on a fault the tree holds
# (scripts/fuzz.sh runs them longer, at random, by hand). The log stays in
# build-fuzz/fuzz.log, each target's also in build-fuzz/<target>.log.
mkdir -p build-fuzz
if ZKV_FUZZ_JOBS="$jobs" ./scripts/fuzz.sh check all >build-fuzz/fuzz.log 2>&1; then
  for src in fuzz/*.cpp; do
    target=$(basename "$src" .cpp)
    log="build-fuzz/$target.log"
    replayed=$(grep -c '^Executed ' "$log" || true)
    done_line=$(grep -E '^Done [0-9]+ runs' "$log" | sed -E 's/ in [0-9]+ second.*//' || echo 'no summary')
    coverage=$(grep -E '^#[0-9]+[[:space:]]+DONE' "$log" | grep -oE 'cov: [0-9]+ ft: [0-9]+ corp: [0-9]+' || true)
    echo "fuzz: $target: $replayed committed inputs replayed; $done_line; $coverage"
  done
else
  tail -n 40 build-fuzz/fuzz.log
  echo "fuzz: a target failed to build or run (see build-fuzz/fuzz.log; a crash's input is saved in build-fuzz/)"
  exit 1
fi

cd build-test
ctest --output-on-failure -j "$jobs"
