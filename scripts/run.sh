#!/bin/sh
# Installs what is missing, builds and starts Capaview.
set -e
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
if [ -z "$DISPLAY" ] && [ -z "$WAYLAND_DISPLAY" ]; then
  echo "No display found. Run Capaview under a virtual display with:"
  echo "  xvfb-run -s '-screen 0 1600x1000x24' build/capaview"
  exit 1
fi
exec build/capaview "$@"
