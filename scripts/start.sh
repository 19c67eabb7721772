#!/usr/bin/env bash
# Builds the programs and starts the window program, kuravel. It keeps its
# destination list in build/bin/kuravel.DAT, beside itself.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
exec build/bin/kuravel
