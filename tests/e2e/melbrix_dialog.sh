#!/usr/bin/env bash
# Melbrix's real dialog under Xvfb + openbox, driven with xdotool: choose the folder option and
# press Enter (the folder is stored), start again (the dialog shows it), close with the close box
# (the file stays byte for byte), a failing store ends with status 1 and names the file that is
# in the way, a read-only file is refused, and a save after a killed one keeps the mode and
# leaves no temporary behind.
# Usage: melbrix_dialog.sh BUILD_DIR SOURCE_DIR
set -euo pipefail
build="$(cd "$1" && pwd)"
melbrix="$build/melbrix"
source "$2/tests/support/x_session.bash"

for tool in Xvfb openbox xdotool xprop xwininfo; do
  command -v "$tool" >/dev/null || { echo "needs $tool (tools/deps.sh test)"; exit 1; }
done

# A private X server with a window manager (retried when it does not come up).
start_x_session 1024x768

# Starts Melbrix in folder $1 with settings under $2; sets $app (pid) and $win (window).
start_melbrix() {
  (cd "$1" && XDG_CONFIG_HOME="$2" exec "$melbrix" 2>"$work/stderr") &
  app=$!
  x_wait 20 find_window '^Einstellungen$' || fail "no dialog window"
  xdotool windowactivate --sync "$win" >/dev/null 2>&1 || true
  # Keys go to the focused window: make sure it is the dialog before any is sent.
  x_wait 10 bash -c "[ \"\$(xdotool getwindowfocus)\" = $win ]" || fail "the dialog did not get the focus"
  sleep 0.3
}

# Waits for Melbrix to end; its exit status goes to $status.
wait_for_exit() {
  x_wait 10 bash -c "! kill -0 $app" || { kill "$app"; fail "Melbrix did not end"; }
  status=0
  wait "$app" || status=$?
}

# Grey texts peak at 128 (0.50), white ones at 255 (1.00): the brightest pixel of a label.
label_peak() {
  local info x y
  info="$(xwininfo -id "$win")"
  x=$(($(sed -n 's/.*Absolute upper-left X: *//p' <<<"$info") + $1))
  y=$(($(sed -n 's/.*Absolute upper-left Y: *//p' <<<"$info") + $2))
  import -window root "$work/shot.png"
  convert "$work/shot.png" -crop "150x13+$x+$y" -colorspace gray -format "%[fx:maxima]" info:
}

music="$work/Meine Musik"
config="$work/config"
settings="$config/VOK2003/settings.ini"
mkdir -p "$music/Rock" "$work/elsewhere"

# 1. First start: choose "Musikdateien aus diesem Verzeichnis spielen", click into the folder
# list (a single click only selects), press Enter.
start_melbrix "$music" "$config"
# The window is found by its name, possibly before its other properties are set.
x_wait 5 bash -c "xprop -id $win WM_CLASS | grep -q '\"Melbrix\"\$'" ||
  fail "window class: $(xprop -id "$win" WM_CLASS)"
x_wait 5 bash -c "xprop -id $win _NET_WM_ICON | grep -q 'Icon (64 x 64)'" ||
  fail "the window shows no icon of ours"
xdotool mousemove --window "$win" 60 48 click 1
sleep 0.3
xdotool mousemove --window "$win" 200 70 click 1
sleep 0.3
xdotool key Return
wait_for_exit
[ "$status" = 0 ] || fail "OK did not end with status 0: $(cat "$work/stderr")"
expected="$(printf '[Settings]\nMusicPath=%s' "$music")"
[ "$(cat "$settings")" = "$expected" ] || fail "stored: $(cat "$settings")"

# 2. Second start from another folder: the dialog shows the stored folder, and OK stores it again.
start_melbrix "$work/elsewhere" "$config"
if command -v import >/dev/null && command -v convert >/dev/null; then
  option1="$(label_peak 40 26)" option2="$(label_peak 40 42)"
  cp "$work/shot.png" "$build/melbrix_dialog.png"
  awk -v a="$option1" -v b="$option2" 'BEGIN { exit !(a < 0.6 && b > 0.95) }' ||
    fail "option texts not grey/white as chosen: $option1 $option2"
fi
inode_before="$(stat -c %i "$settings")"
xdotool key Return
wait_for_exit
[ "$status" = 0 ] || fail "second OK failed"
[ "$(cat "$settings")" = "$expected" ] || fail "second start did not show the folder"
[ "$(stat -c %i "$settings")" != "$inode_before" ] || fail "second OK stored nothing"

# 3. The close box stores nothing, even after the choice changed.
printf '# by hand\n[Settings]\nMusicPath = %s\n' "$music" >"$settings"
cp "$settings" "$work/before.ini"
start_melbrix "$work/elsewhere" "$config"
xdotool mousemove --window "$win" 60 32 click 1
sleep 0.3
xdotool key alt+F4
wait_for_exit
[ "$status" = 0 ] || fail "close box did not end with status 0"
cmp "$settings" "$work/before.ini" || fail "the close box changed the file"

# 4. A store that fails says why and ends with status 1.
printf 'a file where the folder should be' >"$work/blocked"
start_melbrix "$music" "$work/blocked"
xdotool key Return
wait_for_exit
[ "$status" = 1 ] || fail "a failed store did not end with status 1"
grep -q "could not be stored" "$work/stderr" || fail "no reason: $(cat "$work/stderr")"
grep -qF "$work/blocked is not a folder" "$work/stderr" || fail "blocker not named: $(cat "$work/stderr")"
mkdir -p "$work/config-blocked"
printf 'a file where the folder should be' >"$work/config-blocked/VOK2003"
start_melbrix "$music" "$work/config-blocked"
xdotool key Return
wait_for_exit
[ "$status" = 1 ] || fail "a store into a file VOK2003 did not end with status 1"
grep -qF "$work/config-blocked/VOK2003 is not a folder" "$work/stderr" ||
  fail "VOK2003 not named: $(cat "$work/stderr")"

# 5. A settings file its owner made read-only is refused: status 1, a reason, the file as it was.
printf '[Settings]\nMusicPath=/old\n' >"$settings"
chmod 0444 "$settings"
cp -p "$settings" "$work/before.ini"
start_melbrix "$music" "$config"
xdotool key Return
wait_for_exit
[ "$status" = 1 ] || fail "a read-only file did not end with status 1 but $status"
grep -q "read-only" "$work/stderr" || fail "no reason for the read-only file: $(cat "$work/stderr")"
cmp "$settings" "$work/before.ini" || fail "the read-only file changed"
[ "$(stat -c %a "$settings")" = 444 ] || fail "the read-only file's mode changed"

# 6. After a killed save (its temporary left beside the file) a good save keeps the file's mode
# and leaves nothing else in the folder but the lock file, which stays.
chmod 0600 "$settings"
printf '%s\n' "$expected" >"$settings"
printf '[Settings]\nMusicPath=/half' >"$settings.saving-K1lled"
start_melbrix "$music" "$config"
xdotool key Return
wait_for_exit
[ "$status" = 0 ] || fail "the save after a killed one ended with status $status: $(cat "$work/stderr")"
[ "$(cat "$settings")" = "$expected" ] || fail "stored after a killed save: $(cat "$settings")"
[ "$(stat -c %a "$settings")" = 600 ] || fail "the mode changed to $(stat -c %a "$settings")"
[ "$(ls -A "$config/VOK2003" | tr '\n' ' ')" = "settings.ini settings.ini.lock " ] ||
  fail "left in the folder: $(ls -A "$config/VOK2003")"

echo "melbrix dialog: all checks passed"
