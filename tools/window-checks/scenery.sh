#!/usr/bin/env bash
# The game service's leaderboard screen over the demo scene (--show-leaderboard signs in and opens it), and
# the level's background in a portrait and a landscape window: the log must show the screen opened and the
# background's orientation switched, and no picture may be blank.
# Arguments: build folder, scratch folder, xvfb-run prefix.
set -euo pipefail
build="$1" work="$2" xvfb="$3"

shot="$work/scenery-leaderboard.png"
log="$work/scenery-leaderboard.log"
rm -f "$shot" "$log"
eval "$xvfb" "$build/app/novaraider" --scene DemoScene --frames 90 --show-leaderboard --screenshot "$shot" \
  --data-dir "$work/data-scenery" --log "$log"
test -s "$shot" || { echo "scenery: no screenshot at $shot" >&2; tail -n 20 "$log" >&2; exit 1; }
grep -q "LocalGameService: showing the leaderboards" "$log" \
  || { echo "scenery: the leaderboard screen did not open" >&2; grep -i gameservice "$log" | tail -n 20 >&2; exit 1; }
python3 tools/window-checks/pngcheck.py blank "$shot"

for size in 720x1280:Portrait 1280x720:Landscape; do
  shape="${size#*:}" size="${size%:*}"
  shot="$work/scenery-background-$size.png"
  log="$work/scenery-background-$size.log"
  rm -f "$shot" "$log"
  export NR_WINDOW_SIZE="$size"
  eval "$xvfb" "$build/app/novaraider" --scene GameScene --level 1 --frames 120 \
    --screenshot "$shot" --data-dir "$work/data-scenery-$size" --log "$log"
  test -s "$shot" || { echo "scenery: no screenshot at $shot" >&2; tail -n 20 "$log" >&2; exit 1; }
  grep -q "BackgroundOrientationHandler Drift: $shape" "$log" \
    || { echo "scenery: the background did not turn $shape in $size" >&2; grep BackgroundOrientation "$log" >&2; exit 1; }
  python3 tools/window-checks/pngcheck.py blank "$shot"
done
unset NR_WINDOW_SIZE
echo "scenery: leaderboard screen and both background shapes drawn"
