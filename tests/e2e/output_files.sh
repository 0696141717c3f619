#!/usr/bin/env bash
# The files --record and --trace name (zensora, zensora-sim): a file that is not an earlier
# output of ours, a symbolic link, a FIFO, a device or one file named twice is refused with
# status 2 and one line, before anything starts and without changing any file; an empty
# file or an earlier output of ours is replaced. A write that fails during a run is told
# once, the run plays on, and it ends with status 5.
# Usage: output_files.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build=$1
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }
export XDG_CONFIG_HOME="$work/config"
# The sessions the game records stay in the scratch folder too.
export XDG_STATE_HOME="$work/state"
mkdir "$work/files"
cd "$work/files"

printf '100 down return\n150 up return\n1000 quit\n' >script.txt
"$build/zensora-sim" --script script.txt --trace ours.jsonl || fail "the first trace failed"
printf '0 zensora-recording 1\n0 end\n' >ours.rec
printf 'my notes\n' >notes.txt
ln -s ours.jsonl link.jsonl
ln -s nowhere dangling
mkfifo fifo
mkdir folder

# refused EXPECTED PROGRAM ARG...: status 2, one line on stderr with EXPECTED, before any
# window (there is no display) and with every file as it was.
refused() {
  local expected=$1
  shift
  local before after status=0
  before="$(ls -l --time-style=+%s.%N; md5sum ours.jsonl ours.rec notes.txt)"
  timeout 20 env -u DISPLAY -u WAYLAND_DISPLAY "$build/$@" >"$work/out.txt" 2>"$work/err.txt" || status=$?
  local err="$work/err.txt"
  [ "$status" = 2 ] || fail "$*: status $status, not 2: $(cat "$err")"
  [ "$(wc -l <"$err")" = 1 ] || fail "$*: not one line: $(cat "$err")"
  grep -qF -- "$expected" "$err" || fail "$*: '$expected' not in: $(cat "$err")"
  ! grep -q "DirectX\|SDL:" "$err" || fail "$*: the game started"
  after="$(ls -l --time-style=+%s.%N; md5sum ours.jsonl ours.rec notes.txt)"
  [ "$before" = "$after" ] || fail "$*: a file changed: $before / $after"
  [ ! -e nowhere ] || fail "$*: a dangling link's target was made"
}

for program in "zensora" "zensora-sim --script script.txt"; do
  refused "--trace notes.txt: exists and is not a trace of ours" $program --trace notes.txt
  refused "--trace link.jsonl: a symbolic link" $program --trace link.jsonl
  refused "--trace dangling: a symbolic link" $program --trace dangling
  refused "--trace fifo: exists and is not a regular file" $program --trace fifo
  refused "--trace folder: exists and is not a regular file" $program --trace folder
  refused "--trace /dev/full: exists and is not a regular file" $program --trace /dev/full
  refused "--trace ours.rec: exists and is not a trace of ours" $program --trace ours.rec
done
refused "--record notes.txt: exists and is not a recording of ours" zensora --record notes.txt
refused "--record ours.jsonl: exists and is not a recording of ours" zensora --record ours.jsonl
refused "--record link.jsonl: a symbolic link" zensora --record link.jsonl
refused "--record fifo: exists and is not a regular file" zensora --record fifo
refused "--record new.rec and --trace ./new.rec name the same file" \
  zensora --record new.rec --trace ./new.rec
refused "--record ours.rec and --trace ours.rec name the same file" \
  zensora --record ours.rec --trace ours.rec
refused "--record - and --trace - name the same file" zensora --record - --trace -
refused "--script script.txt and --trace script.txt name the same file" \
  zensora-sim --script script.txt --trace script.txt
refused "--replay ours.rec and --trace ours.rec name the same file" \
  zensora-sim --replay ours.rec --trace ours.rec
echo "ok: every refusal with status 2, one line, no file changed"

# An empty file and an earlier trace of ours are replaced.
: >empty.jsonl
for name in empty.jsonl ours.jsonl; do
  "$build/zensora-sim" --script script.txt --trace "$name" 2>err.txt ||
    fail "--trace $name: status $?: $(cat err.txt)"
  grep -q '"ev":"exit"' "$name" || fail "--trace $name was not written"
done
"$build/zensora-sim" --script script.txt --trace - >stdout.jsonl || fail "--trace - failed"
cmp -s stdout.jsonl ours.jsonl || fail "--trace - wrote another trace than --trace FILE"

# A write that fails: standard output on /dev/full, a file past the size limit (ulimit -f;
# the signal that limit sends is ignored, so that write(2) fails with EFBIG instead).
failing() {
  local what=$1 expected=$2
  shift 2
  local status=0
  "$@" 2>err.txt || status=$?
  [ "$status" = 5 ] || fail "$what: status $status, not 5: $(cat err.txt)"
  [ "$(wc -l <err.txt)" = 1 ] || fail "$what: not one line: $(cat err.txt)"
  grep -qF -- "$expected" err.txt || fail "$what: '$expected' not in: $(cat err.txt)"
}
failing "trace on /dev/full" "cannot write the trace on standard output: No space left on device" \
  bash -c "exec '$build/zensora-sim' --script script.txt >/dev/full"
# A game (frames traced) that writes far more than the limit, and goes on to its end.
printf '0 mouse 600 250\n100 tap return\n400 down space\n450 up space\n5000 tap esc\n5500 tap esc\n' \
  >game.txt
failing "trace past the file size limit" "cannot write the trace big.jsonl: File too large" \
  bash -c "trap '' XFSZ; ulimit -f 4; exec '$build/zensora-sim' --script game.txt --trace big.jsonl --trace-frames"
[ "$(stat -c %s big.jsonl)" -le 4096 ] || fail "more than the limit was written"
# What was written before the failure are whole lines, and nothing after it.
python3 - big.jsonl <<'PY' || fail "big.jsonl: not whole lines up to the failure"
import json, sys
data = open(sys.argv[1], "rb").read()
lines = data.split(b"\n")
for line in lines[:-1]:
    json.loads(line)
PY
echo "ok: a failed write told once, the run ended with status 5"
echo PASS
