#!/bin/bash
# Takes the README's pictures of the test and results panels on Xvfb.
#   tools/pictures/take.sh [display-number]     (from the repository root, after a build)
set -euo pipefail
display=${1:-57}
cmake --build build --target training_pictures -j "${JOBS:-4}" >/dev/null
Xvfb ":$display" -screen 0 1280x900x24 >/dev/null 2>&1 &
xvfb=$!
trap 'kill "$xvfb"' EXIT
sleep 1
DISPLAY=":$display" QT_QPA_PLATFORM=xcb build/tools/training_pictures docs/images
