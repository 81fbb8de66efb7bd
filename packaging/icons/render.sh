#!/usr/bin/env bash
# Renders the PNG sizes of the icon from calyxa.svg (run by hand after editing the drawing; needs
# rsvg-convert from librsvg2-bin). The PNGs are kept in the repository so a build needs no renderer.
set -euo pipefail
cd "$(dirname "$0")"
for s in 16 22 24 32 48 64 128 256; do
  rsvg-convert -w "$s" -h "$s" calyxa.svg -o "calyxa-$s.png"
done
