#!/usr/bin/env bash
# Builds the fuzz targets (clang, fuzz preset) and runs each on its seed corpus for NR_FUZZ_SECONDS
# (default 8). Fails on the first crash, leak or sanitizer report; the reproducer is left in
# build/fuzz/findings/. New inputs the fuzzer finds go to build/fuzz/corpus/<target>/, never into the tree.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${NR_FUZZ_SECONDS:-8}"
jobs="${NR_JOBS:-$(nproc)}"
cmake --preset fuzz -G Ninja -DNR_WERROR="${NR_WERROR:-OFF}" >/dev/null
cmake --build --preset fuzz -j "$jobs"
out=build/fuzz
mkdir -p "$out/findings"
for seeds in fuzz/corpus/*/; do
  name=$(basename "$seeds")
  work="$out/corpus/$name"
  mkdir -p "$work"
  echo "fuzz_$name: ${seconds}s"
  "$out/fuzz/fuzz_$name" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 -print_final_stats=0 \
    -artifact_prefix="$out/findings/$name-" "$work" "$seeds" 2>"$out/fuzz_$name.log" \
    || { tail -n 60 "$out/fuzz_$name.log"; echo "fuzz_$name failed: see $out/fuzz_$name.log" >&2; exit 1; }
  grep -E '^(Done|#[0-9]+ +DONE)' "$out/fuzz_$name.log" | tail -n 1 || true
done
