# Sourced by the measuring scripts that compare builds of the game (bench/*.sh): takes the
# build folders given as arguments into `builds` (absolute), after sourcing the X session
# helpers, and fails unless each has zensora and zensora-sim.
# Usage: source "$here/game_builds.bash" "$@"
source "$(dirname "${BASH_SOURCE[0]}")/../tests/support/x_session.bash"
builds=()
for dir in "$@"; do builds+=("$(cd "$dir" && pwd)"); done
[ ${#builds[@]} -gt 0 ] || { echo "usage: $0 BUILD_DIR [BASE_BUILD_DIR]" >&2; exit 2; }
for build in "${builds[@]}"; do
  [ -x "$build/zensora" ] && [ -x "$build/zensora-sim" ] || fail "$build: zensora and zensora-sim must be built"
done
