#!/usr/bin/env bash
# Where kuravel-run spends its time. Builds with Release optimisation plus
# debug info and frame pointers in build-bench-prof/ and profiles one run over
# a benchmark log:
#
#   bench/profile.sh [--size 400M] [--callgrind]
#
#   default      perf record on the cpu-clock event (works without hardware
#                counters), flat profile by function and the inclusive one
#   --callgrind  valgrind's callgrind instead, on the 4M log unless --size says
#                otherwise: instructions by thread, then by function on the run's own
#                thread, exclusive and inclusive
#
# The logs are the ones bench/run.sh generates; a missing one is generated.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-bench-prof"
logs="$root/build-bench/logs"

size=""
tool=perf
while [ $# -gt 0 ]; do
    case "$1" in
        --size) size="$2"; shift ;;
        --callgrind) tool=callgrind ;;
        -h|--help) sed -n '2,14p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "profile.sh: unknown option $1" >&2; exit 1 ;;
    esac
    shift
done
[ -n "$size" ] || { [ "$tool" = perf ] && size=400M || size=4M; }

echo "== Building for profiling in build-bench-prof/"
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_CXX_FLAGS="-g -fno-omit-frame-pointer" \
    -DKURAVEL_BUILD_BENCH=ON -DKURAVEL_BUILD_TESTS=OFF -DKURAVEL_BUILD_UI=OFF >/dev/null
cmake --build "$build" --target kuravel-run kuravel-bench-gen >/dev/null

mkdir -p "$logs" "$build/work"
log="$logs/log-$size.txt"
data="$build/work/data.txt"
pad="$build/work/out.pad"
[ -s "$log" ] || "$build/bin/kuravel-bench-gen" --size "$size" --log "$log" --data "$data" >/dev/null
"$build/bin/kuravel-bench-gen" --data "$data"
cat "$log" >/dev/null
rm -f "$pad"

run=("$build/bin/kuravel-run" --data "$data" --out "$pad" "$log")
if [ "$tool" = perf ]; then
    out="$build/work/perf.data"
    perf record -q -e cpu-clock -F 4000 -g -o "$out" -- "${run[@]}" >/dev/null
    echo "== Self time by function ($size log)"
    perf report -i "$out" --stdio --no-children --sort dso,symbol --percent-limit 0.5 -g none 2>/dev/null |
        grep -v '^#' | grep -v '^$'
    echo ""
    echo "== Time including callees"
    perf report -i "$out" --stdio --children --sort symbol --percent-limit 3 -g none 2>/dev/null |
        grep -v '^#' | grep -v '^$'
else
    # One file a thread: -01 is the run's own, the others read ahead and write
    # the script beside it.
    rm -f "$build/work/callgrind.out"*
    valgrind --tool=callgrind --separate-threads=yes --callgrind-out-file="$build/work/callgrind.out" \
        "${run[@]}" >/dev/null 2>"$build/work/callgrind.log"
    out="$build/work/callgrind.out-01"
    echo "== Instructions by thread ($size log)"
    for f in "$build/work/callgrind.out"-*; do
        echo "${f##*-}: $(sed -n 's/^summary: //p' "$f")"
    done
    echo ""
    echo "== Instructions by function on the run's thread, exclusive"
    callgrind_annotate --inclusive=no "$out" 2>/dev/null | sed -n '/^Ir/,$p' | head -30
    echo ""
    echo "== Instructions by function on the run's thread, inclusive"
    callgrind_annotate --inclusive=yes "$out" 2>/dev/null | sed -n '/^Ir/,$p' | head -30
fi
