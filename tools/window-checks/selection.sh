#!/usr/bin/env bash
# The world screen from a prepared save (levels 1 to 3 beaten, level 4 open, 12 carrots): page 1, page 2
# after one Right arrow, and the level-locked dialog after pressing the locked level 14 (it costs 25),
# each in a landscape and a portrait window; every picture must not be blank.
# Arguments: build folder, scratch folder, xvfb-run prefix.
set -euo pipefail
build="$1" work="$2" xvfb="$3"
check=tools/window-checks/pngcheck.py

prefs() {
  mkdir -p "$1"
  cat >"$1/prefs.json" <<'JSON'
{"entries": {
  "level1isUnlocked": {"t": "int", "v": 1}, "level1isBeaten": {"t": "int", "v": 1},
  "level2isUnlocked": {"t": "int", "v": 1}, "level2isBeaten": {"t": "int", "v": 1},
  "level3isUnlocked": {"t": "int", "v": 1}, "level3isBeaten": {"t": "int", "v": 1},
  "level4isUnlocked": {"t": "int", "v": 1}, "lastUnlockedLevelNumber": {"t": "int", "v": 4},
  "level13isBeaten": {"t": "int", "v": 1}, "coins": {"t": "int", "v": 12}},
 "version": 1}
JSON
}

shots=()
for size in 1280x720 720x1280; do
  export NR_WINDOW_SIZE="$size"
  for view in page1 page2 locked; do
    data="$work/data-selection-$view-$size"
    rm -rf "$data"
    prefs "$data"
    case "$view" in
      page1) printf 'nrinput 1\nseed 7\n' ;;
      # The focus runs 1 -> 5, then over the page's edge to 11: the plane follows it to page 2.
      page2) printf 'nrinput 1\nseed 7\n%b' '20 key RightArrow down\n24 key RightArrow up\n50 key RightArrow down\n54 key RightArrow up\n80 key RightArrow down\n84 key RightArrow up\n110 key RightArrow down\n114 key RightArrow up\n140 key RightArrow down\n144 key RightArrow up\n' ;;
      # On to 14, locked, its previous level beaten: Return asks for its 25 carrots.
      locked) printf 'nrinput 1\nseed 7\n%b%b' '20 key RightArrow down
24 key RightArrow up
50 key RightArrow down
54 key RightArrow up
80 key RightArrow down
84 key RightArrow up
110 key RightArrow down
114 key RightArrow up
140 key RightArrow down
144 key RightArrow up
170 key RightArrow down
174 key RightArrow up
200 key RightArrow down
204 key RightArrow up
230 key RightArrow down
234 key RightArrow up
' '260 key Return down\n264 key Return up\n' ;;
    esac >"$work/selection-$view.nrinput"
    shot="$work/selection-$view-$size.png"
    log="$work/selection-$view-$size.log"
    rm -f "$shot" "$log"
    eval "$xvfb" "$build/app/novaraider" --scene LevelSelectScene --frames 320 --replay "$work/selection-$view.nrinput" \
      --screenshot "$shot" --data-dir "$data" --log "$log"
    test -s "$shot" || { echo "selection: no screenshot at $shot" >&2; tail -n 20 "$log" >&2; exit 1; }
    if [ "$view" = locked ]; then
      grep -q "cantPlayLevelDialog=CantPlayLevelDialog" "$log" \
        || { echo "selection: the level-locked dialog was not asked for ($size)" >&2; exit 1; }
    fi
    shots+=("$shot")
  done
done
unset NR_WINDOW_SIZE
python3 "$check" blank "${shots[@]}"
echo "selection: world screen pages and the level-locked dialog in landscape and portrait"
