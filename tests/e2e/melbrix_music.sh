#!/usr/bin/env bash
# From Melbrix to the game: the real dialog under Xvfb + openbox stores the folder it was
# started in (folder option, Enter), and zensora-sim, reading the same settings, plays
# that folder's files; then "Keine Musik verwenden" and Enter make the game silent.
# Usage: melbrix_music.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
melbrix="$build/melbrix"
sim="$build/zensora-sim"
source "$2/tests/support/x_session.bash"
[ -x "$melbrix" ] && [ -x "$sim" ] || fail "melbrix and zensora-sim must be built"
need_tools Xvfb openbox xdotool xprop python3

start_x_session 640x480

# A music folder with a blank and an umlaut in its name: two short tracks and a text file.
music="$work/Meine Lieder ä"
config="$work/config"
mkdir -p "$music"
python3 - "$music" <<'EOF'
import os, sys, wave
for name, ms in [("eins.wav", 400), ("zwei.wav", 700)]:
    with wave.open(os.path.join(sys.argv[1], name), "wb") as w:
        w.setnchannels(1)
        w.setsampwidth(1)
        w.setframerate(8000)
        w.writeframes(bytes(128 + (20 if (i // 10) % 2 else -20) for i in range(8 * ms)))
with open(os.path.join(sys.argv[1], "notiz.txt"), "w") as f:
    f.write("kein Lied\n")
EOF

# run_melbrix X Y: starts Melbrix in the music folder, clicks the option at window point
# X, Y, presses Enter and waits for it to end with status 0.
run_melbrix() {
  (cd "$music" && XDG_CONFIG_HOME="$config" exec "$melbrix" 2>"$work/melbrix.err") &
  local app=$!
  pids+=("$app")
  local win
  x_wait 30 find_window '^Einstellungen$' --onlyvisible || fail "no dialog window"
  xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
  # Keys go to the focused window: make sure it is the dialog before any is sent.
  x_wait 10 bash -c "[ \"\$(xdotool getwindowfocus)\" = $win ]" || fail "the dialog did not get the focus"
  sleep 0.3
  xdotool mousemove --window "$win" "$1" "$2" click 1
  sleep 0.3
  xdotool key Return
  x_wait 30 bash -c "! kill -0 $app" || fail "Melbrix did not end after Enter"
  local status=0
  wait "$app" || status=$?
  [ "$status" = 0 ] || fail "Melbrix ended with status $status: $(cat "$work/melbrix.err")"
}

# run_game NAME: zensora-sim with Melbrix's settings, 3 s in the menu.
run_game() {
  echo '3000 tap esc' >"$work/script.txt"
  local status=0
  XDG_CONFIG_HOME="$config" timeout 120 "$sim" --script "$work/script.txt" \
    --trace "$work/$1.jsonl" --screenshots "$work/shots" 2>"$work/$1.err" || status=$?
  [ "$status" = 0 ] || fail "zensora-sim ($1) ended with status $status: $(cat "$work/$1.err")"
}

# "Musikdateien aus diesem Verzeichnis spielen", Enter: the game plays the folder.
run_melbrix 60 48
grep -qxF "MusicPath=$music" "$config/VOK2003/settings.ini" ||
  fail "Melbrix did not store the folder: $(cat "$config/VOK2003/settings.ini")"
run_game folder
python3 - "$work/folder.jsonl" "$music" <<'EOF' || fail "the game did not play the folder Melbrix stored"
import json, sys
trace = [json.loads(line) for line in open(sys.argv[1], encoding="utf-8")]
folder = sys.argv[2]
played = [e["path"] for e in trace if e["ev"] == "music"]
tracks = {p for p in played if p.endswith(".wav")}
ok = (played and all(p.rpartition("/")[0] == folder for p in played)
      and tracks == {folder + "/eins.wav", folder + "/zwei.wav"})
if not ok:
    print("music events:", played)
sys.exit(0 if ok else 1)
EOF
echo "ok: the game plays the folder Melbrix stored"

# "Keine Musik verwenden", Enter: the game is silent.
run_melbrix 60 32
grep -qx "MusicPath=" "$config/VOK2003/settings.ini" ||
  fail "Melbrix did not store the empty text: $(cat "$config/VOK2003/settings.ini")"
run_game none
if grep -q '"ev":"music' "$work/none.jsonl"; then
  fail "music after \"Keine Musik verwenden\": $(grep '"ev":"music' "$work/none.jsonl" | head -3)"
fi
echo "ok: after \"Keine Musik verwenden\" the game is silent"
