#!/usr/bin/env bash
# Installs what is missing, builds a Release build in build/ and starts ZKV,
# optionally opening the project file given.
set -euo pipefail

# The script works in its own folder; a relative path the user typed names a file in the
# folder the script was started from, so it is made absolute first. Options and the value
# of a toolkit option that takes one (-platform offscreen, -style fusion ...) pass as typed.
caller="$PWD"
args=()
takes_value=0
for arg in "$@"; do
    if ((takes_value)); then
        takes_value=0
    elif [[ $arg == -* ]]; then
        case $arg in
            -platform | -platformpluginpath | -platformtheme | -plugin | -display | -geometry | -qwindowgeometry | \
                -title | -qwindowtitle | -icon | -qwindowicon | -name | -style | -stylesheet | -session | \
                -qmljsdebugger | -dialogs | -fontengine)
                takes_value=1
                ;;
        esac
    elif [[ -n $arg && $arg != /* ]]; then
        arg="$caller/$arg"
    fi
    args+=("$arg")
done

cd "$(dirname "$0")"
./scripts/install-deps.sh run
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=Release -DZKV_TESTS=OFF -DZKV_BENCH=OFF
cmake --build build -j "$(nproc)"
exec ./build/ZKV "${args[@]}"
