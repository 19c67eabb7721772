#!/usr/bin/env bash
# The benchmark of the forwarding run. Builds in Release in build-bench/,
# generates synthetic logs, and times kuravel-run on each log beside
# `rg -c '^Message '` (ripgrep, which looks only around the bytes that can
# start a match), `grep -c '^Message '` (which looks at every line) and
# `wc -l` on the same file, all reading from the page cache. Beside them,
# `rg -c '^[MP=]'` counts the lines that begin with a byte the run itself has
# to stop at between messages (that of a header, a private header or a
# separator line): ripgrep making the search the run makes. Every figure is
# the median of several runs, wall time and CPU time (user + system) apart.
#
# kuravel-run runs twice on each log: with the generator's data file, and with
# its variant that maps no board, so that only the few private messages are
# forwarded and the run is nearly all reading. The timed runs write their
# script to a tmpfs (/dev/shm when there is one), in a folder emptied before
# each run, so that every run does the same work and the disk's write-back is
# not timed. One more run on the largest log writes to the real disk
# (build-bench/work/), timed beside `cp` of the script it writes followed by
# `sync` of the copy: what writing those bytes to that disk costs at least.
#
# Every upload script is checked against the digest stored for its log and
# data file in bench/digests.txt, so an optimisation that changes the output
# fails here.
#
# The forwarding history is timed on the largest log made with its message
# numbers at random: a run with its history into a new script, the same log
# again, and a run against a history of 5 million messages forwarded before
# (kuravel-bench-history), beside rg and the runs that keep no history.
#
#   bench/run.sh [--record | --record-new] [--reps N] [--sizes "4M 40M 400M"]
#                [--directives "10M"] [--ui]
#
#   --record         store this run's digests in bench/digests.txt instead of
#                    comparing (after a deliberate change of the generator or
#                    of the script's contents)
#   --record-new     store the digests that bench/digests.txt has no line for
#                    yet, and compare the others
#   --reps N         runs of each command on each log (default 5)
#   --sizes LIST     log sizes, as kuravel-bench-gen takes them (M = 10^6 bytes)
#   --directives LIST  also a log for each N in LIST of one forwarded message
#                    with N directive lines, for the run's peak memory, which
#                    must not grow with them ("" for none)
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

record=none
reps=5
sizes="4M 40M 400M"
directives="10M"
ui=0
while [ $# -gt 0 ]; do
    case "$1" in
        --record) record=all ;;
        --record-new) record=new ;;
        --reps) reps="$2"; shift ;;
        --sizes) sizes="$2"; shift ;;
        --ui) ui=1 ;;
        --directives) directives="$2"; shift ;;
        -h|--help) sed -n '2,40p' "$0" | sed 's/^# \{0,1\}//'; exit 0 ;;
        *) echo "run.sh: unknown option $1" >&2; exit 1 ;;
    esac
    shift
done

fail() {
    echo "" >&2
    echo "!!! BENCHMARK FAILED: $*" >&2
    exit 1
}

command -v rg >/dev/null || fail "ripgrep (rg) is missing: run scripts/setup.sh"

# ---------------------------------------------------------------- build
echo "== Building in Release in build-bench/"
targets=(kuravel-run kuravel-bench-gen kuravel-bench-time kuravel-bench-history)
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

# The timed runs' scripts: on a tmpfs when there is one, else beside the logs.
scratch_parent="$work"
[ -d /dev/shm ] && [ -w /dev/shm ] && scratch_parent=/dev/shm
scratch="$(mktemp -d "$scratch_parent/kuravel-bench.XXXXXX")"
trap 'rm -rf "$scratch"' EXIT

# ------------------------------------------------------------- helpers
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# timed LABEL OUTFILE COMMAND...: one measurement, appended to $work/LABEL.times
# as "wall-seconds peak-RSS-KiB cpu-seconds"
timed() {
    local label="$1" out="$2"
    shift 2
    local figures
    figures="$("$timer" -o "$out" "$@")"
    set -- $figures
    [ "$3" -eq 0 ] || fail "$label exited with status $3"
    awk -v w="$1" -v m="$2" -v u="$4" -v y="$5" 'BEGIN { print w, m, u + y }' >>"$work/$label.times"
}

