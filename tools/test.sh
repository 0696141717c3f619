#!/usr/bin/env bash
# Installs what is missing, checks the formatting, builds everything with warnings as
# errors and runs every test: once as released (build-test), once with AddressSanitizer,
# leak checks included, and UndefinedBehaviorSanitizer (build-asan). Every test must run:
# a skipped one fails the run as a failing one does. The Release build (build-test-release,
# what players and tools/play.sh build) is only built, tests and benchmarks included: GCC
# warns there about things the other optimisation levels do not show.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh test
export SDL_AUDIODRIVER=dummy
jobs="$(nproc)"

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

# build DIR CMAKE_OPTION...
build() {
  local dir="$1"
  shift
  cmake -S . -B "$dir" -DZENSORA_WERROR=ON "$@" >/dev/null
  cmake --build "$dir" -j"$jobs"
}

# run_tests DIR: fails when a test fails or did not run (skipped, or not built).
run_tests() {
  local log="$1/ctest.log"
  ctest --test-dir "$1" --output-on-failure -j"$jobs" 2>&1 | tee "$log"
  if grep -q "The following tests did not run" "$log"; then
    echo "FAILED: tests in $1 did not run (see the list above); here every test must run" >&2
    return 1
  fi
}

check_format
build build-test -DCMAKE_BUILD_TYPE=RelWithDebInfo
run_tests build-test
build build-asan -DCMAKE_BUILD_TYPE=Debug -DZENSORA_SANITIZE=ON -DZENSORA_BENCHMARKS=OFF
run_tests build-asan
build build-test-release -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=ON -DZENSORA_BENCHMARKS=ON
