#!/usr/bin/env bash
# Drives kuravel.exe (build-windows/bin, built by scripts/windows-test.sh)
# under wine on a virtual display with real clicks and keys (xdotool): a
# destination added through the destination dialog, the README example
# forwarded through 開始 (the script byte for byte the Linux build's, its
# history beside it), a second run that leaves everything out, the history
# made again from the list's menu, 中止 during a long run, and a screenshot
# of every window in build-windows/screenshots/. Wine's own desktop window
# holds the program's windows, which open where the program places them, so
# a control is clicked at its place in its window.
#   usage: scripts/windows-window-test.sh WINE README_SCRIPT_SHA256 [FOLDER]
# FOLDER holds kuravel.exe with its help and profiles (the unpacked
# package); build-windows/bin when it is not given.
set -euo pipefail
cd "$(dirname "$0")/.."
wine=$1 readme_script=$2 folder=${3:-$PWD/build-windows/bin}

export WINEPREFIX=$PWD/build-windows/wine WINEDEBUG=-all LC_ALL=C.UTF-8
gui=$PWD/build-windows/window-case
shots=$PWD/build-windows/screenshots
rm -rf "$gui" "$shots"
mkdir -p "$gui/program" "$gui/out" "$shots"
cp "$folder/kuravel.exe" "$folder/kuravel.HLP" "$gui/program/"
cp -r "$folder/profiles" "$gui/program/"
cp examples/SAKURA.KVD examples/MIDORI.LOG "$gui/"
# Drive K: is the case's folder, so the paths typed are short whatever the
# checkout's path is.
ln -sfn "$gui" "$WINEPREFIX/dosdevices/k:"

failures=0
fail() {
    echo "windows-window-test: FAIL: $*"
    failures=$((failures + 1))
}
passed() { echo "windows-window-test: ran: $*"; }

# A display of its own: Xvfb picks a free number and writes it.
Xvfb -displayfd 3 -screen 0 1280x1024x24 -nolisten tcp 3>"$gui/display" 2>/dev/null &
xvfb=$!
for _ in $(seq 50); do [ -s "$gui/display" ] && break; sleep 0.1; done
export DISPLAY=:$(cat "$gui/display")
program=""
cleanup() {
    [ -z "$program" ] || kill "$program" 2>/dev/null || true
    kill "$xvfb" 2>/dev/null || true
}
trap cleanup EXIT

# Where each window's client area begins on the desktop: its outer place as
# the program sets it, then wine's frame (a sizeable frame or a dialog's).
main_x=$((275 + 4)) main_y=$((202 + 23))
dialog_x=$((345 + 4)) dialog_y=$((134 + 23))
status_x=$((275 + 4)) status_y=$((548 + 23))

pause() { sleep "${1:-1}"; }
click() { # X Y [CLICKS]
    xdotool mousemove "$1" "$2"
    xdotool click --repeat "${3:-1}" --delay 120 1
    pause
}
in_main() { click $((main_x + $1)) $((main_y + $2)) "${3:-1}"; }
in_dialog() { click $((dialog_x + $1)) $((dialog_y + $2)); }
in_status() { click $((status_x + $1)) $((status_y + $2)); }
key() { xdotool key --delay 80 "$@"; pause; }
typed() { xdotool type --delay 40 "$1"; }
# shot NAME [WIDTHxHEIGHT+LEFT+TOP]: the desktop, or the part of it given.
shot() {
    if [ -n "${2:-}" ]; then
        import -window root -crop "$2" +repage "$shots/$1.png"
    else
        import -window root "$shots/$1.png"
    fi
}
digest() { sha256sum "$1" | cut -d' ' -f1; }

