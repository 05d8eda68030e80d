#!/usr/bin/env bash
# The rendered course (bench/render/course_gen.py: ground, forty platforms, a
# hundred crystals, props, a sun with shadows, sky) drawn by this game and by
# a general-purpose engine (the peer engine) in a real window, a virtual
# 1280x720 display: the median and 90th percentile of the frame times over
# FRAMES frames of each run (the first 60 left out: both warm up), runs
# interleaved so a busy machine weighs on every setting alike. The peer is
# not part of the game and nothing else needs it; give its binary to measure
# against it, or "-" for this game's figures only.
#   bench/render/peer_course.sh PEER_BINARY [RUNS] [BINARY]
# This game runs at each quality (the rung of the quality ladder it stands on
# at the end is shown: what "auto" settled on, in a run of 12 s in real time,
# as fixed frames would keep it at high); SETTINGS (environment) lists
# them as words of comma-separated options, default "--quality,high
# --quality,medium --quality,low --quality,auto"; a word that starts with
# bin=PATH runs PATH instead (an older build, for before and after). The peer
# runs once "like" this game's high (4x multisampling, one 2048 directional
# shadow map over 32 m, no high-dynamic-range buffer) and once at its own
# defaults. The ratio is each median over the peer's "like". cpu_ms is the
# processor time a frame takes (user and system, the software renderer's
# threads included: each run less a run of 60 frames, start-up and all; the
# median of the runs), which a busy machine disturbs less than the wall clock.
# PEER_SCREENSHOTS=DIR saves each setting's last frame there.
set -euo pipefail
peer=${1:?usage: peer_course.sh PEER_BINARY [RUNS] [BINARY]}
runs=${2:-3}
bin=${3:-build/default/src/app/shardhop}
frames=${FRAMES:-300}
(( frames > 120 )) || { echo "FRAMES must be more than 120 (the first 60 are left out)" >&2; exit 2; }
read -r -a settings <<< "${SETTINGS:---quality,high --quality,medium --quality,low --quality,auto}"
here=$(cd "$(dirname "$0")" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
python3 "$here/course_gen.py" "$work/course" "$here/../../assets" >/dev/null
shots=${PEER_SCREENSHOTS:-}
[ -n "$shots" ] && mkdir -p "$shots"
peers=()
[ "$peer" != - ] && peers=(like default)
key() { echo "${1//[^a-z0-9]/_}"; }
# cpu RUN: processor milliseconds a frame, from RUN.cpu60 and RUN.cpuFRAMES.
cpu() {
  awk -v a="$(tail -1 "$1.cpu60")" -v b="$(tail -1 "$1.cpu$frames")" -v f="$frames" 'BEGIN {
    split(a, x, " "); split(b, y, " "); printf "%.2f\n", (y[1] + y[2] - x[1] - x[2]) * 1000 / (f - 60) }'
}
middle() { sort -g "$1" | awk '{v[NR] = $1} END {print v[int((NR + 1) / 2)]}'; }
echo "load average at start: $(cut -d' ' -f1-3 /proc/loadavg)"
for ((r = 0; r < runs; ++r)); do
  for s in "${settings[@]}"; do
    IFS=, read -r -a opts <<< "$s"
    run=$bin
    if [[ ${opts[0]} == bin=* ]]; then run=${opts[0]#bin=}; opts=("${opts[@]:1}"); fi
    k=$(key "$s")
    shot=()
    [ -n "$shots" ] && [ "$r" -eq 0 ] && shot=(--screenshot "$shots/ours-$k.png")
    if [[ ",$s," == *",--quality,auto,"* ]]; then
      # Fixed frames draw "auto" at high: it plays 12 s in real time instead
      # and its frames' cost (input, logic, physics, animation, drawing and
      # the swap, not the wait for the next frame) is taken from the last 5 s,
      # once it has settled.
      xvfb-run -a -s "-screen 0 1280x720x24" "$run" --assets "$work/course/assets" --scene Course --window 1280x720 \
        --seconds 12 --frame-log "$work/ours-$k.$r.tsv" --store "$work/store.db" "${opts[@]}" >/dev/null 2>&1
      awk -F'\t' '$1 ~ /^[0-9]+$/ && $1 > 420 {printf "%.3f\n", $3 + $4 + $5 + $6 + $7}' "$work/ours-$k.$r.tsv" \
        >> "$work/ours-$k"
      echo - >> "$work/ours-$k.cpu"
    else
      for n in 60 "$frames"; do
        xvfb-run -a -s "-screen 0 1280x720x24" /usr/bin/time -f "%U %S" -o "$work/ours-$k.$r.cpu$n" "$run" \
          --assets "$work/course/assets" --scene Course --window 1280x720 --frames "$n" \
          --frame-log "$work/ours-$k.$r.tsv" --store "$work/store.db" "${opts[@]}" "${shot[@]}" >/dev/null 2>&1
      done
      cpu "$work/ours-$k.$r" >> "$work/ours-$k.cpu"
      awk -F'\t' '$1 ~ /^[0-9]+$/ && $1 > 60 && $1 < '"$frames"' {print $2}' "$work/ours-$k.$r.tsv" >> "$work/ours-$k"
    fi
    tail -1 "$work/ours-$k.$r.tsv" | cut -f10 >> "$work/ours-$k.rung"
  done
  for p in "${peers[@]}"; do
    for n in 60 "$frames"; do
      env PEER_FRAMES="$n" ${shots:+PEER_SCREENSHOT="$shots/peer-$p.png"} \
        xvfb-run -a -s "-screen 0 1280x720x24" /usr/bin/time -f "%U %S" -o "$work/peer-$p.$r.cpu$n" "$peer" \
        --path "$work/course/peer-$p" --resolution 1280x720 --audio-driver Dummy > "$work/peer-$p.$r.out" 2>&1 || true
    done
    cpu "$work/peer-$p.$r" >> "$work/peer-$p.cpu"
    awk '$1 == "frame_ms" {n++; if (n > 60 && n < '"$frames"') print $2}' "$work/peer-$p.$r.out" >> "$work/peer-$p"
    [ -s "$work/peer-$p" ] || { echo "the peer engine drew nothing; its output:" >&2; cat "$work/peer-$p.$r.out" >&2; exit 1; }
  done
done
# stat FILE: median and 90th percentile of its numbers.
stat() {
  sort -g "$1" | awk '{v[NR] = $1} END {printf "%s %s %d\n", v[int((NR + 1) / 2)], v[int(NR * 0.9)], NR}'
}
like=""
[ ${#peers[@]} -gt 0 ] && like=$(stat "$work/peer-like" | cut -d' ' -f1)
ratio() { if [ -n "$like" ]; then awk -v a="$1" -v b="$like" 'BEGIN {printf "%.2f", a / b}'; else echo -; fi; }
printf '%-58s %9s %9s %7s %6s %7s %7s\n' setting median_ms p90_ms frames rungs ratio cpu_ms
for s in "${settings[@]}"; do
  k=$(key "$s")
  read -r med p90 n < <(stat "$work/ours-$k")
  printf '%-58s %9s %9s %7s %6s %7s %7s\n' "ours ${s//,/ }" "$med" "$p90" "$n" \
    "$(sort -u "$work/ours-$k.rung" | paste -sd/)" "$(ratio "$med")" "$(middle "$work/ours-$k.cpu")"
done
for p in "${peers[@]}"; do
  read -r med p90 n < <(stat "$work/peer-$p")
  printf '%-58s %9s %9s %7s %6s %7s %7s\n' "peer $p" "$med" "$p90" "$n" - "$(ratio "$med")" "$(middle "$work/peer-$p.cpu")"
done
echo "load average at end: $(cut -d' ' -f1-3 /proc/loadavg)"
