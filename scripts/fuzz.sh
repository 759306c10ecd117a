#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs the XML loader target
# for the given number of seconds (default 60). New inputs go to build-fuzz/corpus/,
# the seeds in fuzz/corpus/ stay as they are; a crash leaves its input in build-fuzz/.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${1:-60}"
jobs="${ZKV_FUZZ_JOBS:-4}"

CC=clang CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
  -DZKV_FUZZ=ON -DZKV_TESTS=OFF -DZKV_BENCH=OFF >/dev/null
cmake --build build-fuzz -j "$jobs" --target XmlDocFuzz

if [ "$seconds" -gt 0 ]; then
  mkdir -p build-fuzz/corpus/xmldoc
  build-fuzz/fuzz/XmlDocFuzz build-fuzz/corpus/xmldoc fuzz/corpus/xmldoc \
    -max_total_time="$seconds" -artifact_prefix=build-fuzz/ -print_final_stats=1
fi
