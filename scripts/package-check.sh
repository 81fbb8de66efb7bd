#!/usr/bin/env bash
# Builds the Debian package from a finished build, checks the desktop entry, the metainfo and the
# package (lintian), installs it, starts the installed programs (the demo under Xvfb, with a
# screenshot), and removes it again.
#   scripts/package-check.sh [BUILD_DIR]
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build}
shots="$build/screenshots"
mkdir -p "$shots"

desktop-file-validate packaging/org.orvelle.Calyxa.desktop
appstreamcli validate --no-net packaging/org.orvelle.Calyxa.metainfo.xml

rm -f "$build"/calyxa_*.deb
(cd "$build" && cpack -G DEB >/dev/null)
deb=$(ls "$build"/calyxa_*.deb)
echo "package: $deb"
dpkg-deb --info "$deb" | sed -n '/Package:/,$p'

# Errors fail the check; warnings and notes are printed for the record.
lintian --tag-display-limit 0 --fail-on error "$deb"

SUDO=""
if [ "$(id -u)" -ne 0 ]; then SUDO="sudo"; fi
if ! $SUDO dpkg -i "$deb"; then
  $SUDO env DEBIAN_FRONTEND=noninteractive apt-get install -f -y -qq
fi
trap '$SUDO dpkg -r calyxa >/dev/null 2>&1 || true' EXIT

test "$(command -v calyxa)" = /usr/bin/calyxa
calyxa --version
calyxa-phonesim --help >/dev/null
test -f /usr/share/man/man1/calyxa.1.gz && test -f /usr/share/man/man1/calyxa-phonesim.1.gz
test -f /usr/share/icons/hicolor/scalable/apps/calyxa.svg

# The installed demo, started the way the menu entry starts it, must show its start page.
xvfb-run -a -s "-screen 0 1280x1024x24" bash scripts/installed-demo-check.sh "$shots/installed-demo.png"
echo "screenshot: $shots/installed-demo.png"

$SUDO dpkg -r calyxa
trap - EXIT
if [ -e /usr/bin/calyxa ] || [ -e /usr/bin/calyxa-phonesim ] || [ -e /usr/share/applications/org.orvelle.Calyxa.desktop ]; then
  echo "package: files left after dpkg -r"; exit 1
fi
echo "package: ok"
