#!/usr/bin/env bash
# Builds the game (Release, build/) and starts it. Arguments after "--" go to
# the game, e.g. ./run.sh -- --fullscreen
set -euo pipefail
cd "$(dirname "$0")"

# shellcheck source=.ci/packages.sh
. .ci/packages.sh

if [ "${1:-}" = "--" ]; then shift; fi

ensure_packages || exit 1
JOBS="${JOBS:-$(nproc)}"  # a shared machine can ask for fewer
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release -DOSSWARD_BUILD_TESTS=OFF -DOSSWARD_BUILD_BENCH=OFF
cmake --build build --target ossward -j "$JOBS"
exec ./build/ossward "$@"
