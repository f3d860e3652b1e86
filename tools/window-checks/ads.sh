#!/usr/bin/env bash
# A house-ad interstitial over the demo scene: the game asks for one at start (--show-interstitial), shows it
# once loaded; the log must say it was shown and the screenshot must not be blank.
# Arguments: build folder, scratch folder, xvfb-run prefix.
set -euo pipefail
build="$1" work="$2" xvfb="$3"
shot="$work/ads-interstitial.png"
log="$work/ads.log"
rm -f "$shot" "$log"
eval "$xvfb" "$build/app/novaraider" --scene DemoScene --frames 120 --show-interstitial --screenshot "$shot" \
  --data-dir "$work/data-ads" --log "$log"
test -s "$shot" || { echo "ads: no screenshot at $shot" >&2; tail -n 20 "$log" >&2; exit 1; }
grep -q "AdMobController::ShowInterstitial  interstitial.IsLoaded()=True" "$log" \
  || { echo "ads: the interstitial was not shown" >&2; grep AdMobController "$log" | tail -n 20 >&2; exit 1; }
python3 tools/window-checks/pngcheck.py blank "$shot"
echo "ads: interstitial shown"
