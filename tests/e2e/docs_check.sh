#!/usr/bin/env bash
# tools/check_docs.py on copies of the tree, each with one change: a name or a file that
# goes away, a doc that names what does not exist, a table of the code that changes under
# its list in the docs. Each must fail with the line that names it; a doc that names only
# what exists must pass.
set -euo pipefail
source=$2
work="$(mktemp -d)"
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*"; exit 1; }

# A fresh copy of the tree without build output.
fresh_tree() {
  rm -rf "$work/tree"
  mkdir "$work/tree"
  tar -C "$source" --exclude='./build*' --exclude=./.git -cf - . | tar -C "$work/tree" -xf -
}

check() { python3 "$source/tools/check_docs.py" "$work/tree" >"$work/out.txt" 2>&1; }

fresh_tree
check || fail "the unchanged tree does not pass: $(cat "$work/out.txt")"

# Each case: what is changed (a shell command run in the copy) @@ a line the check must
# print; FILE:LINE: stands for that file at any line, so that edits above do not matter.
cases=(
  "grep -rlw FollowStick --include='*.h' --include='*.cpp' . | xargs sed -i 's/FollowStick/TrackStick/g' @@ \`InputState::FollowStick\`: FollowStick is not in the code"
  "rm media/sdl/renderer_choice.cpp @@ \`media/sdl/renderer_choice.cpp\` names no file or folder of the tree"
  "echo 'See \`NoSuchThing::Here()\`.' >>docs/how-to.md @@ \`NoSuchThing::Here()\`: NoSuchThing, Here is not in the code"
  "echo 'See \`kNoSuchTable\` in \`tests/e2e/no_such_*.sh\`.' >>docs/how-to.md @@ \`tests/e2e/no_such_*.sh\` names no file"
  "echo 'See \`kNoSuchTable\`.' >>tools/sim/README.md @@ \`kNoSuchTable\`: kNoSuchTable is not in the code"
  "sed -i 's/VK_PAUSE, \"pause\"/VK_PAUSE, \"break\"/' media/input/keys.h @@ kGameKeys has \`esc return space up down lbutton rbutton p break\`"
  "sed -i '/PadButton::DpadDown, \"pad-down\"/d' media/input/pad_buttons.h @@ README.md:LINE: the pad buttons listed are"
  "sed -i '/PadButton::DpadDown, \"pad-down\"/d' media/input/pad_buttons.h @@ dist/zensora.6.in:LINE: the pad buttons listed are"
  "sed -i 's/\"down\", {PadButton::DpadDown}/\"down\", {}/' media/input/keys.h @@ tools/sim/README.md:LINE: the pad buttons are"
  "sed -i 's/MusicFormat{\"IT\", MusicContent::ReadWhole},/&MusicFormat{\"Opus\", MusicContent::Streamed},/' media/codecs/music_file.h @@ README.md:LINE: the music formats differ from kMusicFormats: missing ['Opus']"
  "sed -i 's/ and MP3 files/, MP3 and AAC files/' dist/zensora.6.in @@ not in it ['AAC']"
  "sed -i 's/kStickDeadZone = 0.2;/kStickDeadZone = 0.25;/' media/input/stick_motion.h @@ tools/sim/README.md:LINE: says 0.2 where kStickDeadZone is 0.25"
  "sed -i 's/kStickTopSpeed = 700.0;/kStickTopSpeed = 800.0;/' media/input/stick_motion.h @@ dist/zensora.6.in:LINE: says 700 where kStickTopSpeed is 800"
)
for entry in "${cases[@]}"; do
  change="${entry%% @@ *}" expected="${entry#* @@ }"
  fresh_tree
  (cd "$work/tree" && eval "$change")
  ! check || fail "passes after: $change"
  file="" text="$expected"
  case "$expected" in *:LINE:*) file="${expected%%:LINE:*}:" text="${expected#*:LINE: }" ;; esac
  grep -F -- "$text" "$work/out.txt" | grep -q -- "^${file//./\\.}" ||
    fail "after: $change; wanted '$expected', got: $(cat "$work/out.txt")"
done

# What exists passes, a test's table included; library names are not the code's.
fresh_tree
echo 'See `kGameKeys` in `media/input/keys.h`, `Platform::Trace`, `RunFrame()`, `std::nothing`, `SDL_Nothing()`.' >>"$work/tree/docs/how-to.md"
echo 'See `kFrameCases` in `tests/frame_test.cpp`.' >>"$work/tree/docs/how-to.md"
echo 'constexpr int kFrameCases[] = {1};' >>"$work/tree/tests/frame_test.cpp"
check || fail "a true doc fails: $(cat "$work/out.txt")"
echo "ok: ${#cases[@]} changes each caught, true docs pass"
