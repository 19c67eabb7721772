#!/usr/bin/env bash
# Builds the program and runs it on the example log: the forwarded messages
# are appended to build/SAKURA.PAD.
set -euo pipefail
cd "$(dirname "$0")/.."
cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build build
exec build/bin/kuravel-run --data examples/SAKURA.KVD --out build/SAKURA.PAD examples/MIDORI.LOG
