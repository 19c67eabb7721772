#!/usr/bin/env bash
# Generates the logs of the host of profiles/next-prev-reply.kvp, forwards
# each with kuravel-run and prints how many bodies came out as their authors
# wrote them. Extra arguments go to kuravel-run (such as --host-profile none).
set -euo pipefail
cd "$(dirname "$0")/../.."
build=${BUILD:-build}
cmake --build "$build" --target kuravel-run kuravel-host-logs >/dev/null
dir=$(mktemp -d)
trap 'rm -rf "$dir"' EXIT
"$build/bin/kuravel-host-logs" write "$dir"
for log in "$dir"/*.LOG; do
    "$build/bin/kuravel-run" "$@" --data "$dir/NETB.KVD" --out "${log%.LOG}.PAD" "$log" >/dev/null
done
"$build/bin/kuravel-host-logs" compare "$dir"
