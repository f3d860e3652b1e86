#!/usr/bin/env bash
# The consent dialog over the demo scene, its wording from the web service: the service starts from the
# build on a free loopback port, the game opens the demo scene with --service, a replay presses the
# "ask consent" button (key 3) and the game writes a screenshot once the dialog is up. Checks that the
# wording came from the service, that the dialog was shown and that the picture is not blank.
# Arguments (from tools/window-check.sh): build folder, scratch folder, xvfb-run prefix.
set -euo pipefail
build="$1" scratch="$2" xvfb="$3"
work="$scratch/consent"
mkdir -p "$work"
shot="${NR_CONSENT_SHOT:-$work/consent.png}"
cmake --build "$build" -j "${NR_JOBS:-$(nproc)}" --target novaraider novaraider-service >/dev/null

source "$(dirname "$0")/../service.bash"
trap stop_service EXIT
start_service "$build/server/novaraider-service" "$work" --database "$work/signups.sqlite" ||
  { echo "consent check: the web service did not start" >&2; cat "$work/service.log" >&2; exit 1; }
url="$service_url"

printf 'nrinput 1\nseed 7\n30 key Digit3 down\n32 key Digit3 up\n' >"$work/ask.nrinput"
eval "$xvfb" "$build/app/novaraider" --scene DemoScene --frames 200 --replay "$work/ask.nrinput" \
  --service "$url" --screenshot "$shot" --data-dir "$work/data" --log "$work/game.log" \
  || { tail -n 20 "$work/game.log" >&2; exit 1; }
test -s "$shot" || { echo "consent check: no screenshot at $shot" >&2; tail -n 20 "$work/game.log" >&2; exit 1; }

grep -q '/gdpr/cst.xml' "$work/service.log" || { echo "consent check: the game never asked the service" >&2; exit 1; }
served="$(sed -n 's:.*<titleText>\(.*\)</titleText>.*:\1:p' "$build/server/data/gdpr/cst.xml" | head -n 1)"
grep -qF "titleText=$served" "$work/game.log" \
  || { echo "consent check: the dialog did not take the service's wording ($served)" >&2; grep GDPR "$work/game.log" >&2; exit 1; }
grep -q '^.*GDPRDialogController::ShowDialog' "$work/game.log" \
  || { echo "consent check: the dialog was not shown" >&2; grep GDPR "$work/game.log" >&2; exit 1; }
python3 tools/window-checks/pngcheck.py blank "$shot"
echo "consent check: the dialog with the service's wording \"$served\" over the demo scene"
