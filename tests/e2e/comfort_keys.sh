#!/usr/bin/env bash
# The real game's own keys at 1920x1080 under Xvfb + openbox, in a 1280x960 window (the
# picture at 2x): `-`, `=`, keypad plus and minus step the music, Shift with them the
# effects, each under a box near the top of the picture that goes again (through the
# window's memory and through a renderer, in a window and full screen); the levels are
# stored while Melbrix holds the settings lock without the picture standing still; M
# turns the sound off and on without storing; F12 twice writes two 640 x 480 PNGs of the
# game's picture (no box in them) into the pictures folder of user-dirs.dirs, and one
# that cannot be written is told in a box; F11
# switches full screen and back in the menu and on a message, and the last state is
# stored.
# Usage: comfort_keys.sh BUILD_DIR SOURCE_DIR
set -uo pipefail
build="$(cd "$1" && pwd)"
game="$build/zensora"
source "$2/tests/support/x_session.bash"

[ -x "$game" ] || fail "$game was not built"
need_tools Xvfb openbox xdotool xwininfo import python3 flock

start_x_session 1920x1080
unset WAYLAND_DISPLAY SDL_VIDEODRIVER
export SDL_AUDIODRIVER=dummy XDG_RUNTIME_DIR="$work"
export HOME="$work/home"
mkdir -p "$HOME" "$XDG_CONFIG_HOME/VOK2003"
settings="$XDG_CONFIG_HOME/VOK2003/settings.ini"
printf '[Settings]\n# my own levels\nMusicVolume=50\nEffectsVolume=50\n' >"$settings"
printf '# written by xdg-user-dirs-update\nXDG_PICTURES_DIR="$HOME/Bilder"\n' \
  >"$XDG_CONFIG_HOME/user-dirs.dirs"
pictures="$HOME/Bilder/Zensora"

# grey FILE LEFT TOP RIGHT BOTTOM: the box's grey (128,128,128) pixels in that part of a
# screenshot (PPM from import, or a PNG the game wrote).
cat >"$work/grey.py" <<'PY'
import struct, sys, zlib
from ppm import read_ppm

def read_png(path):
    data = open(path, "rb").read()
    assert data[:8] == b"\x89PNG\r\n\x1a\n", path
    pos, idat, width, height = 8, b"", 0, 0
    while pos < len(data):
        length, kind = struct.unpack(">I4s", data[pos:pos + 8])
        body = data[pos + 8:pos + 8 + length]
        if kind == b"IHDR":
            width, height, depth, colour = struct.unpack(">IIBB", body[:10])
            assert (depth, colour) == (8, 2), (depth, colour)
        elif kind == b"IDAT":
            idat += body
        pos += 12 + length
    raw = zlib.decompress(idat)
    stride = 1 + 3 * width
    assert all(raw[y * stride] == 0 for y in range(height)), "row filters"
    pixels = b"".join(raw[y * stride + 1:(y + 1) * stride] for y in range(height))
    return width, height, pixels

path = sys.argv[1]
width, height, pixels = (read_png if path.endswith(".png") else read_ppm)(path)
if sys.argv[2] == "size":
    print(width, height)
    sys.exit(0)
left, top, right, bottom = map(int, sys.argv[2:6])
grey = 0
for y in range(top, bottom):
    row = pixels[3 * (y * width + left):3 * (y * width + right)]
    grey += sum(row[x:x + 3] == b"\x80\x80\x80" for x in range(0, len(row), 3))
