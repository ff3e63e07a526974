#!/usr/bin/env bash
# Runs one test program of the sanitizer build, and runs it once more only
# when LeakSanitizer's own tracer crashed at exit.
#
# At exit LeakSanitizer stops the process with a tracer thread of its own and
# scans memory from there. On a loaded machine that tracer has died of a
# SIGSEGV inside the sanitizer after every test in the process had passed
# ("Tracer caught signal 11", then "LeakSanitizer has encountered a fatal
# error"). That says nothing about the code under test, and the leak check did
# not happen, so the run is repeated, leak check and all. A test failure, a
# leak report or any other error stands as it is.
set -u
log=$(mktemp "${TMPDIR:-/tmp}/leak-tracer.XXXXXX") || exec "$@"
trap 'rm -f "$log"' EXIT
"$@" 2>&1 | tee "$log"
rc=${PIPESTATUS[0]}
if [ "$rc" -ne 0 ] &&
  grep -q "LeakSanitizer has encountered a fatal error" "$log" &&
  grep -q "Tracer caught signal" "$log" &&
  ! grep -q "detected memory leaks" "$log" &&
  ! grep -q "^\[  FAILED  \]" "$log"; then
  echo "leak_tracer_retry: LeakSanitizer's tracer crashed after the run; running it once more" >&2
  "$@"
  exit $?
fi
exit "$rc"
