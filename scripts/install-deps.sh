#!/usr/bin/env bash
# Installs what ZKV needs on Debian 12, as root or through sudo:
#   install-deps.sh run    what building and running the program needs (./run.sh)
#   install-deps.sh test   that, and what the tests, benchmarks and fuzz targets use (./test.sh)
# With --list first it prints the packages of that set, one a line, and installs nothing.
# Idempotent: apt is asked only for packages that are not installed yet.
set -euo pipefail

# Building the program: the compiler and the build tools.
BUILD_TOOLS=(build-essential cmake ninja-build pkg-config)

# The libraries the program links (the find_package and pkg_check_modules lines of
# CMakeLists.txt), with their development files.
PROGRAM_LIBRARIES=(
  qt6-base-dev qt6-svg-dev libgl-dev
  libgsf-1-dev libexif-dev libjpeg-dev libtiff-dev
)

# What the running program shows beyond its own files.
PROGRAM_SHOWS=(
  qt6-image-formats-plugins  # the picture formats the toolkit reads through plugins
  qt6-translations-l10n      # the toolkit's own dialogs and buttons in Russian
  fonts-liberation fonts-dejavu-core  # the faces the drawings ask for ("Arial" is Liberation Sans)
)

# What only the tests, the benchmarks and the fuzz targets use.
TEST_TOOLS=(
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev  # the fuzz targets (libFuzzer and its sanitizers)
  lld                       # links the large sanitized test programs quickly
  libjpeg-turbo-progs       # cjpeg and djpeg: reference pictures
  python3 python3-olefile python3-ezdxf python3-pil  # the layer check and the readers of our files
  poppler-utils librecad    # PDF and DXF read back by other programs
  chromium                  # the report as a browser shows it
  locales                   # the comma-decimal locale below
)

list_only=false
if [ "${1:-}" = "--list" ]; then
  list_only=true
  shift
fi
case "${1:-}" in
  run) PACKAGES=("${BUILD_TOOLS[@]}" "${PROGRAM_LIBRARIES[@]}" "${PROGRAM_SHOWS[@]}") ;;
  test) PACKAGES=("${BUILD_TOOLS[@]}" "${PROGRAM_LIBRARIES[@]}" "${PROGRAM_SHOWS[@]}" "${TEST_TOOLS[@]}") ;;
  *)
    echo "usage: $0 [--list] run|test" >&2
    exit 2
    ;;
esac
set_name="$1"

if $list_only; then
  printf '%s\n' "${PACKAGES[@]}"
  exit 0
fi

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

# Root runs apt itself; anyone else goes through sudo, which must be there.
as_root() {
  if [ "$(id -u)" -eq 0 ]; then
    "$@"
  elif command -v sudo >/dev/null 2>&1; then
    sudo "$@"
  else
    echo "install-deps: $1 needs root: run this as root or install sudo" >&2
    exit 1
  fi
}

if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  # Passed through env: sudo does not hand the caller's environment on.
  as_root env DEBIAN_FRONTEND=noninteractive apt-get update -q
  as_root env DEBIAN_FRONTEND=noninteractive apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# A comma-decimal locale lets the tests prove that stored numbers ignore the user's locale.
if [ "$set_name" = test ] && ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
  if [ -f /etc/locale.gen ]; then
    as_root sed -i 's/^# *\(ru_RU.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen || echo 'ru_RU.UTF-8 UTF-8' | as_root tee -a /etc/locale.gen >/dev/null
    as_root locale-gen >/dev/null || echo "install-deps: locale-gen failed; comma-locale tests will be skipped"
  fi
fi
