#!/usr/bin/env bash
# Runs every codec fuzz target for a bounded time from a generated seed corpus.
#   run-fuzz.sh <builddir> [seconds per target, default 60]
# The corpus grows in <builddir>/fuzz-work/corpus/<target>; crashes land in <builddir>/fuzz-work/artifacts.
set -uo pipefail
build=${1:?usage: run-fuzz.sh <builddir> [seconds]}
secs=${2:-60}
[ -n "$secs" ] || secs=60
bin="$build/tests/fuzz"
work="$build/fuzz-work"
targets=(fuzz_pcx fuzz_dcx fuzz_tga fuzz_wpg fuzz_cals fuzz_bmp fuzz_pnm fuzz_icon fuzz_tiff fuzz_exif fuzz_wmf fuzz_emf)

rm -rf "$work/seeds"
mkdir -p "$work/artifacts"
"$bin/fuzz_make_seeds" "$work/seeds" || { echo "seed generation failed" >&2; exit 1; }
"$bin/fuzz_make_metafile_seeds" "$work/seeds" || { echo "metafile seed generation failed" >&2; exit 1; }

failed=0
for t in "${targets[@]}"; do
  corpus="$work/corpus/$t"
  mkdir -p "$corpus"
  log="$work/$t.log"
  echo "== $t: ${secs}s"
  # The pixel limit lets a small file ask for an 800 MB picture; give the sanitizers room for one.
  ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1 \
    "$bin/$t" -max_total_time="$secs" -timeout=20 -rss_limit_mb=4096 -malloc_limit_mb=2048 -max_len=65536 \
      -print_final_stats=1 -artifact_prefix="$work/artifacts/$t-" "$corpus" "$work/seeds/$t" >"$log" 2>&1
  rc=$?
  grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb|cov: ' "$log" | tail -n 3
  if [ $rc -ne 0 ]; then
    echo "!! $t failed (exit $rc), see $log"
    grep -E 'ERROR|SUMMARY|Test unit written' "$log" | head -n 5
    failed=1
  else
    echo "   no crash, corpus $(ls "$corpus" | wc -l) files"
  fi
done
# What the fuzzers found becomes a regression sample that the imaging tests load; the
# extension names the reader it came from.
samples="$(dirname "$0")/../tests/imaging/samples"
declare -A ext=([fuzz_pcx]=pcx [fuzz_dcx]=dcx [fuzz_tga]=tga [fuzz_wpg]=wpg [fuzz_cals]=cal [fuzz_bmp]=bmp
                [fuzz_pnm]=pnm [fuzz_icon]=ico [fuzz_tiff]=tif [fuzz_exif]=exif [fuzz_wmf]=wmf [fuzz_emf]=emf)
for a in "$work"/artifacts/*; do
  [ -f "$a" ] || continue
  base=$(basename "$a")
  t=${base%%-*}
  kind=${base#*-}; kind=${kind%%-*}
  hash=${base##*-}
  dest="$samples/$t-$kind-${hash:0:8}.${ext[$t]:-bin}"
  [ -e "$dest" ] || { cp "$a" "$dest"; echo "kept $dest"; }
done
exit $failed
