#!/usr/bin/env bash
# Installs what is missing, builds a Release build in build/ and starts ZKV,
# optionally opening the project file given.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DZKV_TESTS=OFF -DZKV_BENCH=OFF
cmake --build build -j "$(nproc)"
exec ./build/ZKV "$@"
