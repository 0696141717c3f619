#!/usr/bin/env bash
# The programs' command lines: --help and --version answer on standard output, and a wrong
# argument or --window with --fullscreen is named on one line before the usage, with
# status 2, before any window opens
# (no display is given, which would otherwise end the game with status 1).
set -euo pipefail
build=$1 source=$2
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
version="$(sed -nE 's/^project\(zensora VERSION ([0-9.]+) .*/\1/p' "$source/CMakeLists.txt")"
[ -n "$version" ] || fail "no version in CMakeLists.txt"

# run PROGRAM ARG...: the status, with standard output and error in out.txt and err.txt.
run() {
  local rc=0
  env -u DISPLAY -u WAYLAND_DISPLAY XDG_RUNTIME_DIR="$work" "$build/$1" "${@:2}" \
    >"$work/out.txt" 2>"$work/err.txt" || rc=$?
  echo "$rc"
}

for program in zensora melbrix zensora-sim; do
  [ "$(run "$program" --version)" = 0 ] || fail "$program --version failed: $(cat "$work/err.txt")"
  [ "$(cat "$work/out.txt")" = "$program $version" ] ||
    fail "$program --version says '$(cat "$work/out.txt")'"
  [ "$(run "$program" --help)" = 0 ] || fail "$program --help failed"
  grep -q "^usage: $program " "$work/out.txt" && grep -q -- "--version" "$work/out.txt" ||
    fail "$program --help: $(cat "$work/out.txt")"
done

for program in zensora melbrix; do
  for wrong in --fullscreen-please -x level.ini; do
    status="$(run "$program" "$wrong")"
    [ "$status" = 2 ] || fail "$program $wrong ended with $status, not 2: $(cat "$work/err.txt")"
    [ ! -s "$work/out.txt" ] || fail "$program $wrong wrote to standard output"
    first="$(head -n 1 "$work/err.txt")"
    [[ "$first" == "$program: "*"'$wrong'" ]] || fail "$program $wrong: first line '$first'"
    [ "$(sed -n 2p "$work/err.txt")" = "usage: $program [OPTION]..." ] ||
      fail "$program $wrong: no usage after the complaint: $(cat "$work/err.txt")"
    ! grep -q "DirectX\|SDL:\|display" "$work/err.txt" || fail "$program $wrong tried to open a window"
  done
done
# Window and full screen together are a contradiction, answered like a wrong argument.
for pair in "--window --fullscreen" "--fullscreen --window"; do
  read -r first_option second_option <<<"$pair"
  status="$(run zensora $pair)"
  [ "$status" = 2 ] || fail "zensora $pair ended with $status, not 2: $(cat "$work/err.txt")"
  [ ! -s "$work/out.txt" ] || fail "zensora $pair wrote to standard output"
  [ "$(head -n 1 "$work/err.txt")" = "zensora: '$second_option' cannot be given with '$first_option'" ] ||
    fail "zensora $pair: first line '$(head -n 1 "$work/err.txt")'"
  [ "$(sed -n 2p "$work/err.txt")" = "usage: zensora [OPTION]..." ] ||
    fail "zensora $pair: no usage after the complaint: $(cat "$work/err.txt")"
done
echo "PASS"
