#!/usr/bin/env bash
# Runs every fuzz target: first over its regression samples (the files that once crashed it or
# showed a fault), then for a bounded time from a generated seed corpus, a few targets at once.
#   run-fuzz.sh <builddir> [seconds per target, default 60] [targets at once, default 4]
# The corpus grows in <builddir>/fuzz-work/corpus/<target>; crashes land in <builddir>/fuzz-work/artifacts
# and are kept as regression samples. Exits non-zero when a sample or a run fails.
set -uo pipefail
build=${1:?usage: run-fuzz.sh <builddir> [seconds] [targets at once]}
secs=${2:-60}
[ -n "$secs" ] || secs=60
parallel=${3:-4}
[ -n "$parallel" ] || parallel=4
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$(cd "$build" && pwd)"
bin="$build/tests/fuzz"
work="$build/fuzz-work"
samples="$root/tests/imaging/samples"
targets=(fuzz_pcx fuzz_dcx fuzz_tga fuzz_wpg fuzz_cals fuzz_bmp fuzz_pnm fuzz_icon fuzz_tiff fuzz_jpeg fuzz_png
         fuzz_gif fuzz_wmf fuzz_emf fuzz_sniff fuzz_ini fuzz_slideshow fuzz_registry fuzz_exif)
# The extension of a regression sample names the target that reads it (and the other way round).
declare -A ext=([fuzz_pcx]=pcx [fuzz_dcx]=dcx [fuzz_tga]=tga [fuzz_wpg]=wpg [fuzz_cals]=cal [fuzz_bmp]=bmp
                [fuzz_pnm]=pnm [fuzz_icon]=ico [fuzz_tiff]=tif [fuzz_jpeg]=jpg [fuzz_png]=png [fuzz_gif]=gif
                [fuzz_wmf]=wmf [fuzz_emf]=emf [fuzz_sniff]=sniff [fuzz_ini]=ini [fuzz_slideshow]=sls
                [fuzz_registry]=json [fuzz_exif]=exif)
# The pixel limit lets a small file ask for an 800 MB picture; give the sanitizers room for one.
export ASAN_OPTIONS=detect_leaks=1:allocator_may_return_null=1
export LSAN_OPTIONS=suppressions=$root/tests/lsan.supp
export QT_QPA_PLATFORM=offscreen
limits=(-timeout=20 -rss_limit_mb=4096 -malloc_limit_mb=2048)

for t in "${targets[@]}"; do
  [ -x "$bin/$t" ] || { echo "!! $bin/$t was not built" >&2; exit 1; }
done
rm -rf "$work/seeds"
mkdir -p "$work/artifacts"
"$bin/fuzz_make_seeds" "$work/seeds" || { echo "seed generation failed" >&2; exit 1; }
"$bin/fuzz_make_metafile_seeds" "$work/seeds" || { echo "metafile seed generation failed" >&2; exit 1; }
# Content detection starts from every format's seeds.
mkdir -p "$work/seeds/fuzz_sniff"
cp "$work"/seeds/fuzz_*/* "$work/seeds/fuzz_sniff/" 2>/dev/null

failed=0
echo "== regression samples"
for t in "${targets[@]}"; do
  files=("$samples"/*."${ext[$t]}")
  [ "$t" = fuzz_sniff ] && files=("$samples"/*)
  [ -e "${files[0]}" ] || continue
  log="$work/$t-samples.log"
  if "$bin/$t" "${limits[@]}" "${files[@]}" >"$log" 2>&1; then
    echo "   $t: ${#files[@]} samples clean"
  else
    echo "!! $t failed on its regression samples, see $log"
    grep -E 'ERROR|SUMMARY|Running:' "$log" | tail -n 4
    failed=1
  fi
done

# One bounded run: fuzz_one <target>; its summary goes to <target>.summary.
fuzz_one() {
  local t=$1 corpus="$work/corpus/$1" log="$work/$1.log"
  mkdir -p "$corpus" "$work/seeds/$t"
  (cd "$work" && "$bin/$t" -max_total_time="$secs" "${limits[@]}" -max_len=65536 -print_final_stats=1 \
      -artifact_prefix="$work/artifacts/$t-" "$corpus" "$work/seeds/$t" >"$log" 2>&1)
  local rc=$?
  {
    echo "== $t: ${secs}s, exit $rc"
    grep -E '^stat::number_of_executed_units|^stat::peak_rss_mb' "$log"
    [ $rc -eq 0 ] || grep -E 'ERROR|SUMMARY|Test unit written' "$log" | head -n 5
  } >"$work/$t.summary"
  return $rc
}
echo "== fuzzing ${secs}s each, $parallel at once"
running=0
for t in "${targets[@]}"; do
  fuzz_one "$t" &
  running=$((running + 1))
  if [ $running -ge "$parallel" ]; then
    wait -n || failed=1
    running=$((running - 1))
  fi
done
while [ $running -gt 0 ]; do
  wait -n || failed=1
  running=$((running - 1))
done
for t in "${targets[@]}"; do
  cat "$work/$t.summary"
done

# What the fuzzers found becomes a regression sample that the imaging tests and this script
# load; the extension names the reader it came from.
for a in "$work"/artifacts/*; do
  [ -f "$a" ] || continue
  base=$(basename "$a")
  t=${base%%-*}
  kind=${base#*-}; kind=${kind%%-*}
  hash=${base##*-}
  dest="$samples/$t-$kind-${hash:0:8}.${ext[$t]:-bin}"
  [ -e "$dest" ] || { cp "$a" "$dest"; echo "kept $dest"; }
done
[ $failed -eq 0 ] && echo "fuzzing: every target clean" || echo "!! fuzzing found a fault"
exit $failed
