#!/usr/bin/env bash
# Pictures of the administrator's content editors, taken from
# the real panels on Xvfb, for the README.
#   tools/shots/admin.sh [build folder] [display number]
# Needs Xvfb; the harness captures the X screen itself.
set -euo pipefail
command -v Xvfb >/dev/null || { echo "needs Xvfb (apt-get install xvfb)"; exit 1; }
BUILD=${1:-build}
N=${2:-71}
OUT=${OUT:-docs/images}
cmake --build "$BUILD" --target quickleaf_shot_editors >/dev/null
mkdir -p "$OUT"
Xvfb ":$N" -screen 0 1280x900x24 -nolisten tcp &
XVFB=$!
trap 'kill "$XVFB" 2>/dev/null || true' EXIT
sleep 1
DISPLAY=":$N" QT_QPA_PLATFORM=xcb "$BUILD/tools/quickleaf_shot_editors" "$OUT"
