#!/usr/bin/env bash
# Builds what is missing and starts "calyxa --demo": the application with its own temporary profile
# and data folder, and the virtual phone beside it as the connection device.
set -euo pipefail
cd "$(dirname "$0")/.."

build=${CALYXA_BUILD_DIR:-build}
if [ ! -x "$build/src/desktop/calyxa" ] || [ ! -x "$build/sim/calyxa-phonesim" ]; then
  bash scripts/bootstrap.sh
  cmake -S . -B "$build" -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCALYXA_DESKTOP=ON >/dev/null
fi
cmake --build "$build" -j2 --target calyxa calyxa-phonesim

# The engine refuses its sandbox as root; without a GPU (virtual machines, Xvfb) it draws in software.
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
export QTWEBENGINE_CHROMIUM_FLAGS="${QTWEBENGINE_CHROMIUM_FLAGS:---disable-gpu}"
exec "$build/src/desktop/calyxa" --demo "$@"
