#!/usr/bin/env bash
# Installs the Debian packages Calyxa needs to build, test and run. Safe to run again: it only
# calls apt when something is missing.
set -euo pipefail

packages=(
  build-essential cmake pkg-config clang libclang-rt-14-dev
  qt6-base-dev qt6-webengine-dev libqt6webenginecore6-bin qt6-tools-dev-tools
  qt6-translations-l10n
  zlib1g-dev libjpeg62-turbo-dev libssl-dev
  libfluidsynth-dev fluid-soundfont-gm libjpeg-turbo-progs
  fonts-wqy-microhei
  libgtest-dev libgmock-dev libbenchmark-dev
  xvfb xauth
  gammu python3-gammu obexftp python3-vobject unzip poppler-utils
  ecj proguard default-jre-headless default-jdk-headless
  desktop-file-utils appstream lintian dpkg-dev scrot x11-utils
  libexpat1-dev libbluetooth-dev libsystemd-dev dbus python3-dbusmock python3-icalendar ccache
)

missing=()
for p in "${packages[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "bootstrap: installing ${missing[*]}"
SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
$SUDO apt-get update -qq
DEBIAN_FRONTEND=noninteractive $SUDO apt-get install -y -qq --no-install-recommends "${missing[@]}"
