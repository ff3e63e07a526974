#!/usr/bin/env bash
# Builds every libFuzzer target with clang in build-fuzz/ and runs each one
# for RUNS executions (default 1,000,000) from a scratch copy of its corpus,
# in parallel. Findings (crash-*, leak-*, timeout-*) land in
# build-fuzz/findings/<target>/; the last lines of each log are printed.
# Usage: tools/fuzz/run_all.sh [RUNS]
set -uo pipefail
cd "$(dirname "$0")/../.."
RUNS="${1:-1000000}"
TARGETS=(profile_reader preferences content_asset string_table command_line png_page art_name)

CC=clang CXX=clang++ cmake -S . -B build-fuzz -DCMAKE_BUILD_TYPE=RelWithDebInfo -DOSSWARD_BUILD_FUZZ=ON \
  -DOSSWARD_BUILD_TESTS=OFF -DOSSWARD_BUILD_BENCH=OFF >/dev/null || exit 1
cmake --build build-fuzz -j "${JOBS:-$(nproc)}" --target "${TARGETS[@]/%/_fuzz}" >/dev/null || exit 1

corpus_of() {
  case "$1" in
    profile_reader) echo tests/progress/data/profile/corpus ;;
    *) echo "tests/fuzz/corpus/$1" ;;
  esac
}

pids=()
for t in "${TARGETS[@]}"; do
  work="build-fuzz/work/$t"
  out="build-fuzz/findings/$t"
  rm -rf "$work" && mkdir -p "$work" "$out"
  cp "$(corpus_of "$t")"/* "$work"/
  (cd "$out" && "$OLDPWD/build-fuzz/tests/fuzz/${t}_fuzz" -runs="$RUNS" -rss_limit_mb=2048 -timeout=10 \
      -print_final_stats=1 "$OLDPWD/$work" >"$OLDPWD/build-fuzz/$t.log" 2>&1) &
  pids+=($!)
done
status=0
for i in "${!pids[@]}"; do
  wait "${pids[$i]}" || status=1
  t="${TARGETS[$i]}"
  echo "== $t: $(grep -E '^Done [0-9]+ runs' "build-fuzz/$t.log" || echo 'did not finish')"
  grep -E 'stat::number_of_executed_units|ERROR|SUMMARY' "build-fuzz/$t.log" | head -5
done
exit "$status"
