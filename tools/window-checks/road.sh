#!/usr/bin/env bash
# The screens around a level, each reached by keys from a committed replay and screenshotted: the title,
# its help and info boards, the pause with the options dialog, a tutorial page and the game-won screen.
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
  local args=(--scene "$scene" --frames "$frames" --screenshot "$shot" --data-dir "$data" --log "$log")
  [ "$replay" = - ] || args+=(--replay "$here/$replay")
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
shoot won GameWonScene 60 - "screenController.musicAudioClip=title"
python3 tools/window-checks/pngcheck.py blank "${shots[@]}"
echo "road: ${#shots[@]} screens shown"