wall_of() { cut -d' ' -f1 "$work/$1.times" | median; }
cpu_of() { cut -d' ' -f3 "$work/$1.times" | median; }

# empty_folder DIR: DIR exists and holds nothing, so that a run finds no script
# and nothing beside it (such as its history) from the run before.
empty_folder() { rm -rf "$1" && mkdir -p "$1"; }

stored_digest() {  # stored_digest KEY FIELD (2 log, 3 script, 4 forwarded)
    [ -f "$digests" ] && awk -v s="$1" -v f="$2" '$1 == s { print $f }' "$digests" || true
}

sha() { sha256sum "$1" | cut -d' ' -f1; }

fs_type() { df --output=fstype "$1" | tail -1; }  # the file system a path is on

# ---------------------------------------------------------------- runs
export LC_ALL=C  # grep and wc compare bytes, as the run does
cpu="$(sed -n 's/^model name[[:space:]]*: //p' /proc/cpuinfo | head -1)"
echo "== $(nproc) CPUs online, ${cpu:-unknown CPU}; $(rg --version | head -1); $(grep --version | head -1)"
echo "== $reps runs each, medians; timed scripts in $scratch_parent ($(fs_type "$scratch_parent"))"

data="$logs/data.txt"
unmapped_data="$logs/data-unmapped.txt"
"$bin/kuravel-bench-gen" --data "$data" --unmapped-data "$unmapped_data"

cases="mapped unmapped"
data_of() { [ "$1" = mapped ] && echo "$data" || echo "$unmapped_data"; }
key_of() { [ "$2" = mapped ] && echo "$1" || echo "$1-unmapped"; }  # key_of SIZE CASE

declare -A tool_row run_row rss_of wall_ratio cpu_ratio script_of
new_digests=""
status_lines=""

