#!/usr/bin/env bash
# The level in play with its items, an explosion and a patrolling (waypoint) enemy on screen: level 2
# from the win replay, 166 frames in, when the wave's drops lie on the field, a chaser has just blown
# up and the patrols are on their paths. Arguments: build folder, scratch folder, xvfb-run prefix.
set -euo pipefail
build="$1" work="$2" xvfb="$3"
shot="$work/items.png"
rm -f "$work/items.log"
NR_WINDOW_SIZE=1280x720 eval "$xvfb" "$build/app/novaraider" --scene GameScene --level 2 --frames 166 --seed 5 \
  --replay tests/gameplay/replays/level1_win.nrinput --screenshot "$shot" \
  --data-dir "$work/data-items" --log "$work/items.log" \
  || { tail -n 20 "$work/items.log" >&2; exit 1; }
test -s "$shot" || { echo "window-check: no screenshot at $shot" >&2; tail -n 20 "$work/items.log" >&2; exit 1; }
python3 tools/window-checks/pngcheck.py blank "$shot"
