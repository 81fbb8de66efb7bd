#!/usr/bin/env bash
# Under an X server: starts the installed "calyxa --demo", waits for its window, takes a screenshot,
# stops it with SIGTERM and checks that the virtual phone ended with it.
#   scripts/installed-demo-check.sh SCREENSHOT.png
set -euo pipefail
shot=$1
export QTWEBENGINE_CHROMIUM_FLAGS=--disable-gpu
if [ "$(id -u)" -eq 0 ]; then export QTWEBENGINE_DISABLE_SANDBOX=1; fi
log=$(mktemp)
env -u CALYXA_PHONESIM calyxa --demo >"$log" 2>&1 &
app=$!
up=""
for _ in $(seq 1 60); do
  if xwininfo -root -tree 2>/dev/null | grep -q '"Calyxa'; then up=1; break; fi
  sleep 1
done
sleep 6 # the pages render after the window maps
scrot -o "$shot"
phone=$(pgrep -P "$app" -x calyxa-phonesim || true)
if [ -z "$phone" ]; then echo "installed demo: no virtual phone"; up=""; fi
kill -TERM "$app"
wait "$app" || true
sleep 1
if [ -n "$phone" ] && kill -0 "$phone" 2>/dev/null; then
  echo "installed demo: the virtual phone outlived it"; exit 1
fi
if [ -z "$up" ]; then echo "installed demo: no window"; cat "$log"; exit 1; fi
rm -f "$log"
