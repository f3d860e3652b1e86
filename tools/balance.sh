#!/usr/bin/env bash
# The balance test: the pilot plays every level of the level scene with two seeds, and the idle pilot
# (which never moves the ship) plays every level from 4 on. Fails when the pilot does not clear a level
# within 1.5 times its expected time (tools/balance/expected.txt) or when the idle pilot clears one,
# except for the checks listed in tools/balance/known.txt. Prints the levels' table in markdown, as
# docs/levels.md shows it.
#   tools/balance.sh [BUILD_DIR]    (default build/debug; NR_BALANCE_SEEDS="11 29", NR_BALANCE_JOBS=3,
#                                    NR_BALANCE_STRICT=1 to fail on the known checks too)
set -euo pipefail
here="$(cd "$(dirname "$0")" && pwd)"
build="${1:-$here/../build/debug}"
exe="$build/app/novaraider"
scene="$build/assets/scenes/GameScene.json"
expected="$here/balance/expected.txt"
known="$here/balance/known.txt"
seeds="${NR_BALANCE_SEEDS:-11 29}"
jobs="${NR_BALANCE_JOBS:-3}"
for f in "$exe" "$scene" "$expected" "$known"; do
  [ -e "$f" ] || { echo "balance: $f is missing" >&2; exit 2; }
done

work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT

# The levels as the scene holds them: count, enemies and boss flag of each (one line a level).
python3 - "$scene" > "$work/levels" <<'PY'
import json, sys
scene = json.load(open(sys.argv[1]))
objs = {}
def walk(o, path):
    if isinstance(o, dict):
        p = (path + "/" if path else "") + o.get("name", "")
        objs[p] = o
        for c in o.get("children", []):
            walk(c, p)
    elif isinstance(o, list):
        for x in o:
            walk(x, path)
walk(scene.get("objects", scene), "")
def comp(o, kind):
    for c in o.get("components", []):
        if c.get("type") in (kind, "ZAR.Types." + kind):
            return c.get("fields", {})
    return None
waves = next((comp(o, "ZARWaves") for o in objs.values() if comp(o, "ZARWaves") is not None), None)
if not waves:
    sys.exit("balance: the scene has no ZARWaves")
for n, ref in enumerate(waves.get("waves", []), 1):
    w = comp(objs.get(ref.get("ref", ""), {}), "WaveGameObject") or {}
    kinds = {}
    for s in w.get("spawns", []):
        name = s.get("spawnObject", "?").removeprefix("Enemy") or "?"
        kinds[name] = kinds.get(name, 0) + s.get("count", 1)
    enemies = ", ".join(f"{k} x{v}" for k, v in kinds.items()) or "-"
    print(f"{n}\t{'yes' if w.get('isBossLevel') else 'no'}\t{enemies}")
PY
count="$(wc -l < "$work/levels")"
[ "$count" -gt 0 ] || { echo "balance: no levels in $scene" >&2; exit 2; }

expect() { awk -v l="$1" '$1 == l { print $2 }' "$expected"; }
# The runs, three at a time: "<kind> <level> <seed> <seconds allowed>".
: > "$work/jobs"
for level in $(seq 1 "$count"); do
  e="$(expect "$level")"
  [ -n "$e" ] || { echo "balance: level $level has no expected time in $expected" >&2; exit 2; }
  limit="$(awk -v e="$e" 'BEGIN { printf "%.2f", e * 1.5 }')"
  for seed in $seeds; do
    echo "pilot $level $seed $limit" >> "$work/jobs"
    [ "$level" -ge 4 ] && echo "idle $level $seed $limit" >> "$work/jobs"
  done
done
export exe work
play() {
  local kind=$1 level=$2 seed=$3 limit=$4 flags=()
  [ "$kind" = idle ] && flags=(--idle-pilot)
  "$exe" --headless --autopilot "${flags[@]}" --scene GameScene --level "$level" --seed "$seed" \
    --max-seconds "$limit" --data-dir "$work/data-$kind-$level-$seed" 2>"$work/err-$kind-$level-$seed" |
    grep '^level=' > "$work/out-$kind-$level-$seed" || true
}
export -f play
started=$SECONDS
xargs -P "$jobs" -L 1 bash -c 'play "$@"' _ < "$work/jobs"

field() { sed -n "s/.*\b$2=\([^ ]*\).*/\1/p" "$1" | head -n 1; }
failures=0 knowns=0
strict="${NR_BALANCE_STRICT:-0}"
isknown() { [ "$strict" != 1 ] && awk -v c="$1" -v l="$2" '!/^#/ && $1 == c && $2 == l { f = 1 } END { exit !f }' "$known"; }
declare -A failed
while read -r kind level seed limit; do
  out="$work/out-$kind-$level-$seed"
  result="$(field "$out" result)"; time="$(field "$out" time)"
  [ -n "$result" ] || result="no-report"
  if [ "$kind" = pilot ]; then
    ok=1
    [ "$result" = cleared ] && awk -v t="$time" -v m="$limit" 'BEGIN { exit !(t <= m) }' || ok=0
    [ $ok = 1 ] || { failed["pilot $level"]=1; msg="level $level seed $seed: the pilot did not clear it within ${limit} s ($result after ${time:-?} s)"; }
  else
    ok=1
    [ "$result" = cleared ] && ok=0
    [ $ok = 1 ] || { failed["idle $level"]=1; msg="level $level seed $seed: the idle pilot cleared it (${time} s)"; }
  fi
  if [ $ok = 0 ]; then
    if isknown "$kind" "$level"; then knowns=$((knowns + 1)); echo "KNOWN (content): $msg" >&2
    else failures=$((failures + 1)); echo "FAIL: $msg" >&2; fi
  fi
done < "$work/jobs"
# A known failure that no longer happens: its line goes.
[ "$strict" = 1 ] || while read -r kind level _; do
  case "$kind" in ''|\#*) continue ;; esac
  if [ -z "${failed["$kind $level"]:-}" ]; then
    failures=$((failures + 1)); echo "FAIL: \"$kind $level\" is listed in $known but passes now: take the line out" >&2
  fi
done < "$known"

# The table.
set -- $seeds
echo "| Level | Enemies | Boss | Expected (s) | Pilot, seed $1: time (s) / damage / score / items | Pilot, seed $2: time (s) / damage / score / items | Idle pilot |"
echo "|---|---|---|---|---|---|---|"
while IFS=$'\t' read -r level boss enemies; do
  row="| $level | $enemies | $boss | $(expect "$level")"
  for seed in $seeds; do
    out="$work/out-pilot-$level-$seed"
    r="$(field "$out" result)"
    if [ "$r" = cleared ]; then row="$row | $(field "$out" time) / $(field "$out" damage) / $(field "$out" score) / $(field "$out" items)"
    else row="$row | ${r:-no report} after $(field "$out" time) s"; fi
  done
  if [ "$level" -ge 4 ]; then
    idle=""
    for seed in $seeds; do
      r="$(field "$work/out-idle-$level-$seed" result)"
      idle="${idle:+$idle, }${r:-no report}"
    done
  else
    idle="not played"
  fi
  echo "$row | $idle |"
done < "$work/levels"
echo
echo "balance: $count levels, seeds $seeds, $((SECONDS - started)) s; $failures failures, $knowns known" >&2
[ "$failures" -eq 0 ]
