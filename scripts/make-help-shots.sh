#!/usr/bin/env bash
# Remakes the window pictures of the help pages: builds the help_shots program in the test
# build (build-test/, configured by ./test.sh) and runs it offscreen; the PNGs land in
# data/source/help/img. Run it after changing a window, look at the pictures, commit them.
# The program draws with its own style, font and fontconfig (tests/fontconfig/fonts.conf),
# so the shell's Qt and font settings do not reach the pictures.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build-test}
[ -f "$build/build.ninja" ] || cmake -S . -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZKV_SANITIZE=ON
cmake --build "$build" --target help_shots
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
export ZKV_HELP_SHOTS="$PWD/data/source/help/img"
"$build/tests/help_shots"
ls -l "$ZKV_HELP_SHOTS"
