#!/usr/bin/env bash
# Each boss in its own fight: levels 8 (the Warden), 17 (the Hive) and 27 (the Dreadnought), 6 s in,
# when the boss has flown into the field and fires its first phase. The log must show the boss's own
# track starting, so the picture holds the boss and not an empty field.
# Arguments: build folder, scratch folder, xvfb-run prefix. NR_BOSS_SHOTS keeps the pictures there.
set -euo pipefail
build="$1" work="$2" xvfb="$3"
keep="${NR_BOSS_SHOTS:-}"
for entry in 8:boss_warden 17:boss_hive 27:boss_final; do
  level="${entry%%:*}" music="${entry#*:}"
  shot="$work/boss-$level.png" log="$work/boss-$level.log"
  rm -f "$log" "$shot"
  NR_WINDOW_SIZE=1280x720 eval "$xvfb" "$build/app/novaraider" --scene GameScene --level "$level" --frames 360 \
    --seed 5 --screenshot "$shot" --data-dir "$work/data-boss-$level" --log "$log" \
    || { tail -n 20 "$log" >&2; exit 1; }
  test -s "$shot" || { echo "window-check: no screenshot at $shot" >&2; tail -n 20 "$log" >&2; exit 1; }
  grep -q "ZARBossMusic::Start $music" "$log" || { echo "window-check: level $level shows no boss ($music)" >&2; exit 1; }
  python3 tools/window-checks/pngcheck.py blank "$shot"
  if [ -n "$keep" ]; then cp "$shot" "$keep/"; fi
done
