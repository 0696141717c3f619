#!/usr/bin/env bash
# clang-tidy (.clang-tidy) and cppcheck over every C++ file of a build's compile database.
# Usage: tools/static_checks.sh BUILD_DIR [JOBS]
# Fails on any finding. A finding that is wrong is suppressed where it stands, with
# NOLINTNEXTLINE(check) or cppcheck-suppress and the reason beside it.
set -euo pipefail
cd "$(dirname "$0")/.."
build="$1"
jobs="${2:-$(nproc)}"
database="$build/compile_commands.json"
[ -f "$database" ] || {
  echo "FAILED: $database is missing (configure with CMAKE_EXPORT_COMPILE_COMMANDS=ON)" >&2
  exit 1
}

# clang-tidy prints a "N warnings generated." line for every system header it read past;
# only the findings and the files they are in are kept.
tidy_log="$build/clang-tidy.log"
if ! run-clang-tidy -quiet -p "$build" -j "$jobs" '\.cpp$' >"$tidy_log" 2>&1; then
  sed 's/\x1b\[[0-9;]*m//g' "$tidy_log" | grep -E -A3 '(warning|error):' >&2 || cat "$tidy_log" >&2
  echo "FAILED: clang-tidy found the above (the full output is in $tidy_log)" >&2
  exit 1
fi
echo "ok: clang-tidy finds nothing in $(grep -c '^clang-tidy' "$tidy_log") files"

# The checks that find faults; style advice is left to the review.
cppcheck --project="$database" --enable=warning,performance,portability \
  --library=googletest --inline-suppr --error-exitcode=1 --quiet -j "$jobs" \
  '--suppress=*:/usr/*' '--file-filter=*.cpp' || {
  echo "FAILED: cppcheck found the above" >&2
  exit 1
}
echo "ok: cppcheck finds nothing"