# The record the destination list keeps (a length byte and its field, then
# the format code; 0 is WTERM).
field() { # TEXT SIZE
    printf "\\x$(printf %02x ${#1})%s" "$1"
    head -c $(($2 - ${#1})) /dev/zero
}
{ field SAKURA 32; field 'K:\SAKURA.KVD' 64; field 'K:\out\' 64; field SAKURA.PAD 12
  printf '\x00'; } >"$gui/expected.DAT"

# Wine's own faces (captions, message boxes, the system's dialogs) have no
# Japanese characters; as on a Japanese Windows they take them from a
# Japanese face, here Noto Sans CJK JP (fonts-noto-cjk).
for face in Tahoma "MS Shell Dlg" "MS Shell Dlg 2" "Microsoft Sans Serif"; do
    "$wine" reg add 'HKLM\Software\Microsoft\Windows NT\CurrentVersion\FontLink\SystemLink' \
        /v "$face" /t REG_MULTI_SZ /d 'NotoSansCJK-Regular.ttc,Noto Sans CJK JP' /f >/dev/null 2>&1 || true
done

"$wine" explorer /desktop=kuravel,1280x1024 'K:\program\kuravel.exe' >/dev/null 2>&1 &
program=$!
pause 6
shot main-window 680x360+270+195

# 新規: the dialog, filled by keys in its tab order; WTERM clicked.
in_main 420 272
typed SAKURA
key Tab Tab
typed 'K:\SAKURA.KVD'
key Tab Tab
typed 'K:\out\'
key Tab
typed SAKURA.PAD
in_dialog 416 56
shot destination-dialog 540x340+340+128
# The data file's 参照 and the folder's 参照 open the system's choosers,
# which Escape closes.
in_dialog 205 88
pause 2
shot file-chooser
key Escape
in_dialog 205 156
pause 2
shot folder-chooser
key Escape
in_dialog 348 257
if cmp -s "$gui/expected.DAT" "$gui/program/kuravel.DAT"; then
    passed "a destination added through the dialog"
else
    fail "the list file is not the destination typed ($(od -c "$gui/program/kuravel.DAT" 2>&1 | head -3))"
fi
shot main-window-with-destination 680x360+270+195

# The log typed into its box, the net name taken by a double-click on the
# destination's row, and 開始.
in_main 138 86
typed 'K:\MIDORI.LOG'
in_main 430 107 2
in_main 68 272
pause 3
shot status-window-and-result
key Return
if [ "$(digest "$gui/out/SAKURA.PAD" 2>/dev/null)" = "$readme_script" ]; then
    passed "the README example forwarded through 開始"
else
    fail "開始: the script differs from the Linux build's"
fi
[ -s "$gui/out/SAKURA.PAD.history" ] || fail "開始: no history beside the script"
shot status-window 480x330+270+543

# 結果一覧 over the status window; Escape hides it.
in_status 214 264
pause 2
shot report-table 910x410+115+155
key Escape

# The same run again: the history leaves every message out.
in_main 68 272
pause 3
shot second-run
key Return
if [ "$(digest "$gui/out/SAKURA.PAD")" = "$readme_script" ]; then
    passed "a second run leaves everything out"
else
    fail "a second run: the script changed"
fi

# The history made again from the script: its file deleted, 回送記録の作り直し…
# from the menu of a right click on the row, OK to the question. The next
# 開始 leaves every message out as before.
rm -f "$gui/out/SAKURA.PAD.history"
xdotool mousemove $((main_x + 430)) $((main_y + 107)) click 3
pause
shot destination-menu 680x360+270+195
click $((main_x + 430 + 40)) $((main_y + 107 + 10))
pause
shot rebuild-question
key Return
pause 2
shot rebuild-result
key Return
if [ -s "$gui/out/SAKURA.PAD.history" ]; then
    passed "回送記録の作り直し… makes the history again"
else
    fail "回送記録の作り直し…: no history beside the script"
fi
in_main 68 272
pause 3
key Return
if [ "$(digest "$gui/out/SAKURA.PAD")" = "$readme_script" ]; then
    passed "a run after the history was made again leaves everything out"
else
    fail "a run after the history was made again: the script changed"
fi

# 中止 during a long run: the first message of the example's log again and
# again, each with a time of its own, so that every one is forwarded. The
# run stops behind a whole entry: the script ends with one, and holds fewer
# than the log has. The log is in UTF-8, which one thread reads: a log this
# size in Shift-JIS is shared out between threads and forwarded before
# 中止 can be clicked.
copies=300000
awk -v copies=$copies '
    NR < 17 || NR >= 31 { if (NR == 31) longRun(); print; next }
    NR == 20 { after = "\n"; next }
    { if (after) after = after $0 "\n"; else before = before $0 "\n" }
    function longRun(    n) {
        for (n = 0; n < copies; n++)
            printf "%sdate: 96/05/%02d %02d:%02d:%02d board:  3\r%s", before,
                   1 + int(n / 86400) % 28, int(n / 3600) % 24, int(n / 60) % 60, n % 60, after
    }' examples/MIDORI.LOG | iconv -f CP932 -t UTF-8 >"$gui/LONG.LOG"
before=$(stat -c %s "$gui/out/SAKURA.PAD")
in_main 138 86
key ctrl+a
typed 'K:\LONG.LOG'
# 開始, and 中止 at once: the run may take only a few seconds.
xdotool mousemove $((main_x + 68)) $((main_y + 272)) click 1
sleep 0.3
in_status 308 264
pause 3
shot stopped-run
key Return
# 結果一覧 offers what the stopped run did.
in_status 214 264
pause 2
if xdotool search --onlyvisible --name '回送の結果' >/dev/null; then
    passed "結果一覧 after 中止 shows the stopped run's rows"
else
    fail "結果一覧 after 中止: no report window"
fi
shot report-after-stop 910x410+115+155
key Escape
entries=$(grep -c $'^S\r$' "$gui/out/SAKURA.PAD" || true)
ends=$(tail -c 7 "$gui/out/SAKURA.PAD" | od -An -c | tr -d ' \n')
if [ "$ends" = '//\r\nS\r\n' ] && [ "$entries" -gt 3 ] && [ "$entries" -lt $((copies + 3)) ]; then
    passed "中止 stops the run behind a whole entry ($((entries - 3)) of $copies forwarded)"
else
    fail "中止: the script ends in '$ends' with $entries entries (it had $before bytes)"
fi
rm -f "$gui/LONG.LOG"

# About, Help, and 編集 on the highlighted row, left with Escape.
in_main 243 272
pause 2
shot about-box
key Return
in_main 307 272
pause 2
shot help-window
key Escape
in_main 500 272
pause 2
shot destination-dialog-edit 540x340+340+128
key Escape

# 削除 on the highlighted row asks first; OK empties the list file.
in_main 580 272
pause 1
shot delete-question
key Return
if [ -f "$gui/program/kuravel.DAT" ] && [ ! -s "$gui/program/kuravel.DAT" ]; then
    passed "削除 removes the destination from the list file"
else
    fail "削除: the list file holds $(stat -c %s "$gui/program/kuravel.DAT" 2>&1) bytes"
fi

# 終了 ends the program.
in_main 160 272
for _ in $(seq 50); do kill -0 "$program" 2>/dev/null || break; sleep 0.2; done
if kill -0 "$program" 2>/dev/null; then
    fail "終了 did not end the program"
else
    passed "終了 ends the program"
    program=""
fi

echo "windows-window-test: screenshots in $shots: $(ls "$shots" | tr '\n' ' ')"
[ "$failures" -eq 0 ]
