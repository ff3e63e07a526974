#!/usr/bin/env bash
# The sanitizer build's launcher repeats a run only when LeakSanitizer's
# tracer crashed; every other failure keeps its exit code, with no second run.
set -u
launcher="$1"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0

# fake PROGRAM: prints TEXT and exits with CODE on its first run, exits 0 after.
fake() {
  cat >"$work/prog" <<PROG
#!/usr/bin/env bash
n=\$(cat "$work/runs" 2>/dev/null || echo 0); echo \$((n + 1)) >"$work/runs"
if [ "\$n" -eq 0 ]; then printf '%b' "$1"; exit $2; fi
exit 0
PROG
  chmod +x "$work/prog"
  rm -f "$work/runs"
}

check() {  # NAME TEXT CODE WANT_RC WANT_RUNS
  fake "$2" "$3"
  "$launcher" "$work/prog" >/dev/null 2>&1
  local rc=$? runs
  runs=$(cat "$work/runs")
  if [ "$rc" -ne "$4" ] || [ "$runs" -ne "$5" ]; then
    echo "FAIL $1: exit $rc after $runs run(s), wanted exit $4 after $5"
    failures=$((failures + 1))
  else
    echo "ok   $1"
  fi
}

tracer='[  PASSED  ] 1 test.\nTracer caught signal 11: addr=0x1418\n==1==LeakSanitizer has encountered a fatal error.\n'
check "a tracer crash is run again" "$tracer" 1 0 2
check "a clean run is run once" '[  PASSED  ] 1 test.\n' 0 0 1
check "a leak report stands" '==1==ERROR: LeakSanitizer: detected memory leaks\n' 23 23 1
check "a failed test stands" '[  FAILED  ] A.B\n' 1 1 1
check "a failed test with a tracer crash stands" "[  FAILED  ] A.B\n$tracer" 1 1 1
check "another fatal error stands" '==1==LeakSanitizer has encountered a fatal error.\n' 1 1 1
check "a crash of the program stands" 'Segmentation fault\n' 139 139 1
exit "$failures"
