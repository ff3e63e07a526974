#!/usr/bin/env bash
# Runs clang-tidy (checks in .clang-tidy) over the game's and the tools'
# sources, with the compile commands of a configured build folder.
# Usage: tools/style/check_tidy.sh BUILD_DIR
set -uo pipefail
cd "$(dirname "$0")/../.."
build="${1:-build-test}"
runner="$(command -v run-clang-tidy || command -v run-clang-tidy-14 || true)"
if [ -z "$runner" ] || ! command -v clang-tidy >/dev/null; then
  echo "clang-tidy not installed: tidy check skipped"
  exit 0
fi
if [ ! -f "$build/compile_commands.json" ]; then
  echo "no $build/compile_commands.json: configure $build first"
  exit 1
fi
log="$build/tidy-output.log"
# g++ takes warning flags clang does not know; they say nothing to clang-tidy.
"$runner" -p "$build" -j "${JOBS:-$(nproc)}" -quiet -extra-arg=-Wno-unknown-warning-option \
  "$PWD/(src|tools)/" >"$log" 2>&1
rc=$?
if grep -qE '(warning|error): .*\[[a-z]+-' "$log"; then
  sed 's/\x1b\[[0-9;]*m//g' "$log" | grep -E -A3 '(warning|error): .*\[[a-z]+-'
  echo "tidy: findings above (full output in $log)"
  exit 1
fi
if [ "$rc" -ne 0 ]; then
  tail -20 "$log"
  echo "tidy: clang-tidy failed (full output in $log)"
  exit 1
fi
echo "tidy: no findings"
