#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds everything with warnings as
# errors and runs every test: once as released (build-test, CMake preset dev), once with
# AddressSanitizer, leak checks included, and UndefinedBehaviorSanitizer (build-asan,
# preset asan). Every test must run: a skipped one fails the run as a failing one does.
# The Release build (build-test-release, preset release: what players and tools/play.sh
# build) is only built, tests and benchmarks included: GCC warns there about things the
# other optimisation levels do not show. clang++ builds everything too (build-clang,
# preset clang) and runs the unit tests; clang-tidy and cppcheck read build-test's compile
# database (tools/static_checks.sh).
# After build-test is built, the other steps run side by side, each into its own log
# (build-logs/); every step says how long it took.
# ZENSORA_JOBS sets the build and test jobs of each step (default: the processors).
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh test
export SDL_AUDIODRIVER=dummy
jobs="${ZENSORA_JOBS:-$(nproc)}"
logs="$PWD/build-logs"
mkdir -p "$logs"

# Every C++ file as the repository's .clang-format writes it.
check_format() {
  local files
  mapfile -d '' files < <(git ls-files -z -- '*.cpp' '*.h')
  clang-format --dry-run -Werror "${files[@]}" || {
    echo "FAILED: clang-format would change the files above (run clang-format -i on them)" >&2
    return 1
  }
  echo "ok: ${#files[@]} files formatted"
}

# build PRESET [JOBS]: configures and builds with a preset of CMakePresets.json.
build() {
  cmake --preset "$1" >/dev/null
  cmake --build --preset "$1" -j"${2:-$jobs}"
}

# run_tests PRESET: fails when a test fails or did not run (skipped, or not built).
run_tests() {
  local log="$logs/ctest-$1.log"
  ctest --preset "$1" -j"$jobs" 2>&1 | tee "$log"
  if grep -q "The following tests did not run" "$log"; then
    echo "FAILED: tests of preset $1 did not run (see the list above); here every test must run" >&2
    return 1
  fi
}

# step NAME COMMAND...: runs the command into build-logs/NAME.log and says how long it took;
# on failure it shows the log's end.
step() {
  local name="$1" start="$SECONDS"
  shift
  if "$@" >"$logs/$name.log" 2>&1; then
    echo "ok: $name ($((SECONDS - start)) s)"
    return 0
  fi
  echo "FAILED: $name after $((SECONDS - start)) s; the end of build-logs/$name.log:" >&2
  tail -n 80 "$logs/$name.log" >&2
  return 1
}

# The three builds side by side take half the jobs each: the processors stay busy while
# the X tests wait, and memory holds (make's -l would also count other programs' load).
side_jobs=$(((jobs + 1) / 2))
build_and_test() { build "$1" "$side_jobs" && run_tests "$1"; }

started="$SECONDS"
step format check_format
step build-dev build dev
step test-dev run_tests dev &
step asan build_and_test asan &
step release build release "$side_jobs" &
step clang build_and_test clang &
step static-checks tools/static_checks.sh build-test "$jobs" &
failed=0
for pid in $(jobs -p); do wait "$pid" || failed=1; done
echo "all steps: $((SECONDS - started)) s"
if [ "$failed" -ne 0 ]; then
  echo "FAILED: see the steps above" >&2
  exit 1
fi
# The closing line of the unit and end-to-end tests.
grep -h "tests passed" "$logs"/ctest-*.log
