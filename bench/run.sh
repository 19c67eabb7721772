#!/usr/bin/env bash
# The benchmark of the forwarding run. Builds in Release in build-bench/,
# generates synthetic logs, and times kuravel-run on each log beside
# `grep -c '^Message '` (a pass that looks at every line) and `wc -l` on the
# same file, all three reading from the page cache. Every figure is the median
# of several runs. The upload script written is checked against the digest
# stored for the log's size in bench/digests.txt, so an optimisation that
# changes the output fails here.
#
#   bench/run.sh [--record] [--reps N] [--sizes "4M 40M 400M"] [--ui]
#
#   --record         store this run's digests in bench/digests.txt instead of
#                    comparing (the first run, or after a deliberate change of
#                    the generator or of the script's contents)
#   --reps N         runs of each command on each log (default 5)
#   --sizes LIST     log sizes, as kuravel-bench-gen takes them (M = 10^6 bytes)
#   --ui             also time the window program's run (kuravel-bench-ui,
#                    offscreen): from Start to its result message, which must
#                    come with the same script
#
# Exit status: 0 when every run succeeded and every digest matched, 1 otherwise.
# Missed speed or memory targets are reported, not failed.
set -euo pipefail

root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-bench"
digests="$root/bench/digests.txt"

record=0
reps=5
sizes="4M 40M 400M"
ui=0
while [ $# -gt 0 ]; do
    case "$1" in
        --record) record=1 ;;
        --reps) reps="$2"; shift ;;
        --sizes) sizes="$2"; shift ;;
        --ui) ui=1 ;;
        -h|--help) sed -n '2,22p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "run.sh: unknown option $1" >&2; exit 1 ;;
    esac
    shift
done

fail() {
    echo "" >&2
    echo "!!! BENCHMARK FAILED: $*" >&2
    exit 1
}

# ---------------------------------------------------------------- build
echo "== Building in Release in build-bench/"
targets=(kuravel-run kuravel-bench-gen kuravel-bench-time)
[ "$ui" -eq 1 ] && targets+=(kuravel-bench-ui)
cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DKURAVEL_BUILD_BENCH=ON -DKURAVEL_BUILD_TESTS=OFF -DKURAVEL_BUILD_UI="$([ "$ui" -eq 1 ] && echo ON || echo OFF)" >/dev/null
cmake --build "$build" --target "${targets[@]}" >/dev/null ||
    fail "build failed (is the command kuravel-run in cli/ yet?)"

bin="$build/bin"
timer="$bin/kuravel-bench-time"
logs="$build/logs"
work="$build/work"
mkdir -p "$logs" "$work"

# ------------------------------------------------------------- helpers
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# timed LABEL OUTFILE COMMAND...: one measurement, appended to $work/LABEL.times
timed() {
    local label="$1" out="$2"
    shift 2
    local figures
    figures="$("$timer" -o "$out" "$@")"
    set -- $figures
    [ "$3" -eq 0 ] || fail "$label exited with status $3"
    awk -v w="$1" -v m="$2" -v u="$4" -v y="$5" 'BEGIN { print w, m, u + y }' >>"$work/$label.times"
}

stored_digest() {  # stored_digest SIZE FIELD (2 log, 3 script, 4 forwarded)
    [ -f "$digests" ] && awk -v s="$1" -v f="$2" '$1 == s { print $f }' "$digests" || true
}

sha() { sha256sum "$1" | cut -d' ' -f1; }

# ---------------------------------------------------------------- runs
export LC_ALL=C  # grep and wc compare bytes, as the run does
cpu="$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)"
echo "== $(nproc) CPUs online, ${cpu:-unknown CPU}; $(grep --version | head -1); $reps runs each, medians"

declare -A row rss_of ratio_of
new_digests=""
status_lines=""

