#!/usr/bin/env bash
# Installs what building, running and testing ZKV needs on Debian 12.
# Idempotent: apt is asked only for packages that are not installed yet.
set -euo pipefail

PACKAGES=(
  build-essential cmake ninja-build pkg-config git
  qt6-base-dev qt6-svg-dev qt6-image-formats-plugins libgl-dev
  qt6-translations-l10n  # the toolkit's own dialogs and buttons in Russian
  libgsf-1-dev libexif-dev libjpeg-dev libtiff-dev
  fonts-liberation fonts-dejavu-core  # the fonts the tests draw with (tests/fontconfig)
  libgtest-dev libgmock-dev libbenchmark-dev
  clang libclang-rt-14-dev
  libjpeg-turbo-progs
  python3 python3-olefile python3-ezdxf python3-pil
  poppler-utils librecad
  chromium
  locales
)

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi

if [ ${#missing[@]} -gt 0 ]; then
  echo "install-deps: installing ${missing[*]}"
  export DEBIAN_FRONTEND=noninteractive
  $SUDO apt-get update -q
  $SUDO apt-get install -y -q --no-install-recommends "${missing[@]}"
fi

# A comma-decimal locale lets the tests prove that stored numbers ignore the user's locale.
if ! locale -a 2>/dev/null | grep -qi '^ru_RU\.utf-\?8$'; then
  if [ -f /etc/locale.gen ]; then
    $SUDO sed -i 's/^# *\(ru_RU.UTF-8 UTF-8\)/\1/' /etc/locale.gen
    grep -q '^ru_RU.UTF-8 UTF-8' /etc/locale.gen || echo 'ru_RU.UTF-8 UTF-8' | $SUDO tee -a /etc/locale.gen >/dev/null
    $SUDO locale-gen >/dev/null || echo "install-deps: locale-gen failed; comma-locale tests will be skipped"
  fi
fi
