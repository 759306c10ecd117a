#!/usr/bin/env bash
# Builds libFuzzer targets with clang in build-fuzz/ and runs each for the given number of
# seconds (default 60; 0 builds only): the XML loader (XmlDocFuzz, the default), the project
# reader (ProjectOpenFuzz), the fragment file reader (FragFileFuzz), the side-length file
# parser (SideLengthFuzz), the stored toolbar layout decoder (ToolbarLayoutFuzz) or the
# picture decoder in every format (DecodePictureFuzz); `all` stands for every target in
# fuzz/. Several targets are built together, then run one after another; each run's output
# goes to build-fuzz/<target>.log as well. New inputs go to build-fuzz/corpus/, the seeds in
# fuzz/corpus/ stay as they are; a crash leaves its input in build-fuzz/.
#   scripts/fuzz.sh [seconds] [target...|all]
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
shift || true
[ $# -gt 0 ] || set -- XmlDocFuzz

# Every target in fuzz/ is one source file of its name there (fuzz/CMakeLists.txt).
if [ "$*" = all ]; then
  set --
  for src in fuzz/*.cpp; do set -- "$@" "$(basename "$src" .cpp)"; done
fi

# The seed corpus of each target, in fuzz/corpus/.
corpus_of() {
  case "$1" in
    XmlDocFuzz) echo xmldoc ;;
    ProjectOpenFuzz) echo project ;;
    FragFileFuzz) echo frag ;;
    SideLengthFuzz) echo sides ;;
    ToolbarLayoutFuzz) echo toolbar ;;
    DecodePictureFuzz) echo pictures ;;
    *) return 1 ;;
  esac
}
for target in "$@"; do
  if ! corpus_of "$target" >/dev/null; then
    echo "unknown fuzz target (no seed corpus named for it in scripts/fuzz.sh): $target" >&2
    exit 2
  fi
done
jobs="${ZKV_FUZZ_JOBS:-4}"

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZKV_FUZZ=ON -DZKV_TESTS=OFF -DZKV_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$jobs" --target "$@"

[ "$seconds" -gt 0 ] || exit 0
# The test suite's leak suppressions for system libraries (GLib's allocations cover
# what libgsf itself loses when it refuses a damaged compound file).
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}"
for target in "$@"; do
  corpus=$(corpus_of "$target")
  mkdir -p "build-fuzz/corpus/$corpus"
  echo "fuzz: running $target for $seconds s"
  "build-fuzz/fuzz/$target" "build-fuzz/corpus/$corpus" "fuzz/corpus/$corpus" \
    -max_total_time="$seconds" -artifact_prefix="build-fuzz/$target-" -print_final_stats=1 \
    2>&1 | tee "build-fuzz/$target.log"
done
