#!/usr/bin/env bash
# Builds libFuzzer targets with clang in build-fuzz/ and runs them: the XML loader
# (XmlDocFuzz, the default), the project reader (ProjectOpenFuzz), the fragment file reader
# (FragFileFuzz), the side-length file parser (SideLengthFuzz), the stored toolbar layout
# decoder (ToolbarLayoutFuzz) or the picture decoder in every format (DecodePictureFuzz);
# `all` stands for every target in fuzz/. Several targets are built together, then run one
# after another; each run's output goes to build-fuzz/<target>.log as well.
#   scripts/fuzz.sh [seconds] [target...|all]
#     Random runs by hand, each target for the given number of seconds (default 60; 0
#     builds only). Each starts from the committed corpus in fuzz/corpus/<corpus>/ and the
#     inputs earlier runs found, kept in build-fuzz/corpus/<corpus>/ for the next run.
#   scripts/fuzz.sh check [target...|all]
#     The test command's step, the same work on every run of the same tree: each target
#     replays its committed corpus (every input once), then makes a fixed number of runs
#     (runs_of below; ZKV_FUZZ_RUNS for every target) from the fixed seed 1. What that run
#     finds goes to a scratch folder emptied first, so no run reads what an earlier one
#     added.
# The committed corpus of a target, fuzz/corpus/<corpus>/, holds its seeds and every input
# that ever made it fail, kept as regressions. A failure leaves its input in
# build-fuzz/<target>-crash-* (or -leak-, -timeout-, -oom-): copy it to fuzz/corpus/<corpus>/
# under a name that says what it caught, and commit it with the fix.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=random
if [ "${1:-}" = check ]; then
  mode=check
  shift
else
  seconds="${1:-60}"
  shift || true
fi
[ $# -gt 0 ] || set -- XmlDocFuzz

# Every target in fuzz/ is one source file of its name there (fuzz/CMakeLists.txt).
if [ "$*" = all ]; then
  set --
  for src in fuzz/*.cpp; do set -- "$@" "$(basename "$src" .cpp)"; done
fi

# The committed corpus of each target, in fuzz/corpus/.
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
# The runs of the test command's step, a few seconds of each target on a quiet machine: the
# readers of compound files run far slower than the others.
runs_of() {
  case "$1" in
    ProjectOpenFuzz) echo 200 ;;
    FragFileFuzz) echo 300 ;;
    *) echo 3000 ;;
  esac
}
for target in "$@"; do
  if ! corpus_of "$target" >/dev/null; then
    echo "unknown fuzz target (no corpus named for it in scripts/fuzz.sh): $target" >&2
    exit 2
  fi
done
jobs="${ZKV_FUZZ_JOBS:-4}"

# Line tables are all a crash's stack needs; they build much faster than full debug
# information and leave the code as it is.
CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DCMAKE_CXX_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
  -DCMAKE_C_FLAGS_RELWITHDEBINFO="-O2 -gline-tables-only -DNDEBUG" \
  -DZKV_FUZZ=ON -DZKV_TESTS=OFF -DZKV_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$jobs" --target "$@"

[ "$mode" = check ] || [ "$seconds" -gt 0 ] || exit 0
# The test suite's leak suppressions for system libraries (GLib's allocations cover
# what libgsf itself loses when it refuses a damaged compound file).
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/tests/lsan.supp:print_suppressions=0}"
# No address randomisation for the check's runs, where the system lets a process ask.
same_addresses=()
if [ "$mode" = check ]; then
  if setarch "$(uname -m)" -R true 2>/dev/null; then
    same_addresses=(setarch "$(uname -m)" -R)
  else
    echo "fuzz: addresses cannot be kept from randomisation here: runs may differ between checks" >&2
  fi
fi
for target in "$@"; do
  corpus=$(corpus_of "$target")
  runs="${ZKV_FUZZ_RUNS:-$(runs_of "$target")}"
  committed="fuzz/corpus/$corpus"
  # The files a target writes go to a temporary folder of its own, named the same on every
  # run and in every clone.
  rm -rf "build-fuzz/tmp/$target"
  mkdir -p "build-fuzz/tmp/$target"
  export TMPDIR="build-fuzz/tmp/$target"
  if [ "$mode" = check ]; then
    # The first folder is where libFuzzer writes what it finds: a fresh one each time.
    # Without a time limit or a reload of the folders, and with the addresses laid out the
    # same each time (the values of compared pointers feed libFuzzer's mutations), the runs
    # depend only on the seed, the committed inputs and the code.
    found="build-fuzz/check/$corpus"
    rm -rf "$found"
    mkdir -p "$found"
    mapfile -t inputs < <(find "$committed" -type f | LC_ALL=C sort)
    {
      echo "fuzz: $target: replaying the ${#inputs[@]} committed inputs of $committed"
      # Each one whole, whatever its size, in the order of its name.
      [ ${#inputs[@]} -eq 0 ] || "build-fuzz/fuzz/$target" -artifact_prefix="build-fuzz/$target-" "${inputs[@]}"
      echo "fuzz: $target: $runs runs from seed 1"
      "${same_addresses[@]}" "build-fuzz/fuzz/$target" "$found" "$committed" -seed=1 -runs="$runs" -reload=0 \
        -artifact_prefix="build-fuzz/$target-" -print_final_stats=1
    } 2>&1 | tee "build-fuzz/$target.log"
  else
    mkdir -p "build-fuzz/corpus/$corpus"
    echo "fuzz: running $target for $seconds s"
    "build-fuzz/fuzz/$target" "build-fuzz/corpus/$corpus" "$committed" \
      -max_total_time="$seconds" -artifact_prefix="build-fuzz/$target-" -print_final_stats=1 \
      2>&1 | tee "build-fuzz/$target.log"
  fi
done
