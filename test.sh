#!/usr/bin/env bash
# Builds and runs every test twice: RelWithDebInfo in build-test/, then with
# AddressSanitizer and UndefinedBehaviorSanitizer in build-asan/. Also runs
# the content checker over content/ when it is built, and the format and
# tidy checks when clang-format and clang-tidy are installed. Exits non-zero
# on any failure.
set -uo pipefail
cd "$(dirname "$0")"

# shellcheck source=.ci/packages.sh
. .ci/packages.sh

JOBS="${JOBS:-$(nproc)}"  # a shared machine can ask for fewer
FAILED=0
SUMMARIES=()

# build_and_test DIR [cmake options...]
build_and_test() {
  local dir="$1"
  shift
  echo "=== $dir: configure and build"
  if ! cmake -S . -B "$dir" -DCMAKE_BUILD_TYPE=RelWithDebInfo "$@"; then
    SUMMARIES+=("$dir: configure failed")
    FAILED=1
    return
  fi
  if ! cmake --build "$dir" -j "$JOBS"; then
    SUMMARIES+=("$dir: build failed")
    FAILED=1
    return
  fi
  echo "=== $dir: tests"
  local log="$dir/ctest-output.log"
  ctest --test-dir "$dir" -j "$JOBS" --output-on-failure 2>&1 | tee "$log"
  local rc=${PIPESTATUS[0]}
  local summary
  summary="$(grep -E '^[0-9]+% tests passed' "$log" | tail -1)"
  SUMMARIES+=("$dir: ${summary:-no test summary}")
  [ "$rc" -eq 0 ] || FAILED=1
}

ensure_packages || exit 1

build_and_test build-test
CHECKER=build-test/tools/content_check/content_check
if [ -x "$CHECKER" ]; then
  echo "=== content check"
  if "$CHECKER" content/; then
    SUMMARIES+=("content check: passed")
  else
    SUMMARIES+=("content check: FAILED")
    FAILED=1
  fi
fi

echo "=== format check"
if tools/style/check_format.sh; then
  SUMMARIES+=("format check: passed")
else
  SUMMARIES+=("format check: FAILED")
  FAILED=1
fi
echo "=== tidy check"
if [ -f build-test/compile_commands.json ] && tools/style/check_tidy.sh build-test; then
  SUMMARIES+=("tidy check: passed")
else
  SUMMARIES+=("tidy check: FAILED")
  FAILED=1
fi

export ASAN_OPTIONS="${ASAN_OPTIONS:-abort_on_error=0:detect_leaks=1:strict_string_checks=1}"
export LSAN_OPTIONS="${LSAN_OPTIONS:-suppressions=$PWD/.ci/lsan.supp:print_suppressions=0}"
export UBSAN_OPTIONS="${UBSAN_OPTIONS:-print_stacktrace=1:halt_on_error=1}"
build_and_test build-asan -DOSSWARD_SANITIZE=ON -DOSSWARD_BUILD_BENCH=OFF

echo
echo "=== summary"
for s in "${SUMMARIES[@]}"; do echo "$s"; done
if [ "$FAILED" -ne 0 ]; then
  echo "FAILED"
  exit 1
fi
echo "All passed"
