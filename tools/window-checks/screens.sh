#!/usr/bin/env bash
# The screens in a window: the first screen, the consent question over it (its wording from the web
# service, started from the build on a free loopback port), the loading screen and the title. Each run
# writes a screenshot at its last frame; each picture must not be blank, and the logs must show the
# screen that was meant.
# Arguments (from tools/window-check.sh): build folder, scratch folder, xvfb-run prefix.
set -euo pipefail
build="$1" scratch="$2" xvfb="$3"
work="$scratch/screens"
mkdir -p "$work"
cmake --build "$build" -j "${NR_JOBS:-$(nproc)}" --target novaraider novaraider-service >/dev/null

source "$(dirname "$0")/../service.bash"
trap stop_service EXIT
start_service "$build/server/novaraider-service" "$work" --database "$work/signups.sqlite" ||
  { echo "screens check: the web service did not start" >&2; cat "$work/service.log" >&2; exit 1; }
url="$service_url"

# shot NAME LOG-LINE ARGS...: runs the game with ARGS, keeps NAME.png and checks that LOG-LINE was logged.
shot() {
  local name="$1" expect="$2"
  shift 2
  rm -f "$work/$name.png" "$work/$name.log"
  eval "$xvfb" "$build/app/novaraider" '"$@"' --screenshot "$work/$name.png" --log "$work/$name.log" \
    || { tail -n 20 "$work/$name.log" >&2; exit 1; }
  test -s "$work/$name.png" || { echo "screens check: no screenshot of the $name" >&2; exit 1; }
  grep -qF "$expect" "$work/$name.log" \
    || { echo "screens check: the $name run did not log \"$expect\"" >&2; tail -n 30 "$work/$name.log" >&2; exit 1; }
  python3 tools/window-checks/pngcheck.py blank "$work/$name.png"
}

# A stored choice: the first screen counts its frames with nothing over it.
mkdir -p "$work/data-stored"
printf '{"version": 1, "entries": {"GDPR_npa": {"t": "string", "v": "pa"}}}\n' >"$work/data-stored/prefs.json"
shot first-screen "FirstScreenController" --frames 25 --service "$url" --data-dir "$work/data-stored"
# A fresh install: the question, with the service's wording, over the first screen.
shot consent "GDPRDialogController::ShowDialog" --frames 150 --service "$url" --data-dir "$work/data-fresh"
served="$(sed -n 's:.*<titleText>\(.*\)</titleText>.*:\1:p' "$build/server/data/gdpr/cst.xml" | head -n 1)"
grep -qF "titleText=$served" "$work/consent.log" \
  || { echo "screens check: the question did not take the service's wording ($served)" >&2; exit 1; }
shot loading "LoadingScreenController nextSceneName=TitleScene" --scene LoadingScene --frames 6 --data-dir "$work/data-stored"
shot title "SetActiveButton PlayButton" --scene TitleScene --frames 90 --data-dir "$work/data-stored"
echo "screens check: first screen, consent question, loading screen and title drawn"
