#!/usr/bin/env bash
# zensora-sim's command line: options, script errors, exit status, trace and screenshots.
source "$2/tools/sim/e2e_lib.sh" "$1" "$2"
cd "$WORK"
fail() { echo "FAILED: $*" >&2; exit 1; }

# expect_bad_input EXPECTED_STDERR_LINE ARG... : exit status 2 and the message on stderr.
expect_bad_input() {
  local expected=$1
  shift
  local rc=0
  "$SIM" "$@" >out.txt 2>err.txt || rc=$?
  [ "$rc" -eq 2 ] || fail "$* exited $rc, expected 2"
  grep -qxF -- "$expected" err.txt || fail "$*: stderr lacks '$expected': $(cat err.txt)"
  [ ! -s out.txt ] || fail "$*: wrote to standard output"
}

printf '0 mouse 1 2\n# fine so far\n\n100 jump\n' >bad.txt
printf '100 quit\n' >quit.txt
expect_bad_input "bad.txt:4: unknown verb 'jump'" --script bad.txt
expect_bad_input "zensora-sim: --script FILE is required" --trace t.jsonl
expect_bad_input "zensora-sim: cannot read the script missing.txt" --script missing.txt
mkdir -p folder.txt
expect_bad_input "zensora-sim: cannot read the script folder.txt" --script folder.txt
expect_bad_input "zensora-sim: unknown option '--jump'" --script quit.txt --jump 3
expect_bad_input "zensora-sim: missing value for --max-ms" --script quit.txt --max-ms
expect_bad_input "zensora-sim: bad value '0' for --frame-ms (1 to 1000000 ms)" \
  --script quit.txt --frame-ms 0
expect_bad_input "zensora-sim: bad value '86400' for --seed (seconds since midnight, 0 to 86399)" \
  --script quit.txt --seed 86400
expect_bad_input "zensora-sim: bad value '-1' for --max-ms" --script quit.txt --max-ms=-1
expect_bad_input "zensora-sim: empty value for --trace" --script quit.txt --trace ''
# A replay takes its times and settings from the recording.
expect_bad_input "zensora-sim: --script and --replay do not go together" \
  --script quit.txt --replay quit.txt
for clock in "--seed 5" "--frame-ms 20"; do
  # shellcheck disable=SC2086
  expect_bad_input "zensora-sim: --frame-ms and --seed do not go with --replay: the recording has its times" \
    --replay quit.txt $clock
done
expect_bad_input "zensora-sim: missing.rec: cannot read the recording" --replay missing.rec
# Scripts and recordings are read carefully: a regular file only (a FIFO would block, a
# device give data without end), at most 64 MiB, lines of at most 4096 bytes.
mkfifo fifo.txt
expect_bad_input "zensora-sim: cannot read the script fifo.txt" --script fifo.txt
expect_bad_input "zensora-sim: fifo.txt: cannot read the recording" --replay fifo.txt
expect_bad_input "zensora-sim: cannot read the script /dev/zero" --script /dev/zero
truncate -s 65M big.txt
expect_bad_input "zensora-sim: big.txt: larger than 64 MiB, too large for a script" --script big.txt
rm big.txt
{ printf '0 mouse 1 2\n100 mouse 3 4 '; head -c 5000 /dev/zero | tr '\0' ' '; printf '\n200 quit\n'; } >long.txt
expect_bad_input "zensora-sim: long.txt:2: a line longer than 4096 bytes" --script long.txt
expect_bad_input "zensora-sim: quit.txt:1: not a recording: it must begin with '0 zensora-recording 2'" \
  --replay quit.txt

# Defaults: the trace on standard output, screenshots in the current folder.
printf '100 shot here\n100 quit\n' >here.txt
rc=0
"$SIM" --script here.txt >stdout.jsonl 2>err.txt || rc=$?
[ "$rc" -eq 0 ] || fail "default run exited $rc: $(cat err.txt)"
[ -f here.png ] || fail "no here.png in the current folder"

# --max-ms: the run stops with status 3 once the clock passes it, without an exit event.
: >empty.txt
rc=0
"$SIM" --script empty.txt --trace limit.jsonl --max-ms 500 2>err.txt || rc=$?
[ "$rc" -eq 3 ] || fail "--max-ms 500 exited $rc, expected 3"

# --frame-ms scales the time that presents take; --trace-frames and --opt=value are taken.
run_sim frames10 --frame-ms 10 <<<'1000 quit'
run_sim frames7 --frame-ms=7 --seed=12345 --trace-frames <<<'1000 quit'

python3 - <<'EOF'
import json
from simcheck import *


def main():
    with open(work("stdout.jsonl")) as f:
        lines = [json.loads(line) for line in f]
    words = [word for _, word in screens(lines)]
    check(words == ["loading", "menu", "exit"] and lines[-1]["t"] == 100,
          f"default trace on standard output: {lines}")
    picture = read_png(work("here.png"))
    check((picture.width, picture.height) == (640, 480), "screenshot is not 640 x 480")

    limit = read_trace(work("limit.jsonl"))
    check(first(limit, "exit") is None, "a stopped run traced 'exit'")
    check(first(limit, "screen", "menu") is not None, "the menu did not run before the limit")
    check(limit[-1]["t"] <= 500, f"traced after the limit: {limit[-1]}")

    expect_run("frames10", 0, [(0, "loading"), (None, "menu"), (1000, "exit")])
    expect_run("frames7", 0, [(0, "loading"), (None, "menu"), (None, "exit")])
    menu10 = first(trace_of("frames10"), "screen", "menu")["t"]
    menu7 = first(trace_of("frames7"), "screen", "menu")["t"]
    # The loading screen's presents are all that pass before the menu.
    check(menu10 > 0 and menu10 % 10 == 0 and menu7 * 10 == menu10 * 7,
          f"menu at {menu10} ms with 10 ms frames but {menu7} ms with 7 ms frames")
    check(trace_of("frames7")[-1]["t"] >= 1000, "quit applied before its time")


run(main)
EOF
