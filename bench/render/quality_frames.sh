#!/usr/bin/env bash
# Frame times of levels in a real window (a virtual 1280x720 display) at each
# quality: the median and 90th percentile of --frame-log's frame_ms over
# fixed frames (the first 30 left out: the pipeline warms up), runs
# interleaved so a busy machine weighs on every setting alike; and the
# processor time a frame takes (user and system, the software renderer's
# threads included; a run of 30 frames, start-up and all, is taken from each
# run), which a busy machine disturbs less than the wall clock.
#   bench/render/quality_frames.sh [BINARY] [RUNS] [SCENE...]
# BINARY defaults to build/default/src/app/shardhop; SETTINGS (environment)
# lists the settings to compare, each a word of comma-separated options,
# default "--quality,high --quality,medium --quality,low"; a word that starts
# with bin=PATH, runs PATH instead (an older build, for before and after).
set -euo pipefail
bin=${1:-build/default/src/app/shardhop}
runs=${2:-3}
shift $(( $# > 2 ? 2 : $# )) || true
scenes=("$@")
[ ${#scenes[@]} -eq 0 ] && scenes=(Level-3 Level-10)
read -r -a settings <<< "${SETTINGS:---quality,high --quality,medium --quality,low}"
frames=${FRAMES:-240}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
for ((r = 0; r < runs; ++r)); do
  for scene in "${scenes[@]}"; do
    for s in "${settings[@]}"; do
      IFS=, read -r -a opts <<< "$s"
      run=$bin
      if [[ ${opts[0]} == bin=* ]]; then run=${opts[0]#bin=}; opts=("${opts[@]:1}"); fi
      log="$work/$scene.${s//[^a-z0-9]/_}.$r.tsv"
      for n in 30 "$frames"; do
        xvfb-run -a -s "-screen 0 1280x720x24" /usr/bin/time -f "%U %S" -o "$log.cpu$n" "$run" --scene "$scene" \
          --frames "$n" --frame-log "$log" --store "$work/store.db" --window 1280x720 "${opts[@]}" >/dev/null 2>&1
      done
    done
  done
done
printf '%-10s %-44s %9s %9s %7s %7s\n' scene setting median_ms p90_ms frames cpu_ms
for scene in "${scenes[@]}"; do
  for s in "${settings[@]}"; do
    cat "$work/$scene.${s//[^a-z0-9]/_}".*.tsv | awk -F'\t' '$1 ~ /^[0-9]+$/ && $1 > 30 {print $2}' | sort -g > "$work/all"
    n=$(wc -l < "$work/all")
    med=$(awk -v n="$n" 'NR == int((n + 1) / 2) {print; exit}' "$work/all")
    p90=$(awk -v n="$n" 'NR == int(n * 0.9) {print; exit}' "$work/all")
    # Processor milliseconds a frame: each run less its 30-frame twin; the median of the runs.
    cpu=$(for f in "$work/$scene.${s//[^a-z0-9]/_}".*.tsv; do
      short=$(tail -1 "$f.cpu30"); long=$(tail -1 "$f.cpu$frames")
      awk -v a="$short" -v b="$long" -v f="$frames" 'BEGIN {
        split(a, x, " "); split(b, y, " "); printf "%.2f\n", (y[1] + y[2] - x[1] - x[2]) * 1000 / (f - 30) }'
    done | sort -g | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}')
    printf '%-10s %-44s %9s %9s %7s %7s\n' "$scene" "${s//,/ }" "$med" "$p90" "$n" "$cpu"
  done
done
echo "load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"
