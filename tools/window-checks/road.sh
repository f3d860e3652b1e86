#!/usr/bin/env bash
# The screens around a level, each reached by keys from a committed replay and screenshotted: the title,
# its help and info boards, the pause with the options dialog, a tutorial page, the end-of-level dialog
# after the final boss (the road test's replay from a save with levels 1 to 26 beaten) and the game-won
# screen.
# The log must show each screen's step, and no picture may be blank.
# Arguments: build folder, scratch folder, xvfb-run prefix.
set -euo pipefail
build="$1" work="$2" xvfb="$3"
here="$(dirname "$0")/road"
shots=()

# name scene frames replay(or -) log-line-that-must-appear [more options of the game]
shoot() {
  local name="$1" scene="$2" frames="$3" replay="$4" expect="$5"
  shift 5
  local shot="$work/road-$name.png" log="$work/road-$name.log" data="$work/data-road-$name"
  rm -rf "$shot" "$log" "$data"
  if [ -n "${PREFS:-}" ]; then mkdir -p "$data" && cp "$PREFS" "$data/prefs.json"; fi
  local args=(--scene "$scene" --frames "$frames" --screenshot "$shot" --data-dir "$data" --log "$log")
  case "$replay" in -) ;; /*) args+=(--replay "$replay") ;; *) args+=(--replay "$here/$replay") ;; esac
  args+=("$@")
  eval "$xvfb" "$build/app/novaraider" '"${args[@]}"'
  test -s "$shot" || { echo "road: no screenshot for $name" >&2; tail -n 20 "$log" >&2; exit 1; }
  grep -qF "$expect" "$log" || { echo "road: $name: the log lacks \"$expect\"" >&2; tail -n 30 "$log" >&2; exit 1; }
  shots+=("$shot")
}

shoot title TitleScene 90 - "Titlscreen step5"
shoot help TitleScene 150 help.nrinput "SetActiveButton HomeButton"
shoot info TitleScene 150 info.nrinput "SetActiveButton HomeButton"
shoot pause GameScene 160 pause.nrinput "OptionsDialogController Show True"
shoot tutorial GameScene 240 tutorial.nrinput "TutorialDialogsController::Show True"

# The final boss's fall and the end-of-level dialog counting the score up, from the save the runs were
# recorded with: in landscape the road test's replay, in portrait a run recorded in that shape (the field
# is another shape there). Every frame at 1/60 s of game time, as in the headless runs they come from;
# the frames before the picture are played undrawn, the window unpaced.
python3 - "$work/road-prefs.json" <<'PY'
import json, sys
e = {"lastUnlockedLevelNumber": {"t": "int", "v": 27}, "coins": {"t": "int", "v": 5}, "level1": {"t": "int", "v": 52000}}
for n in range(1, 28):
    e[f"level{n}isUnlocked"] = {"t": "int", "v": 1}
    if n < 27:
        e[f"level{n}isBeaten"] = {"t": "int", "v": 1}
json.dump({"entries": e, "version": 1}, open(sys.argv[1], "w"))
PY
fixed_frames() { # replay frames out
  python3 - "$1" "$2" "$3" <<'PY'
import sys
src, frames, out = sys.argv[1], int(sys.argv[2]), sys.argv[3]
lines = open(src).read().splitlines()
timed = [l for l in lines if l[:1].isdigit()] + [f"{f} frame 0.016666668" for f in range(frames)]
timed.sort(key=lambda l: (int(l.split()[0]), l.split()[1] != "frame"))
open(out, "w").write("\n".join([l for l in lines if not l[:1].isdigit()] + timed) + "\n")
PY
}
fixed_frames "$here/../../../tests/screens/launch/replays/game_won.nrinput" 4850 "$work/road-final.nrinput"
fixed_frames "$here/final_portrait.nrinput" 6560 "$work/road-final-portrait.nrinput"
NR_WINDOW_SIZE=1280x720 PREFS="$work/road-prefs.json" \
  shoot endlevel GameScene 4850 "$work/road-final.nrinput" "StartCounting score=" --level 27 --fast --draw-from 4800
NR_WINDOW_SIZE=720x1280 PREFS="$work/road-prefs.json" \
  shoot endlevel-portrait GameScene 6560 "$work/road-final-portrait.nrinput" "StartCounting score=" --level 27 --fast --draw-from 6500
shoot won GameWonScene 60 - "screenController.musicAudioClip=title"
python3 tools/window-checks/pngcheck.py blank "${shots[@]}"
echo "road: ${#shots[@]} screens shown"
