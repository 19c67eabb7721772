#!/usr/bin/env bash
# Builds the Debian package in Release in build-package/, checks what it
# holds, unpacks it into a scratch root and runs the programs from there.
set -euo pipefail
cd "$(dirname "$0")/.."

fail() {
    echo "package-test: $*" >&2
    exit 1
}

cmake -S . -B build-package -G Ninja -DCMAKE_BUILD_TYPE=Release -DKURAVEL_BUILD_TESTS=OFF
cmake --build build-package
rm -f build-package/kuravel_*.deb
(cd build-package && cpack -G DEB)
debs=(build-package/kuravel_*.deb)
[ ${#debs[@]} -eq 1 ] && [ -f "${debs[0]}" ] || fail "expected one package, found: ${debs[*]}"
deb="${debs[0]}"
version="$(sed -n 's/^project(kuravel VERSION \([0-9.]*\).*/\1/p' CMakeLists.txt)"
echo "package-test: $deb"

# What the package holds.
listing="$(dpkg-deb -c "$deb" | awk '{print $NF}')"
expected=(
    ./usr/bin/kuravel
    ./usr/bin/kuravel-run
    ./usr/share/man/man1/kuravel.1.gz
    ./usr/share/man/man1/kuravel-run.1.gz
    ./usr/share/kuravel/help.html
    ./usr/share/applications/kuravel.desktop
    ./usr/share/doc/kuravel/copyright
    ./usr/share/doc/kuravel/changelog.gz
)
for pixels in 16 32 48 64 128 256; do
    expected+=("./usr/share/icons/hicolor/${pixels}x${pixels}/apps/kuravel.png")
done
for path in "${expected[@]}"; do
    grep -qxF "$path" <<<"$listing" || fail "the package lacks $path"
done
grep -q '^\./usr/share/kuravel/profiles/.*\.kvp$' <<<"$listing" || fail "the package has no host profile"

# Its dependencies come from the libraries the programs link.
depends="$(dpkg-deb -f "$deb" Depends)"
for library in libc6 libstdc++6 libqt6core6 libqt6widgets6; do
    grep -q "\b$library\b" <<<"$depends" || fail "Depends lacks $library: $depends"
done
[ "$(dpkg-deb -f "$deb" Version)" = "$version" ] || fail "the package's version is not $version"

# Debian's own checks of a package: any error fails.
lintian --fail-on error "$deb" || fail "lintian found errors in $deb"

root="$(mktemp -d)"
trap 'rm -rf "$root"' EXIT
dpkg -x "$deb" "$root"

# The programs as installed.
shown="$("$root/usr/bin/kuravel-run" --version)"
[ "$shown" = "kuravel-run $version" ] || fail "kuravel-run --version printed: $shown"
out="$root/SAKURA.PAD"
result="$("$root/usr/bin/kuravel-run" --data examples/SAKURA.KVD --out "$out" examples/MIDORI.LOG)"
[ "$result" = "回送メッセージが 3 個ありました。" ] || fail "the example forwarded: $result"
[ -s "$out" ] || fail "the example wrote no upload script"

# The window program starts and keeps running until it is ended.
QT_QPA_PLATFORM=offscreen "$root/usr/bin/kuravel" &
window=$!
sleep 2
kill -0 "$window" 2>/dev/null || { wait "$window" || true; fail "kuravel ended at start"; }
kill "$window"
wait "$window" 2>/dev/null || true

# The changelog's latest entry is of this version.
logged="$(gzip -dc "$root/usr/share/doc/kuravel/changelog.gz" | dpkg-parsechangelog -l - -S Version)"
[ "$logged" = "$version" ] || fail "the changelog's latest entry is $logged, not $version"

# The manual pages are roff, the desktop entry is valid and names what the package installs.
for page in kuravel kuravel-run; do
    gzip -dc "$root/usr/share/man/man1/$page.1.gz" | grep -q "^\.TH \"$page\" \"1\"" ||
        fail "$page.1.gz is no manual page"
done
entry="$root/usr/share/applications/kuravel.desktop"
desktop-file-validate "$entry"
grep -qx 'Exec=/usr/bin/kuravel' "$entry" || fail "the desktop entry starts: $(grep '^Exec=' "$entry")"
grep -q '^Keywords=' "$entry" || fail "the desktop entry has no Keywords"

echo "package-test: $deb holds and runs what it should"
