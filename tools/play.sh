#!/usr/bin/env bash
# Installs what is missing, builds Zensora and Melbrix for playing (no tests) and starts
# the game. Its own build folder, so that it and tools/test.sh never rebuild each other.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake -S . -B build-play -DCMAKE_BUILD_TYPE=Release -DBUILD_TESTING=OFF >/dev/null
cmake --build build-play -j"$(nproc)" --target zensora melbrix
exec build-play/zensora "$@"