for size in $sizes; do
    log="$logs/log-$size.txt"
    data="$logs/data.txt"
    stats="$logs/log-$size.stats"
    pad="$work/out-$size.pad"
    if [ ! -s "$log" ] || [ ! -s "$stats" ] || [ "$bin/kuravel-bench-gen" -nt "$log" ]; then
        echo "== Generating the $size log"
        "$bin/kuravel-bench-gen" --size "$size" --log "$log" --data "$data" >"$stats"
    fi
    "$bin/kuravel-bench-gen" --data "$data"
    expected_forwarded="$(sed -n 's/.*forwarded=\([0-9]*\).*/\1/p' "$stats")"

    log_sha="$(sha "$log")"
    want_log="$(stored_digest "$size" 2)"
    if [ "$record" -eq 0 ] && [ -n "$want_log" ] && [ "$log_sha" != "$want_log" ]; then
        fail "the $size log differs from the one the digests were recorded for (generator changed?)"
    fi

    echo "== $size: $(cat "$stats")"
    cat "$log" >/dev/null  # into the page cache
    rm -f "$work"/*.times
    for ((r = 1; r <= reps; r++)); do
        timed grep "$work/grep.out" grep -c '^Message ' "$log"
        timed wc "$work/wc.out" wc -l "$log"
        rm -f "$pad"
        timed run "$work/run.out" "$bin/kuravel-run" --data "$data" --out "$pad" "$log"
        run_sha="$(sha "$pad")"
        if [ "$r" -eq 1 ]; then
            first_sha="$run_sha"
        elif [ "$run_sha" != "$first_sha" ]; then
            fail "$size: kuravel-run wrote different scripts in two runs"
        fi
        if [ "$ui" -eq 1 ]; then
            # It reports the seconds of the run itself, without the windows' start-up.
            rm -f "$pad.ui"
            "$bin/kuravel-bench-ui" "$log" "$data" "$pad.ui" >>"$work/ui.times" 2>"$work/ui.err" ||
                fail "$size: the window program's run failed: $(cat "$work/ui.err")"
            [ "$(sha "$pad.ui")" = "$first_sha" ] || fail "$size: the window program wrote another script"
        fi
    done

    reported="$(grep -o '[0-9][0-9]*' "$work/run.out" | tail -1 || true)"
    if [ "$reported" != "$expected_forwarded" ]; then
        status_lines+="WARNING $size: kuravel-run reports ${reported:-no} forwarded messages, the generator made $expected_forwarded"$'\n'
    fi

    # ------------------------------------------------------ digest check
    want_pad="$(stored_digest "$size" 3)"
    new_digests+="$size $log_sha $first_sha $expected_forwarded"$'\n'
    if [ "$record" -eq 1 ]; then
        status_lines+="recorded $size: script sha256 $first_sha"$'\n'
    elif [ -z "$want_pad" ]; then
        status_lines+="NOTE $size: no digest stored yet (run with --record)"$'\n'
    elif [ "$want_pad" != "$first_sha" ]; then
        fail "$size: the upload script differs from the stored digest
    stored   $want_pad
    this run $first_sha
  The output changed. If the change is deliberate, record again with --record."
    else
        status_lines+="digest OK $size: $first_sha"$'\n'
    fi

    # --------------------------------------------------------- figures
    bytes="$(stat -c %s "$log")"
    lines="$(awk '{ print $1 }' "$work/wc.out")"
    t_run="$(cut -d' ' -f1 "$work/run.times" | median)"
    t_grep="$(cut -d' ' -f1 "$work/grep.times" | median)"
    t_wc="$(cut -d' ' -f1 "$work/wc.times" | median)"
    cpu_run="$(awk '{ print $3 }' "$work/run.times" | median)"
    rss="$(cut -d' ' -f2 "$work/run.times" | sort -g | tail -1)"
    rss_of[$size]="$rss"
    ratio_of[$size]="$(awk -v a="$t_run" -v b="$t_grep" 'BEGIN { printf "%.2f", a / b }')"
    row[$size]="$(awk -v s="$size" -v by="$bytes" -v li="$lines" -v tr="$t_run" -v tg="$t_grep" \
        -v tw="$t_wc" -v rss="$rss" -v cpu="$cpu_run" 'BEGIN {
        printf "| %s | %.1f | %.2f | %.3f | %.3f | %.0f | %.1f | %.1f | %.3f | %.3f | %.2f | %.2f |",
            s, by / 1e6, li / 1e6, tr, cpu, by / 1e6 / tr, li / 1e6 / tr, rss / 1024, tg, tw, tr / tg, tr / tw }')"
    if [ "$ui" -eq 1 ]; then
        t_ui="$(cut -d' ' -f1 "$work/ui.times" | median)"
        status_lines+="$(awk -v s="$size" -v u="$t_ui" -v r="$t_run" 'BEGIN {
            printf "window program %s: %.3f s, %.2f x kuravel-run (target <= 1.2): %s", s, u, u / r, (u / r <= 1.2) ? "met" : "MISSED" }')"$'\n'
    fi
done

# ---------------------------------------------------------------- report
echo ""
echo "| log | MB | Mlines | kuravel-run s | its CPU s | MB/s | Mlines/s | peak RSS MiB | grep -c s | wc -l s | run/grep | run/wc |"
echo "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
for size in $sizes; do echo "${row[$size]}"; done
echo ""
printf "%s" "$status_lines"

# Targets: at most 1.5 x grep on the largest log; peak RSS at most 16 MiB and
# within 2 MiB between the smallest and the largest log.
first_size="${sizes%% *}"
last_size="${sizes##* }"
awk -v r="${ratio_of[$last_size]}" -v s="$last_size" 'BEGIN {
    printf "target %s: kuravel-run %.2f x grep (<= 1.5): %s\n", s, r, (r <= 1.5) ? "met" : "MISSED" }'
max_rss=0
for size in $sizes; do [ "${rss_of[$size]}" -gt "$max_rss" ] && max_rss="${rss_of[$size]}"; done
awk -v m="$max_rss" 'BEGIN { printf "target: peak RSS %.1f MiB (<= 16): %s\n", m / 1024, (m <= 16 * 1024) ? "met" : "MISSED" }'
awk -v a="${rss_of[$first_size]}" -v b="${rss_of[$last_size]}" -v f="$first_size" -v l="$last_size" 'BEGIN {
    d = b - a; if (d < 0) d = -d
    printf "target: peak RSS %s vs %s differ by %.2f MiB (<= 2): %s\n", f, l, d / 1024, (d <= 2048) ? "met" : "MISSED" }'

if [ "$record" -eq 1 ]; then
    {
        echo "# Digests of the benchmark logs and of the upload script kuravel-run writes"
        echo "# for each (sha256), with the number of messages the generator made to be"
        echo "# forwarded. Written by bench/run.sh --record; compared by every other run."
        echo "# size log-sha256 script-sha256 forwarded"
        # keep the sizes this run did not measure
        [ -f "$digests" ] && grep -v '^#' "$digests" | while read -r s rest; do
            case " $sizes " in *" $s "*) ;; *) echo "$s $rest" ;; esac
        done
        printf "%s" "$new_digests"
    } >"$digests.new"
    mv "$digests.new" "$digests"
    echo "digests written to bench/digests.txt"
fi