for size in $sizes; do
    log="$logs/log-$size.txt"
    stats="$logs/log-$size.stats"
    if [ ! -s "$log" ] || [ ! -s "$stats" ] || [ "$bin/kuravel-bench-gen" -nt "$log" ]; then
        echo "== Generating the $size log"
        "$bin/kuravel-bench-gen" --size "$size" --log "$log" --data "$data" >"$stats"
    fi
    declare -A expected_forwarded=(
        [mapped]="$(sed -n 's/.* forwarded=\([0-9]*\).*/\1/p' "$stats")"
        [unmapped]="$(sed -n 's/.* forwarded_private=\([0-9]*\).*/\1/p' "$stats")"
    )

    log_sha="$(sha "$log")"
    want_log="$(stored_digest "$size" 2)"
    if [ "$record" != all ] && [ -n "$want_log" ] && [ "$log_sha" != "$want_log" ]; then
        fail "the $size log differs from the one the digests were recorded for (generator changed?)"
    fi

    echo "== $size: $(cat "$stats")"
    cat "$log" >/dev/null  # into the page cache
    rm -f "$work"/*.times
    declare -A first_sha=()
    for ((r = 1; r <= reps; r++)); do
        timed rg "$work/rg.out" rg -c '^Message ' "$log"
        timed rg-stops "$work/rg-stops.out" rg -c '^[MP=]' "$log"
        timed grep "$work/grep.out" grep -c '^Message ' "$log"
        timed wc "$work/wc.out" wc -l "$log"
        for c in $cases; do
            folder="$scratch/$c"
            empty_folder "$folder"
            timed "run-$c" "$work/run-$c.out" "$bin/kuravel-run" --data "$(data_of "$c")" \
                --out "$folder/out.pad" "$log"
            run_sha="$(sha "$folder/out.pad")"
            if [ "$r" -eq 1 ]; then
                first_sha[$c]="$run_sha"
            elif [ "$run_sha" != "${first_sha[$c]}" ]; then
                fail "$size ($c): kuravel-run wrote different scripts in two runs"
            fi
        done
        if [ "$ui" -eq 1 ]; then
            # It reports the seconds of the run itself, without the windows' start-up.
            empty_folder "$scratch/ui"
            "$bin/kuravel-bench-ui" "$log" "$data" "$scratch/ui/out.pad" >>"$work/ui.times" 2>"$work/ui.err" ||
                fail "$size: the window program's run failed: $(cat "$work/ui.err")"
            [ "$(sha "$scratch/ui/out.pad")" = "${first_sha[mapped]}" ] ||
                fail "$size: the window program wrote another script"
        fi
    done
    script_of[$size]="$scratch/mapped/out.pad"

    bytes="$(stat -c %s "$log")"
    lines="$(awk '{ print $1 }' "$work/wc.out")"
    t_rg="$(wall_of rg)"
    c_rg="$(cpu_of rg)"
    t_stops="$(wall_of rg-stops)"
    t_grep="$(wall_of grep)"
    tool_row[$size]="$(awk -v s="$size" -v by="$bytes" -v li="$lines" -v tr="$t_rg" -v cr="$c_rg" \
        -v ts="$t_stops" -v cs="$(cpu_of rg-stops)" \
        -v tg="$t_grep" -v cg="$(cpu_of grep)" -v tw="$(wall_of wc)" -v cw="$(cpu_of wc)" 'BEGIN {
        printf "| %s | %.1f | %.2f | %.3f | %.3f | %.3f | %.3f | %.3f | %.3f | %.3f | %.3f |",
            s, by / 1e6, li / 1e6, tr, cr, ts, cs, tg, cg, tw, cw }')"

    for c in $cases; do
        key="$(key_of "$size" "$c")"
        want="${expected_forwarded[$c]}"
        reported="$(grep -o '[0-9][0-9]*' "$work/run-$c.out" | tail -1 || true)"
        if [ "$reported" != "$want" ]; then
            status_lines+="WARNING $key: kuravel-run reports ${reported:-no} forwarded messages, the generator made $want"$'\n'
        fi

        # -------------------------------------------------- digest check
        sha_now="${first_sha[$c]}"
        want_pad="$(stored_digest "$key" 3)"
        line="$key $log_sha $sha_now $want"
        if [ "$record" = all ] || { [ "$record" = new ] && [ -z "$want_pad" ]; }; then
            new_digests+="$line"$'\n'
            status_lines+="recorded $key: script sha256 $sha_now"$'\n'
        elif [ -z "$want_pad" ]; then
            status_lines+="NOTE $key: no digest stored yet (run with --record-new)"$'\n'
        elif [ "$want_pad" != "$sha_now" ]; then
            fail "$key: the upload script differs from the stored digest
    stored   $want_pad
    this run $sha_now
  The output changed. If the change is deliberate, record again with --record."
        else
            status_lines+="digest OK $key: $sha_now"$'\n'
        fi

        # ------------------------------------------------------ figures
        t_run="$(wall_of "run-$c")"
        c_run="$(cpu_of "run-$c")"
        rss="$(cut -d' ' -f2 "$work/run-$c.times" | sort -g | tail -1)"
        rss_of[$key]="$rss"
        wall_ratio[$key]="$(awk -v a="$t_run" -v b="$t_rg" 'BEGIN { printf "%.2f", a / b }')"
        cpu_ratio[$key]="$(awk -v a="$c_run" -v b="$c_rg" 'BEGIN { printf "%.2f", a / b }')"
        run_row[$key]="$(awk -v k="$key" -v f="$reported" -v sb="$(stat -c %s "$scratch/$c/out.pad")" \
            -v by="$bytes" -v tr="$t_run" -v cr="$c_run" -v rss="$rss" -v tg="$t_grep" \
            -v ts="$t_stops" -v wr="${wall_ratio[$key]}" -v cx="${cpu_ratio[$key]}" 'BEGIN {
            printf "| %s | %s | %.1f | %.3f | %.3f | %.0f | %.1f | %.2f | %.2f | %.2f | %.2f |",
                k, f, sb / 1e6, tr, cr, by / 1e6 / tr, rss / 1024, wr, cx, tr / ts, tr / tg }')"
    done
    if [ "$ui" -eq 1 ]; then
        t_ui="$(cut -d' ' -f1 "$work/ui.times" | median)"
        status_lines+="$(awk -v s="$size" -v u="$t_ui" -v r="$(wall_of run-mapped)" 'BEGIN {
            printf "window program %s: %.3f s, %.2f x kuravel-run (target <= 1.1): %s", s, u, u / r, (u / r <= 1.1) ? "met" : "MISSED" }')"$'\n'
    fi
done

# ------------------------------------- one message with many directive lines
# Every directive line is evaluated and written, but only a bounded number of
# them is held: the run's peak memory is that of the other logs.
for n in $directives; do
    dlog="$logs/log-dir$n.txt"
    if [ ! -s "$dlog" ] || [ "$bin/kuravel-bench-gen" -nt "$dlog" ]; then
        echo "== Generating the log of one message with $n directive lines"
        "$bin/kuravel-bench-gen" --size 1 --directive-lines "$n" --log "$dlog" --data "$data" \
            >"$logs/log-dir$n.stats"
    fi
    rm -f "$work/run-dir.times"
    for ((r = 1; r <= reps; r++)); do
        empty_folder "$scratch/dir"
        timed run-dir "$work/run-dir.out" "$bin/kuravel-run" --data "$data" \
            --out "$scratch/dir/out.pad" "$dlog"
    done
    rss="$(cut -d' ' -f2 "$work/run-dir.times" | sort -g | tail -1)"
    status_lines+="$(awk -v n="$n" -v by="$(stat -c %s "$dlog")" -v t="$(wall_of run-dir)" \
        -v sb="$(stat -c %s "$scratch/dir/out.pad")" -v rss="$rss" 'BEGIN {
        printf "one message with %s directive lines: %.0f MB log, %.0f MB script, %.3f s, peak RSS %.1f MiB (<= 16): %s",
            n, by / 1e6, sb / 1e6, t, rss / 1024, (rss <= 16 * 1024) ? "met" : "MISSED" }')"$'\n'
done

# ------------------------------------------------------ the forwarding history
# On the largest log with each board's message numbers at random (so that the
# keys of a history are not in the log's order): the run with its history
# against a new script, the same log again (every message looked up, none
# written), and the run against a history of $history_messages messages
# forwarded before, beside rg making the run's search and the runs that keep
# no history. The script goes into an emptied folder each time.
history_messages=5000000
first_size="${sizes%% *}"
last_size="${sizes##* }"
rlog="$logs/log-$last_size-random.txt"
if [ ! -s "$rlog" ] || [ "$bin/kuravel-bench-gen" -nt "$rlog" ]; then
    echo "== Generating the $last_size log with message numbers at random"
    "$bin/kuravel-bench-gen" --size "$last_size" --random-numbers yes --log "$rlog" --data "$data" \
        >"$logs/log-$last_size-random.stats"
fi
big="$scratch/big-history"
empty_folder "$big"
: >"$big/out.pad"
echo "== A history of $history_messages messages"
"$bin/kuravel-bench-history" "$history_messages" "$big/out.pad"
cat "$rlog" >/dev/null
rm -f "$work"/h-*.times
for ((r = 1; r <= reps; r++)); do
    timed h-rg "$work/h-rg.out" rg -c '^[MP=]' "$rlog"
    empty_folder "$scratch/h"
    timed h-unmapped "$work/h-unmapped.out" "$bin/kuravel-run" --data "$unmapped_data" \
        --out "$scratch/h/unmapped.pad" "$rlog"
    timed h-stdout "$scratch/h/stdout.pad" "$bin/kuravel-run" --data "$data" --out - "$rlog"
    timed h-first "$work/h-first.out" "$bin/kuravel-run" --data "$data" --out "$scratch/h/out.pad" "$rlog"
    timed h-again "$work/h-again.out" "$bin/kuravel-run" --data "$data" --out "$scratch/h/out.pad" "$rlog"
    cmp -s "$scratch/h/out.pad" "$scratch/h/stdout.pad" ||
        fail "$last_size-random: the script with a history differs from the one on standard output"
    grep -q '回送メッセージはありません' "$work/h-again.out" ||
        fail "$last_size-random: the same log again forwarded messages: $(cat "$work/h-again.out")"
    empty_folder "$scratch/h5"
    cp "$big/out.pad.history" "$scratch/h5/"
    : >"$scratch/h5/out.pad"
    timed h-large "$work/h-large.out" "$bin/kuravel-run" --data "$data" --out "$scratch/h5/out.pad" "$rlog"
    cmp -s "$scratch/h/out.pad" "$scratch/h5/out.pad" ||
        fail "$last_size-random: the run against the large history wrote another script"
done
key="$last_size-random"
sha_now="$(sha "$scratch/h/out.pad")"
want_pad="$(stored_digest "$key" 3)"
if [ "$record" = all ] || { [ "$record" = new ] && [ -z "$want_pad" ]; }; then
    new_digests+="$key $(sha "$rlog") $sha_now $(grep -o '[0-9][0-9]*' "$work/h-first.out" | tail -1)"$'\n'
    status_lines+="recorded $key: script sha256 $sha_now"$'\n'
elif [ -z "$want_pad" ]; then
    status_lines+="NOTE $key: no digest stored yet (run with --record-new)"$'\n'
elif [ "$want_pad" != "$sha_now" ]; then
    fail "$key: the upload script differs from the stored digest $want_pad"
else
    status_lines+="digest OK $key: $sha_now"$'\n'
fi
history_rss=0
for label in h-unmapped h-stdout h-first h-again h-large; do
    m="$(cut -d' ' -f2 "$work/$label.times" | sort -g | tail -1)"
    [ "$m" -gt "$history_rss" ] && history_rss="$m"
done
history_lines="$(awk -v g="$(wall_of h-rg)" -v u="$(wall_of h-unmapped)" -v o="$(wall_of h-stdout)" \
    -v f="$(wall_of h-first)" -v a="$(wall_of h-again)" -v l="$(wall_of h-large)" \
    -v n="$history_messages" -v m="$history_rss" -v k="$key" 'BEGIN {
    printf "| %s run | wall s | ratio |\n|---|---:|---:|\n", k
    printf "| rg -c %s | %.3f | 1 |\n", "'"'^[MP=]'"'", g
    printf "| data file that maps no board | %.3f | %.2f |\n", u, u / g
    printf "| forwarding to --out - (no history) | %.3f | %.2f |\n", o, o / g
    printf "| forwarding with its history | %.3f | %.2f |\n", f, f / g
    printf "| the same log again | %.3f | %.2f |\n", a, a / g
    printf "| against a history of %d messages | %.3f | %.2f (%.2f x the empty history) |\n", n, l, l / g, l / f
    printf "target history %s: with its history %.2f x rg (<= 2.0): %s; again %.2f (<= 1.2): %s; no board %.2f (<= 1.2): %s; %d-message history %.2f x empty (<= 1.2): %s; peak RSS %.1f MiB (<= 24): %s\n",
        k, f / g, (f / g <= 2.0) ? "met" : "MISSED", a / g, (a / g <= 1.2) ? "met" : "MISSED",
        u / g, (u / g <= 1.2) ? "met" : "MISSED", n, l / f, (l / f <= 1.2) ? "met" : "MISSED",
        m / 1024, (m <= 24 * 1024) ? "met" : "MISSED" }')"

# ------------------------------------------------ one run on the real disk
# Both write the same bytes into an emptied folder on the disk after a sync of
# that disk, and end when the bytes are on it: the run by its own means and a
# sync of the script after it (a no-op once the run syncs it itself), cp by
# the sync of its copy.
disk="$work/disk"
disk_log="$logs/log-$last_size.txt"
disk_script="${script_of[$last_size]}"
rm -f "$work"/disk-*.times
empty_folder "$disk"
sync -f "$disk"
timed disk-run "$work/disk-run.out" "$bin/kuravel-run" --data "$data" --out "$disk/out.pad" "$disk_log"
timed disk-run-sync /dev/null sync "$disk/out.pad"
[ "$(sha "$disk/out.pad")" = "$(sha "$disk_script")" ] ||
    fail "$last_size: kuravel-run wrote another script on the disk than on $scratch_parent"
empty_folder "$disk"
sync -f "$disk"
timed disk-cp /dev/null sh -c 'cp -- "$1" "$2" && sync -- "$2"' sh "$disk_script" "$disk/copy.pad"
rm -rf "$disk"
disk_line="$(awk -v s="$last_size" -v fs="$(fs_type "$work")" -v mb="$(stat -c %s "$disk_script")" \
    -v r="$(wall_of disk-run)" -v y="$(wall_of disk-run-sync)" -v c="$(wall_of disk-cp)" 'BEGIN {
    printf "on the disk (%s) %s: kuravel-run %.3f s, then sync of its script %.3f s; cp + sync of %.1f MB %.3f s; run with sync / cp + sync %.2f",
        fs, s, r, y, mb / 1e6, c, (r + y) / c }')"

# ---------------------------------------------------------------- report
echo ""
echo "| log | MB | Mlines | rg -c s | rg CPU s | rg -c '^[MP=]' s | its CPU s | grep -c s | grep CPU s | wc -l s | wc CPU s |"
echo "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
for size in $sizes; do echo "${tool_row[$size]}"; done
echo ""
echo "| run | forwarded | script MB | kuravel-run s | its CPU s | MB/s | peak RSS MiB | run/rg wall | run/rg CPU | run/rg '^[MP=]' wall | run/grep wall |"
echo "|---|---:|---:|---:|---:|---:|---:|---:|---:|---:|---:|"
for size in $sizes; do
    for c in $cases; do echo "${run_row[$(key_of "$size" "$c")]}"; done
done
echo ""
echo "$history_lines"
echo ""
echo "$disk_line"
printf "%s" "$status_lines"

# Targets on the largest log, with either data file: wall time at most 1.0 x
# rg's and CPU time at most 1.5 x rg's. Peak RSS at most 24 MiB (the history's
# page cache, 6 MiB, among it) and within 2 MiB between the smallest and the
# largest log.
for c in $cases; do
    key="$(key_of "$last_size" "$c")"
    awk -v k="$key" -v w="${wall_ratio[$key]}" -v c="${cpu_ratio[$key]}" 'BEGIN {
        printf "target %s: kuravel-run %.2f x rg wall (<= 1.0): %s; %.2f x rg CPU (<= 1.5): %s\n",
            k, w, (w <= 1.0) ? "met" : "MISSED", c, (c <= 1.5) ? "met" : "MISSED" }'
done
max_rss=0
for key in "${!rss_of[@]}"; do [ "${rss_of[$key]}" -gt "$max_rss" ] && max_rss="${rss_of[$key]}"; done
awk -v m="$max_rss" 'BEGIN { printf "target: peak RSS %.1f MiB (<= 24): %s\n", m / 1024, (m <= 24 * 1024) ? "met" : "MISSED" }'
awk -v a="${rss_of[$first_size]}" -v b="${rss_of[$last_size]}" -v f="$first_size" -v l="$last_size" 'BEGIN {
    d = b - a; if (d < 0) d = -d
    printf "target: peak RSS %s vs %s differ by %.2f MiB (<= 2): %s\n", f, l, d / 1024, (d <= 2048) ? "met" : "MISSED" }'

if [ "$record" != none ]; then
    {
        echo "# Digests of the benchmark logs and of the upload script kuravel-run writes"
        echo "# for each (sha256), with the number of messages the generator made to be"
        echo "# forwarded. SIZE is the run with the generator's data file, SIZE-unmapped"
        echo "# the run with its variant that maps no board. Written by bench/run.sh"
        echo "# --record or --record-new; compared by every other run."
        echo "# key log-sha256 script-sha256 forwarded"
        # keep the lines this run did not record
        [ -f "$digests" ] && grep -v '^#' "$digests" | while read -r key rest; do
            case "$new_digests" in "$key "* | *$'\n'"$key "*) ;; *) echo "$key $rest" ;; esac
        done
        printf "%s" "$new_digests"
    } >"$digests.new"
    mv "$digests.new" "$digests"
    echo "digests written to bench/digests.txt"
fi
