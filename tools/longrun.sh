#!/usr/bin/env bash
# The long run: the pilot plays every level of the level scene in one go, then ten endless repeats,
# headless, going on past any level it loses or cannot clear in time, so the whole path is played
# whatever the content. Fails on a sanitizer's report (the asan preset's build aborts on the first one),
# on a run that ends without its report, and when its frame time is above the gameplay stress
# benchmark's. Levels not cleared are listed but do not fail it (the balance test judges those) unless
# NR_LONGRUN_STRICT=1.
#   tools/longrun.sh [BUILD_DIR]    (default build/debug; NR_LONGRUN_REPEATS=10, NR_LONGRUN_SEED=11,
#                                    NR_LONGRUN_GAME_SECONDS=300: the game time shared out among the levels)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build/debug}"
exe="$build/app/novaraider"
stress="$build/bench/gameplay/GameplayStress"
scene="$build/assets/scenes/GameScene.json"
repeats="${NR_LONGRUN_REPEATS:-10}"
seed="${NR_LONGRUN_SEED:-11}"
budget="${NR_LONGRUN_GAME_SECONDS:-300}"
for f in "$exe" "$stress" "$scene"; do
  [ -e "$f" ] || { echo "longrun: $f is missing" >&2; exit 2; }
done
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The number of levels and the first wave of a repeat, as the scene holds them.
read -r count from < <(python3 - "$scene" <<'PY'
import json, sys
scene = json.load(open(sys.argv[1]))
found = []
def walk(o):
    if isinstance(o, dict):
        for c in o.get("components", []):
            f = c.get("fields", {})
            if c.get("type") in ("ZARWaves", "ZAR.Types.ZARWaves"):
                found.append(("waves", len(f.get("waves", []))))
            if c.get("type") in ("ZARGameController", "ZAR.ZARGameController"):
                found.append(("from", f.get("endlessMode", {}).get("repeatFromWave", 2)))
        for c in o.get("children", []):
            walk(c)
    elif isinstance(o, list):
        for x in o:
            walk(x)
walk(scene.get("objects", scene))
d = dict(found)
print(d.get("waves", 0), d.get("from", 2))
PY
)
[ "$count" -gt 0 ] || { echo "longrun: no levels in $scene" >&2; exit 2; }
per_repeat=$((count - from))
[ "$per_repeat" -gt 0 ] || { echo "longrun: a repeat starts at wave $((from + 1)) of $count: nothing to repeat" >&2; exit 2; }
levels=$((count + repeats * per_repeat))
# Headless runs as fast as it can, so game time is what costs: the budget is shared out evenly, within
# 2 to 60 s a level. A level the pilot cannot clear in its share times out and the next one starts.
limit="$(awk -v b="$budget" -v n="$levels" 'BEGIN { l = b / n; if (l < 2) l = 2; if (l > 60) l = 60; printf "%.1f", l }')"

sanitizer_report() { grep -E -m 5 'ERROR: (Address|Leak)Sanitizer|runtime error:|SUMMARY: [A-Za-z]*Sanitizer' "$1"; }

# The figure to stay under: the stress benchmark run here, from the same build, on the same machine
# and at the same time, rather than its committed figure (bench/results, a release build on another
# load): a sanitizer or debug build is several times slower, so only a figure of the same build is fair.
# Its 300 enemies and 3,000 shots are more than any level puts on screen.
started=$SECONDS
set +e
"$stress" 120 60 > "$work/stress.out" 2> "$work/stress.err"
code=$?
set -e
if report="$(sanitizer_report "$work/stress.err")"; then
  echo "FAIL: a sanitizer reported in the stress benchmark:" >&2; echo "$report" >&2; exit 1
fi
[ "$code" -eq 0 ] || { echo "FAIL: the stress benchmark exited with $code" >&2; tail -n 20 "$work/stress.err" >&2; exit 1; }
read -r base_mean base_p99 < <(sed -n 's/.*frame time ms: mean \([0-9.]*\).* p99 \([0-9.]*\).*/\1 \2/p' "$work/stress.out" | head -n 1)
[ -n "${base_mean:-}" ] || { echo "longrun: no frame time in the stress benchmark's output" >&2; cat "$work/stress.out" >&2; exit 2; }

echo "longrun: levels 1 to $count, then $repeats repeats of waves $((from + 1)) to $count (seed $seed, $limit s a level)"
set +e
"$exe" --headless --autopilot --scene GameScene --level 1 --seed "$seed" --endless "$repeats" --carry-on \
  --max-seconds "$limit" --data-dir "$work/data" > "$work/run.out" 2> "$work/run.err"
code=$?
set -e
cat "$work/run.out"
failures=0
if report="$(sanitizer_report "$work/run.err")"; then
  echo "FAIL: a sanitizer reported in the long run:" >&2; echo "$report" >&2; exit 1
fi
# 0: every level cleared; 1: some not; anything else is a crash or an abort.
if [ "$code" -gt 1 ]; then
  echo "FAIL: the long run exited with $code" >&2; tail -n 20 "$work/run.err" >&2; exit 1
fi
level_lines="$(grep -c '^level=' "$work/run.out" || true)"
repeat_lines="$(grep -c '^repeat=' "$work/run.out" || true)"
if [ "$level_lines" -ne "$count" ] || [ "$repeat_lines" -ne "$repeats" ]; then
  echo "FAIL: the run reported $level_lines levels and $repeat_lines repeats, not $count and $repeats" >&2
  failures=$((failures + 1))
fi
grep -q 'the run turns it on' "$work/run.err" &&
  echo "longrun: NOTE (content): the scene leaves endless mode off (repeatAfterEnd false); the run turned it on"
not_cleared="$(grep -E '^(level|repeat)=' "$work/run.out" | grep -v ' result=cleared ' | awk '{ print $1 " " $2 }' | paste -sd ',' - | sed 's/,/, /g')"
if [ -n "$not_cleared" ]; then
  echo "longrun: NOTE (content or time limit): not cleared, the run went on past them: $not_cleared"
  [ "${NR_LONGRUN_STRICT:-0}" = 1 ] && failures=$((failures + 1))
fi

# The mean and the 99th percentile are compared; not the maximum, which holds the scene loads (the first
# and one after each level not cleared), that the benchmark leaves out with its warm-up.
frames="$(sed -n 's/^autopilot: frame time ms: //p' "$work/run.err" | tail -n 1)"
[ -n "$frames" ] || { echo "FAIL: the long run printed no frame time" >&2; exit 1; }
mean="$(sed -n 's/.*mean=\([0-9.]*\).*/\1/p' <<< "$frames")"
p99="$(sed -n 's/.*p99=\([0-9.]*\).*/\1/p' <<< "$frames")"
echo "longrun: frame time ms: $frames; stress benchmark: mean=$base_mean p99=$base_p99"
if ! awk -v m="$mean" -v p="$p99" -v bm="$base_mean" -v bp="$base_p99" 'BEGIN { exit !(m <= bm && p <= bp) }'; then
  echo "FAIL: the long run's frame time (mean $mean, p99 $p99 ms) is above the stress benchmark's (mean $base_mean, p99 $base_p99 ms)" >&2
  failures=$((failures + 1))
fi
echo "longrun: $((SECONDS - started)) s; $failures failures" >&2
[ "$failures" -eq 0 ]
