#!/usr/bin/env bash
# Builds kuravel-run.exe and the window program kuravel.exe for 64-bit
# Windows with MinGW-w64 (without Qt, with SQLite from Debian's source
# package) in build-windows/, and runs under wine: the platform layer's tests
# for either side (tests/platform/platform_test.cpp, on its Win32 side here),
# the UTF-8 to CP932 cases on the codec's Win32 side, the window layer's and
# the Win32 windows' tests, the window program driven with clicks and keys
# (scripts/windows-window-test.sh), and command-line cases (the README
# example gives the same script bytes as on Linux and keeps its history
# beside the script, a second run appends nothing, a script another run
# holds is refused, the shipped host profile beside the program and a
# user's own are used, the destination list beside the program is found,
# Japanese file names come through, the unpacked zip runs, and failures end
# with their exit codes).
set -euo pipefail
cd "$(dirname "$0")/.."

# ---------------------------------------------------------------- setup
# SQLite for the history is made from Debian's source package of it
# (scripts/windows-sqlite.sh): dpkg-source, tclsh and make; unzip opens
# the package. The window program is driven on a virtual display (xvfb,
# xdotool), its screenshots taken by imagemagick, its Japanese shown in
# wine's own faces from Noto Sans CJK and wine's Marlett (fonts-wine).
packages=(g++-mingw-w64-x86-64-posix wine64 googletest cmake ninja-build dpkg-dev tcl make unzip
    xvfb xdotool imagemagick fonts-noto-cjk fonts-wine)
missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done
if [ ${#missing[@]} -gt 0 ]; then
    sudo=""
    [ "$(id -u)" -eq 0 ] || sudo="sudo"
    echo "windows-test: installing ${missing[*]}"
    $sudo apt-get update -qq
    DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
fi
wine=$(command -v wine64 || echo /usr/lib/wine/wine64)

# ---------------------------------------------------------------- build
cmake -S . -B build-windows -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE=cmake/mingw-w64-x86_64.cmake \
    -DKURAVEL_WITH_QT=OFF -DKURAVEL_BUILD_TESTS=OFF \
    -DKURAVEL_GTEST_SOURCE=/usr/src/googletest >/dev/null
cmake --build build-windows
cmake --build build-windows --target kuravel_platform_tests kuravel_codec_tests \
    kuravel_window_logic_tests kuravel_win32ui_tests
exe=$PWD/build-windows/bin/kuravel-run.exe
# The package, made by CPack; its unpacked folder is run below.
rm -f build-windows/kuravel-*-windows-x86_64.zip
(cd build-windows && cpack -G ZIP >/dev/null)
package=$(ls build-windows/kuravel-*-windows-x86_64.zip)

# A wine of its own, made on the first run; UTF-8 arguments become the
# program's UTF-16 command line.
export WINEPREFIX=$PWD/build-windows/wine WINEDEBUG=-all LC_ALL=C.UTF-8
"$wine" build-windows/bin/kuravel_platform_tests.exe
"$wine" build-windows/bin/kuravel_codec_tests.exe
"$wine" build-windows/bin/kuravel_window_logic_tests.exe
"$wine" build-windows/bin/kuravel_win32ui_tests.exe

work=$PWD/build-windows/cases
rm -rf "$work"
mkdir -p "$work"

# The README example's upload script (examples/SAKURA.KVD on examples/MIDORI.LOG)
# as the Linux build writes it, and twice that, once appended to.
readme_script=16788f19a19f481a401168700fca0ac441b42d2e92b0a1d7497731519607e6ae
readme_script_twice=ce45cabf91b8195b8d9d1c54a2478eedc8598084e68b0334d29a29d027107e1b
readme_result="回送メッセージが 3 個ありました。"
readme_again="回送メッセージはありません。
回送済みのため除いたメッセージが 3 個ありました。"

# Each case counts once: failed when its run or any check after it failed.
cases=0 failures=0 case_failed=0
fail() {
    echo "windows-test: FAIL: $*"
    [ "$case_failed" -eq 1 ] || failures=$((failures + 1))
    case_failed=1
}

# run EXIT DESCRIPTION ARGS...: runs kuravel-run.exe in $work, standard
# output into $out (line ends as on Linux) and standard error into $err.
out=$work/stdout err=$work/stderr
run() {
    local expected=$1 what=$2
    shift 2
    local status=0
    cases=$((cases + 1)) case_failed=0
    (cd "$work" && "$wine" "$exe" "$@" >"$out.raw" 2>"$err") || status=$?
    tr -d '\r' <"$out.raw" >"$out"
    if [ "$status" -ne "$expected" ]; then
        fail "$what: exit status $status, expected $expected ($(head -c 300 "$err"))"
        return 1
    fi
    echo "windows-test: ran: $what (exit $status)"
}

digest() { sha256sum "$1" | cut -d' ' -f1; }

cp examples/SAKURA.KVD examples/MIDORI.LOG "$work/"

# The README example, with its history beside the script; the same run
# again, which the history leaves with nothing to append; and once more
# with --resend, which appends the messages a second time.
if run 0 "README example" --data SAKURA.KVD --out SAKURA.PAD MIDORI.LOG; then
    [ "$(cat "$out")" = "$readme_result" ] || fail "README example: printed '$(cat "$out")'"
    [ "$(digest "$work/SAKURA.PAD")" = "$readme_script" ] ||
        fail "README example: the script differs from the Linux build's"
    [ -s "$work/SAKURA.PAD.history" ] || fail "README example: no history beside the script"
fi
if run 0 "a second run appends nothing and says so" --data SAKURA.KVD --out SAKURA.PAD MIDORI.LOG; then
    [ "$(cat "$out")" = "$readme_again" ] || fail "a second run: printed '$(cat "$out")'"
    [ "$(digest "$work/SAKURA.PAD")" = "$readme_script" ] ||
        fail "a second run: the script changed"
fi
if run 0 "--resend appends again" --resend --data SAKURA.KVD --out SAKURA.PAD MIDORI.LOG; then
    [ "$(digest "$work/SAKURA.PAD")" = "$readme_script_twice" ] ||
        fail "--resend: the script is not the first one twice"
fi

# The history under a Japanese name (SQLite takes it in UTF-8).
mkdir -p "$work/送り先"
run 0 "a script with a Japanese name" --data SAKURA.KVD --out 送り先/桜.PAD MIDORI.LOG || true
if run 0 "its second run" --data SAKURA.KVD --out 送り先/桜.PAD MIDORI.LOG; then
    [ "$(cat "$out")" = "$readme_again" ] && [ -s "$work/送り先/桜.PAD.history" ] ||
        fail "a script with a Japanese name: no history kept beside it"
fi

# A run that reads its log from a pipe holds its script and history
# meanwhile: a second run on that script is refused (exit 3) and touches
# neither; the first then forwards as ever.
mkfifo "$work/held.fifo"
(cd "$work" && exec "$wine" "$exe" --data SAKURA.KVD --out HELD.PAD - \
    <held.fifo >held.out 2>&1) &
holder=$!
exec 3>"$work/held.fifo"
for _ in $(seq 100); do
    [ -e "$work/HELD.PAD.history" ] && break
    sleep 0.1
done
if run 3 "a script another run holds" --data SAKURA.KVD --out HELD.PAD MIDORI.LOG; then
    grep -q 'HELD.PAD: ' "$err" || fail "a script another run holds: said '$(cat "$err")'"
fi
cat examples/MIDORI.LOG >&3
exec 3>&-
holder_status=0
wait "$holder" || holder_status=$?
[ "$holder_status" -eq 0 ] && [ "$(digest "$work/HELD.PAD")" = "$readme_script" ] ||
    fail "a script another run holds: the holding run failed or wrote another script"

# The README example's log as the host of the shipped profile shows it,
# with that host's prompt after each text: the profile beside the program
# (profiles\next-prev-reply.kvp), named or chosen by the log's signature,
# keeps the prompts out of the bodies, so the script is the README
# example's; without a profile they are taken into the bodies.
prompt='[RET]:next  P:prev  R:reply  +:frwd  -:back  0:end >'
sed "s/^READ (R,I,S,L,N,Q) > \([NQ]\)/$prompt\1/" examples/MIDORI.LOG >"$work/NEXT.LOG"
profile_used="ホストプロファイル: next-prev-reply"
for how in "--host-profile=next-prev-reply" ""; do
    rm -f "$work"/NEXT.PAD*
    if run 0 "the host profile, ${how:-chosen by the signature}" $how \
        --data SAKURA.KVD --out NEXT.PAD NEXT.LOG; then
        [ "$(cat "$out")" = "$readme_result
$profile_used" ] || fail "the host profile: printed '$(cat "$out")'"
        [ "$(digest "$work/NEXT.PAD")" = "$readme_script" ] ||
            fail "the host profile: the script is not the README example's"
    fi
done
rm -f "$work"/NEXT.PAD*
if run 0 "no host profile" --host-profile=none --data SAKURA.KVD --out NEXT.PAD NEXT.LOG; then
    [ "$(digest "$work/NEXT.PAD")" != "$readme_script" ] ||
        fail "no host profile: the prompts were left out all the same"
fi

# A user's own profile, in %LOCALAPPDATA%\kuravel\profiles (wine's folder
# for it in the prefix), taken by its name.
user_profiles=$WINEPREFIX/drive_c/users/$(id -un)/AppData/Local/kuravel/profiles
mkdir -p "$user_profiles"
cp profiles/next-prev-reply.kvp "$user_profiles/mine.kvp"
rm -f "$work"/NEXT.PAD*
if run 0 "a user's profile" --host-profile=mine --data SAKURA.KVD --out NEXT.PAD NEXT.LOG; then
    [ "$(sed -n 2p "$out")" = "ホストプロファイル: mine" ] ||
        fail "a user's profile: printed '$(cat "$out")'"
    [ "$(digest "$work/NEXT.PAD")" = "$readme_script" ] ||
        fail "a user's profile: the script is not the README example's"
fi
rm -rf "$user_profiles"

# The list form with the default list, kuravel.DAT beside the program, in a
# folder with a Japanese name, on a log with a Japanese name. The record:
# net name, data file, output folder and script name (each a length byte and
# its field), then the format code (0: WTERM).
program=$work/回送
mkdir -p "$program"
cp "$exe" "$program/"
cp examples/MIDORI.LOG "$work/緑.LOG"
field() { # TEXT SIZE
    printf "\\x$(printf %02x ${#1})%s" "$1"
    head -c $(($2 - ${#1})) /dev/zero
}
{ field SAKURA 32; field SAKURA.KVD 64; field "" 64; field LIST.PAD 12; printf '\x00'; } \
    >"$program/kuravel.DAT"
exe_in_program=$program/kuravel-run.exe
saved_exe=$exe
exe=$exe_in_program
if run 0 "the list beside the program, Japanese names" 緑.LOG SAKURA; then
    [ "$(digest "$work/LIST.PAD")" = "$readme_script" ] ||
        fail "the list beside the program: the script differs from the Linux build's"
fi
run 64 "a NET that no destination has" 緑.LOG KAEDE || true
exe=$saved_exe

# The package unpacked: what it holds, its read-me in Shift-JIS, and its
# kuravel-run.exe forwarding with the profile beside it.
unpacked=$work/unpacked
mkdir -p "$unpacked"
unzip -q "$package" -d "$unpacked"
folder=$unpacked/$(basename "$package" .zip)
cases=$((cases + 1)) case_failed=0
for file in kuravel.exe kuravel-run.exe profiles/next-prev-reply.kvp kuravel.HLP LICENSE.txt \
    THIRD-PARTY.txt README.TXT; do
    [ -s "$folder/$file" ] || fail "the package: no $file in it"
done
iconv -f CP932 -t UTF-8 "$folder/README.TXT" | grep 'kuravel-run --data SAKURA.KVD' >/dev/null ||
    fail "the package: README.TXT is no Shift-JIS read-me"
[ "$case_failed" -eq 1 ] || echo "windows-test: ran: the package holds its files"
saved_exe=$exe
exe=$folder/kuravel-run.exe
rm -f "$work"/NEXT.PAD*
if run 0 "kuravel-run.exe from the package" --data SAKURA.KVD --out NEXT.PAD NEXT.LOG; then
    [ "$(cat "$out")" = "$readme_result
$profile_used" ] || fail "from the package: printed '$(cat "$out")'"
    [ "$(digest "$work/NEXT.PAD")" = "$readme_script" ] ||
        fail "from the package: the script is not the README example's"
fi
exe=$saved_exe

# The help names the Windows console's stop requests, not POSIX signals.
if run 0 "--help" --help; then
    grep -q '^Ctrl-C, Ctrl-Break and closing the console end the run' "$out" &&
        ! grep -q 'SIG' "$out" || fail "--help: not the Windows build's stop requests"
fi

# Failures and their exit codes.
run 1 "a missing data file" --data NONE.KVD --out X.PAD MIDORI.LOG || true
run 64 "a usage error" --data SAKURA.KVD MIDORI.LOG || true
grep -q '^kuravel-run: ' "$err" || fail "a usage error: no 'kuravel-run:' message"
run 64 "no arguments" || true
run 3 "a missing log" --data SAKURA.KVD --out X.PAD NONE.LOG || true
mkdir -p "$work/FOLDER.LOG"
run 3 "a folder as the log" --data SAKURA.KVD --out X.PAD FOLDER.LOG || true

# The package's window program, driven with real clicks and keys.
cases=$((cases + 1)) case_failed=0
scripts/windows-window-test.sh "$wine" "$readme_script" "$folder" || fail "the window program"

echo "windows-test: $((cases - failures)) passed, $failures failed"
[ "$failures" -eq 0 ]
