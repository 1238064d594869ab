#!/usr/bin/env bash
# Checks that every C++ file of the project is as the project's .clang-format lays it out.
# Prints each file that is not and fails when there is one; with --fix, formats them instead.
#   scripts/check-format.sh [--fix]
set -euo pipefail
cd "$(dirname "$0")/.."
mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
if [ "${1:-}" = "--fix" ]; then
    clang-format -i "${files[@]}"
    exit 0
fi
faults=0
for file in "${files[@]}"; do
    if ! clang-format --dry-run -Werror "$file" >/dev/null 2>&1; then
        echo "not formatted: $file (scripts/check-format.sh --fix formats it)"
        faults=$((faults + 1))
    fi
done
echo "format: ${#files[@]} files, $faults not formatted"
[ "$faults" -eq 0 ]
