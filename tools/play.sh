#!/usr/bin/env bash
# Installs what is missing, builds Zensora and starts it.
set -euo pipefail
cd "$(dirname "$0")/.."
tools/deps.sh
cmake -S . -B build -DCMAKE_BUILD_TYPE=Release >/dev/null
cmake --build build -j"$(nproc)" --target zensora melbrix
exec build/zensora
