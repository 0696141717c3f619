#!/usr/bin/env bash
# A recording made by the game when recordings had version 1 (the menu by the pointer, a
# short game with the button held, P twice, Escape, Escape), kept with the trace its replay
# gave then: today's reader replays it to the same events, so recordings already sent
# stay readable.
source "$2/tools/sim/e2e_lib.sh" "$1" "$2"
fixtures="$SOURCE_DIR/tests/fixtures"

rc=0
timeout "$SIM_TIMEOUT" "$SIM" --replay "$fixtures/recording-v1.rec" --trace "$WORK/v1.jsonl" \
  --trace-frames 2>"$WORK/v1.err" || rc=$?
[ "$rc" -eq 0 ] || { echo "FAIL: the version-1 recording replayed with status $rc: $(cat "$WORK/v1.err")"; exit 1; }
python3 - "$fixtures/recording-v1.jsonl" "$WORK/v1.jsonl" <<'PY'
import json, sys

def events(path):
    with open(path) as f:
        return [json.loads(line) for line in f if line.strip()]

kept, now = events(sys.argv[1]), events(sys.argv[2])
kinds = {e["ev"] for e in kept}
for needed in ("screen", "game-start", "frame", "effect", "pause", "game-end", "exit"):
    assert needed in kinds, f"the kept trace has no {needed} event"
for i, (a, b) in enumerate(zip(kept, now)):
    assert a == b, f"event {i}: kept {a} now {b}"
assert len(kept) == len(now), f"{len(kept)} events kept, {len(now)} replayed"
print(f"ok: the version-1 recording replays to the same {len(kept)} events")
PY
