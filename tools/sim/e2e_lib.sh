# Shared by tests/e2e/sim_*.sh (sourced): runs zensora-sim on scripts in a scratch folder.
# Usage in a test: source "$2/tools/sim/e2e_lib.sh" "$1" "$2"
set -euo pipefail
BUILD_DIR=$(cd "$1" && pwd)
SOURCE_DIR=$(cd "$2" && pwd)
SIM="$BUILD_DIR/zensora-sim"
[ -x "$SIM" ] || { echo "FAILED: $SIM is not built" >&2; exit 1; }
WORK=$(mktemp -d)
trap 'rm -rf "$WORK"' EXIT
export PYTHONPATH="$SOURCE_DIR/tools/sim"
export WORK
# A settings folder of the run's own: the player's real music folder is never read. The
# state folder too, so that nothing a test starts writes into a home folder.
export XDG_CONFIG_HOME="$WORK/config"
export XDG_STATE_HOME="$WORK/state"

# A run that takes longer than this hangs (the sanitizers slow it down about fourfold).
SIM_TIMEOUT=120
[ "${ZENSORA_SANITIZE:-OFF}" = ON ] && SIM_TIMEOUT=480

# run_sim NAME [OPTION...] < SCRIPT
# Leaves the trace in $WORK/NAME.jsonl, shots in $WORK/NAME/, stderr in $WORK/NAME.err and
# the exit status in $WORK/NAME.rc (124 when the run hung: a loop that never lets the
# virtual clock move). A generous --max-ms stops a run that waits for input forever.
run_sim() {
  local name=$1
  shift
  cat >"$WORK/$name.txt"
  local rc=0
  timeout "$SIM_TIMEOUT" "$SIM" --script "$WORK/$name.txt" --trace "$WORK/$name.jsonl" --screenshots "$WORK/$name" \
    --max-ms 600000 "$@" 2>"$WORK/$name.err" || rc=$?
  echo "$rc" >"$WORK/$name.rc"
}
