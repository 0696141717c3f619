#!/usr/bin/env bash
# A staged install (DESTDIR, prefix /usr) holds exactly the players' files, and each one
# passes its validator: desktop entries, metainfo, icon sizes, man pages, the programs
# (in games/, where Debian puts games).
set -euo pipefail
build=$1 source=$2
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

for tool in desktop-file-validate appstreamcli identify man; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (tools/deps.sh test)"
done
version="$(sed -nE 's/^project\(zensora VERSION ([0-9.]+) .*/\1/p' "$source/CMakeLists.txt")"
[ -n "$version" ] || fail "no version in CMakeLists.txt"

stage="$work/stage"
DESTDIR="$stage" cmake --install "$build" --prefix /usr >"$work/install.log" ||
  fail "cmake --install: $(tail -n 5 "$work/install.log")"
root="$stage/usr"

expected="games/melbrix
games/zensora
share/applications/melbrix.desktop
share/applications/zensora.desktop
share/doc/zensora/README.md
share/doc/zensora/changelog.gz
share/doc/zensora/copyright
share/icons/hicolor/128x128/apps/zensora.png
share/icons/hicolor/16x16/apps/zensora.png
share/icons/hicolor/256x256/apps/zensora.png
share/icons/hicolor/32x32/apps/zensora.png
share/icons/hicolor/48x48/apps/zensora.png
share/icons/hicolor/64x64/apps/zensora.png
share/man/man6/melbrix.6.gz
share/man/man6/zensora.6.gz
share/metainfo/io.github.zensora.Zensora.metainfo.xml"
actual="$(cd "$root" && find . -type f -o -type l | sed 's|^\./||' | LC_ALL=C sort)"
[ "$actual" = "$expected" ] || fail "installed files differ:
$(diff <(echo "$expected") <(echo "$actual") || true)"
[ "$(find "$stage" -mindepth 1 -maxdepth 1)" = "$stage/usr" ] || fail "files outside the prefix"

# Desktop entries: valid, starting an installed program with the installed icon. Exec
# names the program alone: the games folder is on every Debian user's PATH.
for entry in zensora melbrix; do
  file="$root/share/applications/$entry.desktop"
  desktop-file-validate "$file" >"$work/validate.log" 2>&1 ||
    fail "$entry.desktop: $(cat "$work/validate.log")"
  [ ! -s "$work/validate.log" ] || fail "$entry.desktop: $(cat "$work/validate.log")"
  grep -qx "Exec=$entry" "$file" || fail "$entry.desktop does not start $entry"
  [ -x "$root/games/$entry" ] || fail "$entry.desktop starts $entry, not installed in games/"
  grep -qx "Icon=zensora" "$file" || fail "$entry.desktop does not show the icon"
  for key in Name Comment; do
    grep -q "^$key=" "$file" && grep -q "^$key\[de\]=" "$file" ||
      fail "$entry.desktop lacks an English or German $key"
  done
done
grep -qx "Categories=Game;ArcadeGame;" "$root/share/applications/zensora.desktop" ||
  fail "Zensora is not an arcade game"
grep -qx "Categories=Settings;" "$root/share/applications/melbrix.desktop" ||
  fail "Melbrix is not among the settings"
# The game's entry offers to play in a window, named in English and German.
action="$(sed -n '/^\[Desktop Action window\]$/,/^\[/p' "$root/share/applications/zensora.desktop")"
grep -qx "Actions=window;" "$root/share/applications/zensora.desktop" &&
  grep -qx "Exec=zensora --window" <<<"$action" && grep -qx "Name=Play in a Window" <<<"$action" &&
  grep -qx "Name\[de\]=Im Fenster spielen" <<<"$action" ||
  fail "zensora.desktop lacks its action to play in a window: $action"

metainfo="$root/share/metainfo/io.github.zensora.Zensora.metainfo.xml"
appstreamcli validate --no-net "$metainfo" >"$work/appstream.log" 2>&1 ||
  fail "metainfo: $(cat "$work/appstream.log")"
grep -q "<release version=\"$version\"" "$metainfo" || fail "metainfo lacks release $version"
grep -q "<content_rating type=\"oars-1.1\">" "$metainfo" || fail "metainfo lacks a content rating"
for control in pointing keyboard gamepad; do
  grep -q "<control>$control</control>" "$metainfo" || fail "metainfo does not name the $control"
done

for side in 16 32 48 64 128 256; do
  icon="$root/share/icons/hicolor/${side}x${side}/apps/zensora.png"
  size="$(identify -format '%m %wx%h %[channels]' "$icon")"
  [[ "$size" == "PNG ${side}x${side} "*a ]] || fail "icon ${side}x${side} is '$size'"
done

for page in zensora melbrix; do
  file="$root/share/man/man6/$page.6.gz"
  gzip -dc "$file" | gzip -9n | cmp -s - "$file" || fail "man $page is not compressed with gzip -9n"
  MANWIDTH=80 man --warnings -l "$file" >"$work/$page.txt" 2>"$work/$page.err" ||
    fail "man $page: $(cat "$work/$page.err")"
  [ ! -s "$work/$page.err" ] || fail "man $page warns: $(cat "$work/$page.err")"
  grep -q "settings.ini" "$work/$page.txt" || fail "man $page does not say where the settings live"
  grep -q -- "--version" "$work/$page.txt" || fail "man $page lacks the options"
done
for topic in KEYS MUSIC "next game"; do
  grep -q "$topic" "$work/zensora.txt" || fail "man zensora lacks '$topic'"
done

# The installed programs run from their new place and report this version.
for program in zensora melbrix; do
  out="$(env -u DISPLAY -u WAYLAND_DISPLAY "$root/games/$program" --version)" ||
    fail "installed $program --version failed"
  [ "$out" = "$program $version" ] || fail "installed $program reports '$out', not $version"
done
echo "PASS"
