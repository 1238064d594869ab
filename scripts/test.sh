#!/usr/bin/env bash
# Sets up what is missing, builds one preset (default: posix) and runs every test of it.
set -euo pipefail
cd "$(dirname "$0")/.."
preset=${1:-posix}

scripts/setup.sh
cmake --preset "$preset" >/dev/null
cmake --build --preset "$preset" -j "$(nproc)"
ctest --preset "$preset" -j "$(nproc)"
