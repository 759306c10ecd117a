#!/usr/bin/env bash
# Builds a libFuzzer target with clang in build-fuzz/ and runs it for the given number of
# seconds (default 60): the XML loader (XmlDocFuzz, the default), the project reader
# (ProjectOpenFuzz), the fragment file reader (FragFileFuzz), the side-length file parser
# (SideLengthFuzz), the stored toolbar layout decoder (ToolbarLayoutFuzz) or the picture
# decoder in every format (DecodePictureFuzz). New inputs
# go to build-fuzz/corpus/, the seeds in fuzz/corpus/ stay as they are; a crash leaves
# its input in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
target="${2:-XmlDocFuzz}"
case "$target" in
  XmlDocFuzz) corpus=xmldoc ;;
  ProjectOpenFuzz) corpus=project ;;
  FragFileFuzz) corpus=frag ;;
  SideLengthFuzz) corpus=sides ;;
  ToolbarLayoutFuzz) corpus=toolbar ;;
  DecodePictureFuzz) corpus=pictures ;;
  *) echo "unknown fuzz target: $target" >&2; exit 2 ;;
esac
jobs="${ZKV_FUZZ_JOBS:-4}"

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZKV_FUZZ=ON -DZKV_TESTS=OFF -DZKV_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$jobs" --target "$target"

if [ "$seconds" -gt 0 ]; then
  # The test suite's leak suppressions for system libraries (GLib's allocations cover
  # what libgsf itself loses when it refuses a damaged compound file).
  export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}"
  mkdir -p "build-fuzz/corpus/$corpus"
  "build-fuzz/fuzz/$target" "build-fuzz/corpus/$corpus" "fuzz/corpus/$corpus" \
    -max_total_time="$seconds" -artifact_prefix=build-fuzz/ -print_final_stats=1
fi
