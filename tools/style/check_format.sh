#!/usr/bin/env bash
# Names every tracked C++ file that clang-format would change. Exit 1 if any.
# Usage: tools/style/check_format.sh [--fix]
set -uo pipefail
cd "$(dirname "$0")/../.."
if ! command -v clang-format >/dev/null; then
  echo "clang-format not installed: format check skipped"
  exit 0
fi
mapfile -t files < <(git ls-files '*.cpp' '*.h' 2>/dev/null)
if [ "${1:-}" = "--fix" ]; then
  printf '%s\0' "${files[@]}" | xargs -0 -P "$(nproc)" -n 20 clang-format -i
  exit 0
fi
off=()
for f in "${files[@]}"; do
  clang-format --dry-run -Werror "$f" >/dev/null 2>&1 || off+=("$f")
done
if [ ${#off[@]} -ne 0 ]; then
  echo "Not formatted (run tools/style/check_format.sh --fix):"
  printf '  %s\n' "${off[@]}"
  exit 1
fi
echo "format: ${#files[@]} files clean"