print(grey)
PY
shots=0
screen_grey() {
  shots=$((shots + 1))
  import -window root -depth 8 "$work/shot$shots.ppm" || fail "screenshot failed"
  python3 "$work/grey.py" "$work/shot$shots.ppm" "$@"
}
key() {
  xdotool windowactivate --sync "$game_window" 2>/dev/null
  xdotool key "$@"
}
# The notice box's part of the window: play's (220..420, 52..118) at 2x.
box_grey() {
  read -r gx gy gw gh < <(geometry)
  screen_grey "$((gx + 440))" "$((gy + 104))" "$((gx + 840))" "$((gy + 236))"
}
# box_shown_by KEY WHAT: half a second after KEY the box's part holds over 20000 grey
# pixels more than $before; fails with WHAT otherwise.
box_shown_by() {
  key "$1"
  sleep 0.5
  local shown
  shown="$(box_grey)"
  [ "$shown" -gt $((before + 20000)) ] || fail "$2 ($before grey before, $shown after)"
}
stored() {
  grep -qx "MusicVolume=$1" "$settings" && grep -qx "EffectsVolume=$2" "$settings"
}
wait_stored() {
  x_wait 5 stored "$1" "$2" || fail "levels $1 $2 not stored: $(cat "$settings")"
}

# The trace without the time of each event: the game's own steps.
cat >"$work/steps.py" <<'PY'
import json, sys
for line in open(sys.argv[1]):
    event = json.loads(line)
    event.pop("t", None)
    print(json.dumps(event, sort_keys=True))
PY
# --- The game's trace of a session in the menu, to hold the one with the keys against.
start_game --window --trace "$work/plain.trace"
wait_geometry 1280 960 || fail "--window did not open 1280x960: $(geometry)"
sleep $((2 * slow))
key Escape
wait_exit

[ -s "$work/plain.trace" ] || fail "the game wrote no trace"

# --- Through a renderer (SDL's software one) instead of the window's memory: the box
# comes and goes as well.
SDL_RENDER_DRIVER=software start_game --window
wait_geometry 1280 960 || fail "--window did not open 1280x960: $(geometry)"
sleep $((2 * slow))
before="$(box_grey)"
box_shown_by minus "no box through the renderer"
sleep 2
gone="$(box_grey)"
[ "$gone" -eq "$before" ] || fail "the box did not go through the renderer ($before, $gone)"
key equal
key Escape
wait_exit
echo "ok: the box comes and goes through a renderer too"

# --- The sound keys in the menu.
start_game --window --trace "$work/keys.trace"
wait_geometry 1280 960 || fail "--window did not open 1280x960: $(geometry)"
sleep $((2 * slow))
xdotool mousemove 1900 1060
before="$(box_grey)"
box_shown_by minus "- shows no box"
wait_stored 40 50
sleep 2
gone="$(box_grey)"
[ "$gone" -eq "$before" ] || fail "the box did not go ($before grey before, $gone after)"
echo "ok: - lowers the music under a box that goes after a moment, stored at once"
key shift+equal
wait_stored 40 60
key equal
wait_stored 50 60
key KP_Add
wait_stored 60 60
key shift+KP_Subtract
wait_stored 60 50
key KP_Subtract
wait_stored 50 50
grep -q '^# my own levels$' "$settings" || fail "the save lost a comment: $(cat "$settings")"
echo "ok: =, keypad plus and minus step the music, Shift with them the effects"

# Another program holds the settings lock: the box still comes at once, the level is
# stored once the lock is free.
flock "$settings.lock" sleep 1.5 &
pids+=($!)
sleep 0.2
box_shown_by minus "the box waited for the settings lock"
stored 50 50 || fail "stored while another held the lock: $(cat "$settings")"
wait_stored 40 50
echo "ok: a held settings lock does not hold up the picture; the level is stored after it"

box_shown_by m "M shows no box"
key m
sleep 0.5
stored 40 50 || fail "M changed what is stored: $(cat "$settings")"
echo "ok: M turns the sound off and on under a box, nothing stored"

# --- F12 twice, the second while the first one's box is shown.
box_shown_by F12 "F12 shows no box"
key F12
x_wait 5 bash -c "[ \$(ls '$pictures' 2>/dev/null | grep -c '\\.png\$') -eq 2 ]" ||
  fail "F12 twice did not write two pictures: $(ls -l "$pictures" 2>&1)"
