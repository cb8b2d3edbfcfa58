#!/usr/bin/env bash
# Pictures of the readability statistics panel and the Fry graph for a
# built-in story, taken from the real panels on Xvfb, for the README.
#   tools/shots/readability.sh [build folder] [display number]
# Needs Xvfb, xdotool and ImageMagick's import.
set -euo pipefail
for tool in Xvfb xdotool import; do
  command -v "$tool" >/dev/null || { echo "needs $tool (apt-get install xvfb xdotool imagemagick)"; exit 1; }
done
BUILD=${1:-build}
N=${2:-57}
OUT=docs/images
cmake --build "$BUILD" --target quickleaf_shot_readability >/dev/null
mkdir -p "$OUT"
Xvfb ":$N" -screen 0 1280x900x24 -nolisten tcp &
XVFB=$!
trap 'kill "$HARNESS" 2>/dev/null || true; kill "$XVFB" 2>/dev/null || true' EXIT
sleep 1
export DISPLAY=":$N"
"$BUILD/tools/quickleaf_shot_readability" &
HARNESS=$!
STATS=$(xdotool search --sync --onlyvisible --name "^Readability Statistics$" | head -1)
sleep 0.5
import -window "$STATS" "$OUT/readability-statistics.png"
xdotool key --window "$STATS" alt+f
GRAPH=$(xdotool search --sync --onlyvisible --name "^Fry Readability Graph$" | head -1)
sleep 0.5
import -window "$GRAPH" "$OUT/fry-graph.png"
xdotool key Escape
sleep 0.3
xdotool key Escape
wait "$HARNESS"
echo "wrote $OUT/readability-statistics.png and $OUT/fry-graph.png"
