#!/usr/bin/env bash
# Zindora beside feh, qimgv and (when installed) geeqie under a virtual X server (Xvfb), on the same generated photos:
# start-up, a 10,000-file folder, cold start to first image, next image, thumbnails, edits, resident memory; then Zindora's peak memory on
# files that declare a huge picture in a few bytes (bench/README.md).
#   bench/run-viewers.sh <builddir> [rounds] [next images per round] [programs, comma separated]
# The photos (40 of 6000 x 4000) are written once into $ZINDORA_VIEWER_PHOTOS
# (default /tmp/zindora-viewer-photos). $ZINDORA_VIEWER_DISPLAY picks the display (default :97).
set -euo pipefail
build=${1:?usage: run-viewers.sh <builddir> [rounds] [next] [programs]}
rounds=${2:-5}
next=${3:-39}   # Down from the first of the 40 photos to the last
programs=${4:-zindora,feh,qimgv$(command -v geeqie >/dev/null && echo ,geeqie)}
tool=$build/bench/viewer_bench
zindora=$build/app/zindora
photos=${ZINDORA_VIEWER_PHOTOS:-/tmp/zindora-viewer-photos}
display=${ZINDORA_VIEWER_DISPLAY:-:97}
for p in Xvfb feh qimgv; do
  command -v "$p" >/dev/null || { echo "missing $p (scripts/install-deps.sh bench)" >&2; exit 1; }
done
[ -x "$tool" ] && [ -x "$zindora" ] || { echo "build $build with -DZINDORA_BENCH=ON first" >&2; exit 1; }
if [ "$(ls "$photos"/Photo*.jpg 2>/dev/null | wc -l)" -lt 40 ]; then
  echo "writing the photos into $photos"
  "$tool" photos "$photos" 40
fi
Xvfb "$display" -screen 0 1920x1080x24 -nolisten tcp >/dev/null 2>&1 &
xvfb=$!
trap 'kill $xvfb 2>/dev/null || true' EXIT
echo "machine: $(lscpu 2>/dev/null | sed -n 's/^Model name: *//p' | head -n 1), $(nproc) cores, load $(cut -d' ' -f1 /proc/loadavg); $(date -u '+%Y-%m-%d %H:%M UTC')"
DISPLAY=$display "$tool" run "$photos" "$zindora" "$rounds" "$next" "$programs"
echo "files declaring a huge picture:"
bombs=$(mktemp -d)
DISPLAY=$display "$tool" bombs "$bombs" "$zindora"
rm -rf "$bombs"
