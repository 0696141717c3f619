#!/usr/bin/env bash
# Checks which folder may include which, so the layout stays as docs/architecture.md draws it.
# Usage: tools/check_includes.sh [SOURCE_DIR]; prints each offending line, exit 1 if any.
set -euo pipefail
cd "${1:-$(dirname "$0")/..}"

status=0
# forbid FOLDER PATTERN WHY [GREP-OPTION...]: no file below FOLDER may have an include
# line matching PATTERN.
forbid() {
  local folder=$1 pattern=$2 why=$3 hits
  shift 3
  hits=$(grep -rnE --include='*.h' --include='*.cpp' "$@" "^#include [<\"]($pattern)" "$folder" || true)
  [ -z "$hits" ] && return 0
  printf '%s\n%s\n\n' "$why:" "$hits" >&2
  status=1
}

product=(base cli fileio settings media stage play shell music musicsetup tools/sim)

forbid base 'cli/|media/|stage/|play/|shell/|music/|musicsetup/|tools/|fileio/|settings/' "what every folder may include includes nothing of the programs"
forbid cli 'media/|stage/|play/|shell/|music/|musicsetup/|tools/|fileio/|settings/' "the option table includes nothing of the programs"
forbid fileio 'media/|stage/|play/|shell/|music/|musicsetup/|tools/|settings/' "careful file handling includes nothing of the game or its libraries"
forbid settings 'cli/|media/|stage/|play/|shell/|music/|musicsetup/|tools/|resources/' "the settings entry includes only fileio and base"
forbid media 'shell/|play/|music/|stage/|musicsetup/|settings/' "the platform layer includes no game code"
forbid stage 'shell/|play/|music/|musicsetup/|settings/' "the display, pictures and effects include no screen or music code"
forbid play 'shell/|music/|musicsetup/|settings/' "play takes its options as a value and includes no shell or music code"
forbid music 'shell/|play/|stage/|musicsetup/|settings/|media/(sdl|headless|codecs)/' "the music player talks to the seam only"
forbid musicsetup 'shell/|play/|stage/|media/|music/|tools/' "Melbrix shares only the settings entry, fileio and cli with the game"
forbid tools/measure 'shell/|play/|stage/|music/|musicsetup/|settings/|tools/' "a measuring tool drives media/ and the resources, nothing of the game"
for f in media/*.h media/*.cpp; do
  forbid "$f" 'media/(sdl|headless|codecs)/' "the seam includes neither backend nor decoders"
done
# Below the seam, each folder of media/ includes only the folders beneath it.
top_level='media/[a-z_]+\.h'
forbid media/drawing "media/(input|recording|trace|sdl|headless|codecs)/|$top_level" \
  "drawing includes nothing else of media/"
forbid media/input "media/(recording|trace|sdl|headless|codecs)/|$top_level" \
  "the input includes of media/ only drawing's rectangles and sizes"
forbid media/trace "media/(input|recording|sdl|headless|codecs)/|$top_level" \
  "the trace includes of media/ only drawing's rectangles"
forbid media/recording 'media/(trace|sdl|headless|codecs)/|media/platform\.h' \
  "the read stream and its file forms include input and drawing, and of the seam only its answers' types"
for folder in media/headless stage play shell music settings musicsetup tools/sim; do
  forbid "$folder" 'media/sdl/' "only the game's main includes the SDL backend" --exclude='*_main.cpp'
done
# SDL's headers: only the SDL backend, the decoders built on SDL's libraries and the
# measuring tool that drives SDL's sound itself.
for folder in "${product[@]}"; do
  for f in $(find "$folder" -name '*.h' -o -name '*.cpp'); do
    case "$f" in media/sdl/* | media/codecs/*) continue ;; esac
    forbid "$f" 'SDL|media/codecs/sdl_handles\.h' "only media/sdl and media/codecs include SDL headers"
  done
done
# Trace events are named in one place only, so the documented list stays complete.
hits=$(grep -rnE --include='*.h' --include='*.cpp' 'TraceEvent\("' "${product[@]}" |
  grep -v '^media/trace/trace_events\.cpp:' || true)
if [ -n "$hits" ]; then
  printf '%s\n%s\n\n' "trace events are made by media/trace/trace_events.h only:" "$hits" >&2
  status=1
fi
exit $status
