#!/usr/bin/env bash
# Runs every fuzz target for a bounded time (seconds per target, default 60).
set -euo pipefail
dir=${1:-build-fuzz}
secs=${2:-60}
[ -n "$secs" ] || secs=60
status=0
for f in "$dir"/fuzz/fuzz_*; do
  [ -x "$f" ] || continue
  name=$(basename "$f")
  corpus="$dir/fuzz/corpus/$name"
  mkdir -p "$corpus"
  seeds="fuzz/seeds/${name#fuzz_}"
  echo "== $name (${secs}s)"
  args=("$corpus")
  [ -d "$seeds" ] && args+=("$seeds")
  # -timeout: one input that runs this long is a hang, reported as a failure.
  if ! "$f" -max_total_time="$secs" -timeout=25 -rss_limit_mb=2048 -artifact_prefix="$dir/fuzz/" "${args[@]}" 2>"$dir/fuzz/$name.log"; then
    echo "FAILED: $name (see $dir/fuzz/$name.log)"; status=1
  else
    tail -n 1 "$dir/fuzz/$name.log"
  fi
done
exit $status
