#!/usr/bin/env bash
# The Debian package made by CPack from this build's programs (nothing is rebuilt):
# its name, control fields and file list, its licence and changelog, and lintian's
# verdict (not one error or warning).
set -euo pipefail
build=$1 source=$2
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

for tool in cpack dpkg-deb dpkg-shlibdeps dpkg-parsechangelog lintian; do
  command -v "$tool" >/dev/null || fail "$tool is not installed (tools/deps.sh test)"
done
version="$(sed -nE 's/^project\(zensora VERSION ([0-9.]+) .*/\1/p' "$source/CMakeLists.txt")"
[ -n "$version" ] || fail "no version in CMakeLists.txt"

cpack --config "$build/CPackConfig.cmake" -G DEB -B "$work/out" >"$work/cpack.log" 2>&1 ||
  fail "cpack: $(tail -n 20 "$work/cpack.log")"
deb="$work/out/zensora_${version}_amd64.deb"
[ -f "$deb" ] || fail "no $(basename "$deb"): $(ls "$work/out")"

# field NAME: the value of one control field.
field() { dpkg-deb -f "$deb" "$1"; }
[ "$(field Package)" = zensora ] || fail "Package is '$(field Package)'"
[ "$(field Version)" = "$version" ] || fail "Version is '$(field Version)'"
[ "$(field Architecture)" = amd64 ] || fail "Architecture is '$(field Architecture)'"
[ "$(field Section)" = games ] || fail "Section is '$(field Section)'"
# The packager's choice of maintainer (lintian below judges its address).
maintainer="$(sed -n 's/^ZENSORA_PACKAGE_MAINTAINER:STRING=//p' "$build/CMakeCache.txt")"
[ -n "$maintainer" ] || fail "no ZENSORA_PACKAGE_MAINTAINER in the build's cache"
[ "$(field Maintainer)" = "$maintainer" ] || fail "Maintainer is '$(field Maintainer)'"
description="$(field Description)"
[ "$(echo "$description" | wc -l)" -ge 3 ] || fail "Description has no long text: $description"

# Depends: the libraries both programs link, worked out by dpkg-shlibdeps, and what the
# game opens at run time.
depends="$(field Depends)"
for needed in 'libc6 ' 'libsdl2-2.0-0 ' 'libsdl2-mixer-2.0-0 ' 'libsdl2-ttf-2.0-0 ' \
  'libfltk1.3 ' 'libglib2.0-0 ' 'libfontconfig1 ' 'fontconfig' 'fonts-liberation2' \
  'timgm6mb-soundfont | fluid-soundfont-gm' 'libdecor-0-plugin-1-cairo | libdecor-0-plugin-1'; do
  [[ "$depends, " == *"$needed"* ]] || fail "Depends lacks '$needed': $depends"
done
[[ "$depends" != *gtest* && "$depends" != *benchmark* ]] || fail "Depends names test tools"

dpkg-deb -I "$deb" >"$work/info.txt" || fail "dpkg-deb -I cannot read the package"
grep -q " control " "$work/info.txt" && grep -q " md5sums " "$work/info.txt" ||
  fail "control archive incomplete: $(cat "$work/info.txt")"

expected="./usr/games/melbrix
./usr/games/zensora
./usr/share/applications/melbrix.desktop
./usr/share/applications/zensora.desktop
./usr/share/doc/zensora/README.md
./usr/share/doc/zensora/changelog.gz
./usr/share/doc/zensora/copyright
./usr/share/icons/hicolor/128x128/apps/zensora.png
./usr/share/icons/hicolor/16x16/apps/zensora.png
./usr/share/icons/hicolor/256x256/apps/zensora.png
./usr/share/icons/hicolor/32x32/apps/zensora.png
./usr/share/icons/hicolor/48x48/apps/zensora.png
./usr/share/icons/hicolor/64x64/apps/zensora.png
./usr/share/man/man6/melbrix.6.gz
./usr/share/man/man6/zensora.6.gz
./usr/share/metainfo/io.github.zensora.Zensora.metainfo.xml"
dpkg-deb -c "$deb" >"$work/contents.txt" || fail "dpkg-deb -c cannot list the package"
files="$(awk '$1 !~ /^d/ {print $6}' "$work/contents.txt" | LC_ALL=C sort)"
[ "$files" = "$expected" ] || fail "package files differ:
$(diff <(echo "$expected") <(echo "$files") || true)"
grep -E ' \./usr/games/(zensora|melbrix)$' "$work/contents.txt" | grep -qv '^-rwxr-xr-x root/root' &&
  fail "programs not executable by all or not owned by root"

# The programs in the package run and report this version.
dpkg-deb -x "$deb" "$work/root"
for program in zensora melbrix; do
  out="$(env -u DISPLAY -u WAYLAND_DISPLAY "$work/root/usr/games/$program" --version)" ||
    fail "packaged $program --version failed"
  [ "$out" = "$program $version" ] || fail "packaged $program reports '$out'"
done

# The copyright file grants the licence of LICENSE, word for word (the Debian form
# indents it and marks an empty line with a dot).
doc="$work/root/usr/share/doc/zensora"
grep -qx "License: Expat" "$doc/copyright" || fail "copyright names no Expat licence"
granted="$(sed -n '/^ Permission is hereby granted/,$p' "$doc/copyright" | sed -e 's/^ //' -e 's/^\.$//')"
[ "$granted" = "$(sed -n '/^Permission is hereby granted/,$p' "$source/LICENSE")" ] ||
  fail "copyright's licence text differs from LICENSE"
# The changelog's latest entry is this version's.
zcat "$doc/changelog.gz" >"$work/changelog" || fail "changelog.gz is not gzip"
logged="$(dpkg-parsechangelog -l "$work/changelog" -S Version)"
[ "$logged" = "$version" ] || fail "changelog's latest version is '$logged', not $version"

# Debian's package checker: informational tags are fine, errors and warnings are not.
lintian --no-cfg --fail-on error,warning "$deb" >"$work/lintian.txt" 2>&1 ||
  fail "lintian: $(grep -v '^[IPXN]: ' "$work/lintian.txt")"
! grep -E '^[EW]: ' "$work/lintian.txt" || fail "lintian reports the errors or warnings above"
echo "PASS"
