#!/usr/bin/env bash
# Builds the programs and starts the window program, kuravel. It keeps its
# destination list in build/bin/kuravel.DAT, beside itself.
set -euo pipefail
cd "$(dirname "$0")/.."

# Qt ends a window program that finds no display with an abort: say so
# before building anything. QT_QPA_PLATFORM (offscreen, vnc) needs none.
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ] && [ -z "${QT_QPA_PLATFORM:-}" ]; then
    echo "start: kuravel is a window program and needs a display, but neither DISPLAY nor" \
        "WAYLAND_DISPLAY is set. Start it in a desktop session (or over ssh -X);" \
        "kuravel-run does the same run without a window." >&2
    exit 1
fi
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
exec build/bin/kuravel
