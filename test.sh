#!/usr/bin/env bash
# Installs what is missing, builds a Debug build with AddressSanitizer and UBSan in
# build-test/ and runs every test offscreen. Exits non-zero on any failure.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh

# The tests draw the same pixels whatever the shell exports: no style, scale, DPI, theme or
# glyph-rendering setting reaches them, nor a fontconfig file of the user's (every test
# program clears these again itself and reads tests/fontconfig/fonts.conf).
unset QT_STYLE_OVERRIDE QT_SCALE_FACTOR QT_SCREEN_SCALE_FACTORS QT_AUTO_SCREEN_SCALE_FACTOR \
  QT_ENABLE_HIGHDPI_SCALING QT_SCALE_FACTOR_ROUNDING_POLICY QT_DPI_ADJUSTMENT_POLICY \
  QT_USE_PHYSICAL_DPI QT_FONT_DPI QT_DEVICE_PIXEL_RATIO QT_WIDGETS_HIGHDPI_DOWNSCALE \
  QT_HIGHDPI_DISABLE_2X_IMAGE_LOADING QT_QPA_PLATFORMTHEME QT_QPA_SYSTEM_ICON_THEME \
  QT_QPA_FONTDIR QT_SUBPIXEL_AA_TYPE QT_NO_SYNTHESIZED_BOLD QT_NO_SYNTHESIZED_ITALIC \
  QT_LAYOUT_DIRECTION QT_WIDGETS_RHI QT_WIDGETS_RHI_BACKEND FREETYPE_PROPERTIES \
  FONTCONFIG_FILE FONTCONFIG_PATH FONTCONFIG_SYSROOT
export QT_QPA_PLATFORM=offscreen
export ASAN_OPTIONS="detect_leaks=1:abort_on_error=0:strict_string_checks=1"
export LSAN_OPTIONS="suppressions=$PWD/tests/lsan.supp:print_suppressions=0"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"

# Folders are layers: no include may reach up (the README's layout section).
/usr/bin/python3 scripts/check-layers.py

jobs=$(nproc)
cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DZKV_SANITIZE=ON -DZKV_BENCH=ON
cmake --build build-test -j "$jobs"

# Everything that runs from here on gets a private home and configuration folder, so no
# test or fuzz run reads or writes the user's settings profile or home folder.
test_home=$(mktemp -d "${TMPDIR:-/tmp}/zkv-test-home-XXXXXX")
trap 'rm -rf "$test_home"' EXIT
export HOME="$test_home" XDG_CONFIG_HOME="$test_home/.config" XDG_DATA_HOME="$test_home/.local/share" \
  XDG_CACHE_HOME="$test_home/.cache" XDG_STATE_HOME="$test_home/.local/state"

# The XML loader's libFuzzer target: a clang build and a 10-second run (scripts/fuzz.sh
# runs it longer by hand). Its log stays in build-fuzz/fuzz.log.
mkdir -p build-fuzz
if ZKV_FUZZ_JOBS="$jobs" ./scripts/fuzz.sh 10 >build-fuzz/fuzz.log 2>&1; then
  echo "fuzz: $(grep -E '^Done [0-9]+ runs' build-fuzz/fuzz.log || echo 'built')"
else
  tail -n 40 build-fuzz/fuzz.log
  echo "fuzz: the XML loader target failed (input saved in build-fuzz/)"
  exit 1
fi

cd build-test
ctest --output-on-failure -j "$jobs"
