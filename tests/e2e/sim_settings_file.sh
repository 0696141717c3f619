#!/usr/bin/env bash
# The game with settings files a user can break: a FIFO, a link to /dev/zero, a folder, a link
# loop and a file too large for settings start silently and end normally (a FIFO or endless
# device would hang the start), and are left as they were; a stray line or a link to the real
# file still gives the stored music folder. A relative XDG_CONFIG_HOME is ignored: the settings
# come from ~/.config, not from a folder of that name below the current one.
source "$2/tools/sim/e2e_lib.sh" "$1" "$2"
fail() { echo "FAILED: $*" >&2; exit 1; }

music="$WORK/Musik"
mkdir -p "$music"
python3 -c 'import simcheck, sys; simcheck.tone(sys.argv[1], 500)' "$music/lied.wav"

# settings_dir NAME: an empty settings folder for XDG_CONFIG_HOME; prints the settings.ini path.
settings_dir() {
  mkdir -p "$WORK/config-$1/VOK2003"
  echo "$WORK/config-$1/VOK2003/settings.ini"
}

# expect_run NAME MUSIC(yes|no): the run ended by itself with status 0, with or without music.
expect_run() {
  XDG_CONFIG_HOME="$WORK/config-$1" run_sim "$1" <<<'1000 tap esc'
  check_run "$@"
}

# check_run NAME MUSIC(yes|no): as expect_run, for a run already made.
check_run() {
  local rc
  rc="$(cat "$WORK/$1.rc")"
  [ "$rc" = 0 ] || fail "$1: status $rc: $(cat "$WORK/$1.err")"
  tail -1 "$WORK/$1.jsonl" | grep -q '"ev":"exit"' || fail "$1: the run did not end by itself"
  if [ "$2" = yes ]; then
    grep -qF "\"path\":\"$music/lied.wav\"" "$WORK/$1.jsonl" || fail "$1: the stored folder did not play"
  elif grep -q '"ev":"music"' "$WORK/$1.jsonl"; then
    fail "$1: music played: $(grep '"ev":"music"' "$WORK/$1.jsonl" | head -2)"
  fi
}

mkfifo "$(settings_dir fifo)"
expect_run fifo no
[ -p "$WORK/config-fifo/VOK2003/settings.ini" ] || fail "fifo: the FIFO was replaced"

ln -s /dev/zero "$(settings_dir zero)"
expect_run zero no
[ "$(readlink "$WORK/config-zero/VOK2003/settings.ini")" = /dev/zero ] || fail "zero: the link changed"

mkdir "$(settings_dir folder)"
expect_run folder no

ln -s settings.ini "$(settings_dir loop)"
expect_run loop no

file="$(settings_dir large)"
{ printf '[Settings]\nMusicPath=%s\n#' "$music"; head -c 2000000 /dev/zero | tr '\0' x; } >"$file"
expect_run large no

printf '[Settings]\nMusicPath=%s\njust a line\n' "$music" >"$(settings_dir stray)"
expect_run stray yes

mkdir -p "$WORK/dotfiles"
printf '[Settings]\nMusicPath=%s\n' "$music" >"$WORK/dotfiles/zensora.ini"
ln -s ../../dotfiles/zensora.ini "$(settings_dir link)"
expect_run link yes

mkdir -p "$WORK/cwd/relative/VOK2003" "$WORK/home/.config/VOK2003" "$WORK/Andere"
python3 -c 'import simcheck, sys; simcheck.tone(sys.argv[1], 500)' "$WORK/Andere/anders.wav"
printf '[Settings]\nMusicPath=%s\n' "$WORK/Andere" >"$WORK/cwd/relative/VOK2003/settings.ini"
printf '[Settings]\nMusicPath=%s\n' "$music" >"$WORK/home/.config/VOK2003/settings.ini"
(cd "$WORK/cwd" && HOME="$WORK/home" XDG_CONFIG_HOME=relative run_sim relative <<<'1000 tap esc')
check_run relative yes

echo "sim settings file: all checks passed"
