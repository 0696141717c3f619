#!/usr/bin/env bash
# Without any font (fontconfig given an empty configuration) the program does not start
# without text: one line names the font it could not find, and it ends with status 1
# before the menu.
source "$2/tools/sim/e2e_lib.sh" "$1" "$2"

cat >"$WORK/no-fonts.conf" <<'XML'
<?xml version="1.0"?>
<!DOCTYPE fontconfig SYSTEM "fonts.dtd">
<fontconfig></fontconfig>
XML

FONTCONFIG_FILE="$WORK/no-fonts.conf" run_sim nofonts <<'EOF'
500 tap esc
EOF
rc=$(cat "$WORK/nofonts.rc")
[ "$rc" = 1 ] || { echo "FAIL: without fonts the run ended with status $rc, not 1"; exit 1; }
[ "$(wc -l <"$WORK/nofonts.err")" = 1 ] &&
  grep -q '^zensora: cannot find the font "Arial"' "$WORK/nofonts.err" ||
  { echo "FAIL: no one-line message naming the font: $(cat "$WORK/nofonts.err")"; exit 1; }
! grep -q '"ev":"screen","name":"menu"\|"ev":"exit"' "$WORK/nofonts.jsonl" ||
  { echo "FAIL: the menu ran without fonts: $(cat "$WORK/nofonts.jsonl")"; exit 1; }
echo "ok: no fonts -> one line naming the font, status 1, no menu"