for png in "$pictures"/*.png; do
  size="$(python3 "$work/grey.py" "$png" size)" || fail "$png is no PNG the game writes"
  [ "$size" = "640 480" ] || fail "$png is $size, not 640 480"
  boxed="$(python3 "$work/grey.py" "$png" 220 52 420 118)"
  [ "$boxed" -lt 5000 ] || fail "$png holds the notice box ($boxed grey)"
done
ls "$pictures" | grep -Eqx '[0-9]{4}-[0-9]{2}-[0-9]{2}_[0-9]{2}\.[0-9]{2}\.[0-9]{2}(-2)?\.png' ||
  fail "unexpected names: $(ls "$pictures")"
echo "ok: F12 twice writes two 640 x 480 pictures of the game without the box"
# A pictures folder that cannot be made: the box says so and the game goes on.
echo "a file" >"$HOME/Fotos"
printf 'XDG_PICTURES_DIR="$HOME/Fotos"\n' >"$XDG_CONFIG_HOME/user-dirs.dirs"
sleep 3
key F12
x_wait 5 grep -q "the screenshot was not saved: .*Fotos" "$work/game.log" ||
  fail "F12 into no folder said nothing: $(cat "$work/game.log")"
sleep 0.3
shown="$(box_grey)"
[ "$shown" -gt $((before + 20000)) ] || fail "F12 into no folder shows no box ($shown grey)"
kill -0 "$game_pid" || fail "the game ended after a screenshot failed"
echo "ok: a screenshot that cannot be written is told in a box, and the game goes on"

key Escape
wait_exit
diff <(python3 "$work/steps.py" "$work/plain.trace") <(python3 "$work/steps.py" "$work/keys.trace") ||
  fail "the sound keys and F12 changed the game's trace"
echo "ok: the sound keys and F12 leave the game's trace as it is"

# --- F11 in the menu: full screen and back.
start_game --window
wait_geometry 1280 960 || fail "--window did not open 1280x960: $(geometry)"
sleep $((2 * slow))
key F11
wait_geometry 1920 1080 || fail "F11 did not go full screen: $(geometry)"
sleep 1
# Full screen: the picture 1440 x 1080 from x 240, the box's part at 2.25x.
before="$(screen_grey 740 120 1180 260)"
key minus
sleep 0.5
shown="$(screen_grey 740 120 1180 260)"
[ "$shown" -gt $((before + 20000)) ] || fail "no box in full screen ($before grey before, $shown after)"
key F11
wait_geometry 1280 960 || fail "F11 did not come back to the window: $(geometry)"
echo "ok: F11 switches full screen and back in the menu; the box shows in full screen"
# On a message (a game's first), F11 keeps the message.
read -r gx gy gw gh < <(geometry)
xdotool mousemove "$((gx + 1200))" "$((gy + 500))"
sleep 0.3
key Return
sleep $((3 * slow))
key F11
wait_geometry 1920 1080 || fail "F11 on the message did not go full screen"
sleep 1
message="$(screen_grey 520 260 1400 800)"
[ "$message" -gt 200000 ] || fail "the message is gone after F11 ($message grey)"
echo "ok: F11 on a message goes full screen, the message kept"
key Escape
sleep 1
key Escape
sleep 0.5
key Escape
wait_exit
grep -q '^Fullscreen=true' "$settings" || fail "full screen was not stored: $(cat "$settings")"
stored 30 50 || fail "the levels changed at the end: $(cat "$settings")"
start_game
wait_geometry 1920 1080 || fail "the stored full screen was not used: $(geometry)"
sleep $((2 * slow))
key F11
wait_geometry 1280 960 || fail "F11 from full screen did not give the window: $(geometry)"
key Escape
wait_exit
grep -q '^Fullscreen=false' "$settings" || fail "the window was not stored: $(cat "$settings")"
echo "ok: the last F11 choice is stored for the next start"
