#!/usr/bin/env bash
# Runs every benchmark program of a bench build and prints its results.
#   run-bench.sh <builddir>        (make bench builds build/bench and runs this)
# Extra arguments go to each program, e.g. --benchmark_filter=Jpeg.
set -uo pipefail
build=${1:?usage: run-bench.sh <builddir> [benchmark args]}
shift
status=0
found=0
echo "machine: $(lscpu 2>/dev/null | sed -n 's/^Model name: *//p' | head -n 1), $(nproc) cores; $(date -u '+%Y-%m-%d %H:%M UTC')"
for prog in "$build"/bench/bench_*; do
  [ -x "$prog" ] && [ -f "$prog" ] || continue
  found=1
  echo
  echo "== $(basename "$prog")"
  QT_QPA_PLATFORM=offscreen "$prog" --benchmark_counters_tabular=true "$@" || status=1
done
[ $found -eq 1 ] || { echo "no bench_* programs in $build/bench" >&2; exit 1; }
# The real programs side by side under a virtual X server, when the build has the tool.
if [ -x "$build/bench/viewer_bench" ]; then
  echo
  echo "== viewers"
  "$(dirname "$0")/../bench/run-viewers.sh" "$build" || status=1
fi
exit $status
