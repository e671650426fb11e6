#!/bin/sh
# Installs what is missing, builds Capaview with its tests (warnings are errors) and runs them all.
set -e
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh -DCAPAVIEW_TESTS=ON -DCAPAVIEW_WERROR=ON
cd build
QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j"$(nproc)" --timeout 600
