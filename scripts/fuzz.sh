#!/usr/bin/env bash
# Builds the libFuzzer targets with clang in build-fuzz/ and runs each for a
# bounded time (FUZZ_SECONDS, default 60) on a copy of its seed corpus. Any
# crash, leak or sanitizer report fails the script; the input that caused it
# is left in build-fuzz/ to become a test.
set -euo pipefail
cd "$(dirname "$0")/.."
seconds="${FUZZ_SECONDS:-60}"
targets=(fuzz_run fuzz_data_file fuzz_list_file fuzz_host_profile)

CXX=clang++ cmake -S . -B build-fuzz -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DKURAVEL_BUILD_FUZZERS=ON -DKURAVEL_BUILD_UI=OFF -DKURAVEL_BUILD_TESTS=OFF
cmake --build build-fuzz --target "${targets[@]}"

# The targets write their input to a file for every run: on a tmpfs when there is one.
[ -d /dev/shm ] && [ -w /dev/shm ] && export TMPDIR=/dev/shm
export ASAN_OPTIONS="detect_leaks=1"
export UBSAN_OPTIONS="print_stacktrace=1:halt_on_error=1"
for target in "${targets[@]}"; do
    corpus="build-fuzz/corpus/$target"
    mkdir -p "$corpus"
    cp -n "fuzz/corpus/$target/"* "$corpus/" 2>/dev/null || true
    echo "fuzz: $target for ${seconds}s"
    (cd build-fuzz && "./bin/$target" -max_total_time="$seconds" -timeout=20 -rss_limit_mb=1024 \
        -print_final_stats=1 "corpus/$target")
done
echo "fuzz: no crash in ${#targets[@]} targets"
