#!/usr/bin/env bash
# What the game holds in memory: the most resident at once (the C library's
# count of the program's maximum resident size) and what is resident as the
# run ends (the game's --memory report) in a real window (a virtual 1280x720
# display) and headless, on the menu and in Level-10, reached directly (for
# 600 frames, or 12 s of real time, in which "auto" steps down as the frames
# allow; fixed frames are drawn at high) and from the menu as a player
# reaches it, with and without a sound device (SDL's dummy driver decodes and
# mixes as a real one does). Each setting is a word of comma-separated
# options (default: each quality, for a window run; headless runs take none);
# a word that starts with bin=PATH runs PATH instead (an older build, for
# before and after).
#   bench/render/window_memory.sh [BINARY]
#   SETTINGS="bin=/old/shardhop --quality,high" bench/render/window_memory.sh
# --memory on any run prints the same process figures with the tallies of
# what holds the memory.
set -euo pipefail
bin=${1:-build/default/src/app/shardhop}
read -r -a settings <<< "${SETTINGS:---quality,auto --quality,high --quality,medium --quality,low}"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
printf '0 store set Unlock10 int 1\n0.5 tap StartToWorld\n1.0 tap WorldToBeach\n1.5 tap LevelButton-10\n10 quit\n' \
  > "$work/menu_to_level.script"
# peak ENV BINARY ARGS...: the run's most resident MiB; window ENV BINARY
# ARGS...: the same in a virtual display (the game's own count, not the
# display server's), then "/" and the MiB resident at its end.
peak() {
  local envs=$1
  shift
  env $envs /usr/bin/time -f %M -o "$work/kib" "$@" >/dev/null 2>&1 || true
  awk '{printf "%.1f", $1 / 1024}' < <(tail -1 "$work/kib")
}
window() {
  local envs=$1
  shift
  env $envs xvfb-run -a -s "-screen 0 1280x720x24" /usr/bin/time -f %M -o "$work/kib" "$@" --memory >/dev/null \
    2>"$work/err" || true
  awk '{printf "%.1f", $1 / 1024}' < <(tail -1 "$work/kib")
  printf ' / %s' "$(sed -n 's/^memory: \([0-9.]*\) MiB resident.*/\1/p' "$work/err")"
}
printf '%-26s %-20s %16s %16s\n' run setting "MiB peak / end" "with sound"
for s in "${settings[@]}"; do
  IFS=, read -r -a opts <<< "$s"
  run=$bin
  if [[ ${opts[0]} == bin=* ]]; then run=${opts[0]#bin=}; opts=("${opts[@]:1}"); fi
  for what in menu level level_12s menu_to_level; do
    case $what in
      menu) args=(--scene Start --frames 300) ;;
      level) args=(--scene Level-10 --frames 600) ;;
      level_12s) args=(--scene Level-10 --seconds 12) ;;
      menu_to_level) args=(--scene Start --script "$work/menu_to_level.script") ;;
    esac
    quiet=$(window "" "$run" "${args[@]}" --store "$work/s$RANDOM.db" "${opts[@]}")
    heard=$(window SDL_AUDIODRIVER=dummy "$run" "${args[@]}" --store "$work/s$RANDOM.db" "${opts[@]}")
    printf '%-26s %-20s %16s %16s\n' "window $what" "$s" "$quiet" "$heard"
  done
  printf '%-26s %-20s %16s\n' "headless Level-10" "$s" "$(peak "" "$run" --headless --scene Level-10 --autopilot)"
done
