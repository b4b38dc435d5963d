#!/bin/sh
# Checks that every C and C++ source of ours is formatted as .clang-format says, or formats them.
# The fixtures and the shipped example and resource files are outputs and inputs of the program
# and are left as they are.
# Usage: CheckFormat.sh <source tree> [--fix]
set -eu
tree=$1
mode=${2:-}
cd "$tree"
command -v clang-format >/dev/null 2>&1 || { echo "format check: clang-format is not installed" >&2; exit 1; }
list=$(mktemp "${TMPDIR:-/tmp}/pw-format.XXXXXX")
trap 'rm -f "$list"' EXIT
find src tests bench -path tests/fixtures -prune -o -type f \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -print \
    | sort > "$list"
if [ "$mode" = "--fix" ]; then
    xargs -P "$(nproc)" -n 40 clang-format -i < "$list"
    exit 0
fi
if ! xargs -P "$(nproc)" -n 40 clang-format --dry-run --Werror < "$list" 2>&1 | grep -E '^[^ ].*: (error|warning):' | cut -d: -f1 | sort -u > "$list.out"; then
    :
fi
if [ -s "$list.out" ]; then
    echo "format check: these files are not formatted as .clang-format says (./build.sh format fixes them):" >&2
    cat "$list.out" >&2
    rm -f "$list.out"
    exit 1
fi
rm -f "$list.out"
echo "format check: $(wc -l < "$list") files formatted"
