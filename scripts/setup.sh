#!/usr/bin/env bash
# Installs the Debian packages that building, running and testing need, when they are missing.
set -euo pipefail

packages=(
    g++ cmake ninja-build pkg-config
    libgtest-dev
    qt6-base-dev libgl-dev fonts-noto-cjk
    # Qt's own texts (the file dialog's) in Japanese.
    qt6-translations-l10n
    # The fuzzers and the second compiler: clang and its sanitizer runtimes.
    clang libclang-rt-dev
    # Manual pages, and the Debian package and its checks (scripts/package-test.sh).
    scdoc dpkg-dev file desktop-file-utils lintian
    # The forwarding history beside each upload script.
    libsqlite3-dev
    # bench/run.sh times ripgrep beside the run.
    ripgrep
    # Trying the windows by hand under a virtual display: a window manager,
    # clicks and keys, screenshots.
    xvfb openbox xdotool imagemagick
)

missing=()
for p in "${packages[@]}"; do
    dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'install ok installed' || missing+=("$p")
done

if [ ${#missing[@]} -eq 0 ]; then
    echo "setup: all packages present"
    exit 0
fi

sudo=""
[ "$(id -u)" -eq 0 ] || sudo="sudo"
echo "setup: installing ${missing[*]}"
$sudo apt-get update -qq
DEBIAN_FRONTEND=noninteractive $sudo apt-get install -y -qq --no-install-recommends "${missing[@]}"
