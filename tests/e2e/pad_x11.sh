#!/usr/bin/env bash
# The pad's unit tests (tests/sdl_pad_test.cpp) in a real X server (Xvfb + openbox), in a
# window and in full screen (the picture at 2x, the pointer held to it): the pointer the
# stick moved is warped there, so reading it back from the X server finds the same play
# point once the stick rests.
# Usage: pad_x11.sh BUILD_DIR SOURCE_DIR
set -uo pipefail

tests="$1/zensora_tests"
source "$2/tests/support/x_session.bash"
[ -x "$tests" ] || fail "$tests is not built"
need_tools Xvfb openbox xprop

start_x_session 1280x1024
SDL_AUDIODRIVER=dummy SDL_VIDEODRIVER=x11 timeout $((60 * slow)) "$tests" \
  --gtest_filter='Modes/SdlPad.*' >"$work/tests.log" 2>&1 || fail "the pad's tests failed under X11"
for mode in Window FullScreen; do
  grep -q "OK \] Modes/SdlPad.StickMovesThePointerAndTheSystemPointerWithIt/$mode" "$work/tests.log" ||
    fail "the stick's test did not run in $mode"
done
echo "pad tests pass under X11"
