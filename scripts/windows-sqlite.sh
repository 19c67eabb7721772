#!/usr/bin/env bash
# windows-sqlite.sh FOLDER: puts SQLite's amalgamation (sqlite3.c, sqlite3.h)
# into FOLDER, made from Debian's own source package of SQLite, for a build
# whose target has no SQLite of its own (the MinGW-w64 cross build: Debian
# has no SQLite for it). The CMake build of the engine runs it for such a
# target and compiles the result with the target's C compiler.
#
# apt-get fetches the source package through a deb-src list of its own, with
# its package lists, caches and lock in FOLDER/apt: the system's sources,
# lists and caches are left as they are. apt checks the files against the
# archive's signed index. Once FOLDER holds the amalgamation, nothing is
# done again. Needs apt-get, dpkg-source (dpkg-dev), tclsh (tcl), make and a
# C compiler for the build machine (SQLite's build makes tools of its own).
set -euo pipefail

folder=${1:?usage: windows-sqlite.sh FOLDER}
mkdir -p "$folder"
folder=$(cd "$folder" && pwd)
if [ -s "$folder/sqlite3.c" ] && [ -s "$folder/sqlite3.h" ]; then
    echo "windows-sqlite: $(cat "$folder/VERSION" 2>/dev/null || echo SQLite) in $folder already"
    exit 0
fi

for tool in apt-get dpkg-source tclsh make cc; do
    command -v "$tool" >/dev/null || {
        echo "windows-sqlite: $tool is missing (Debian: apt-get, dpkg-dev, tcl, make, gcc)" >&2
        exit 1
    }
done

# The distribution this machine runs, from Debian's archive (another mirror
# of it through KURAVEL_DEBIAN_MIRROR), with its updates and security fixes.
. /etc/os-release
codename=${VERSION_CODENAME:?windows-sqlite: /etc/os-release names no release}
mirror=${KURAVEL_DEBIAN_MIRROR:-http://deb.debian.org/debian}
keyring=/usr/share/keyrings/debian-archive-keyring.gpg

apt=$folder/apt
rm -rf "$apt"
mkdir -p "$apt/sources" "$apt/lists/partial" "$apt/cache/archives/partial" "$apt/source"
cat >"$apt/sources/debian-source.sources" <<EOF
Types: deb-src
URIs: $mirror
Suites: $codename $codename-updates
Components: main
Signed-By: $keyring

Types: deb-src
URIs: ${mirror%/debian}/debian-security
Suites: $codename-security
Components: main
Signed-By: $keyring
EOF
# Downloads run as the user who runs this (apt's own _apt user could not
# write into FOLDER).
apt_options=(
    -o Dir::Etc::SourceList=/dev/null
    -o Dir::Etc::SourceParts="$apt/sources"
    -o Dir::State::Lists="$apt/lists"
    -o Dir::Cache="$apt/cache"
    -o APT::Sandbox::User="$(id -un)"
    -o Acquire::Languages=none
)
echo "windows-sqlite: fetching Debian's source package of SQLite ($codename)"
apt-get "${apt_options[@]}" -qq update
(cd "$apt/source" && apt-get "${apt_options[@]}" -qq source --download-only sqlite3)

dsc=$(ls "$apt/source"/sqlite3_*.dsc)
# (Its signature's key is in debian-keyring, seldom installed: the warning
# that it cannot be checked is not shown, apt has checked the files.)
dpkg-source --no-copy -x "$dsc" "$apt/source/sqlite3" >"$apt/dpkg-source.out" 2>&1 || {
    cat "$apt/dpkg-source.out" >&2
    exit 1
}
version=$(basename "$dsc" .dsc)
version=${version#sqlite3_}

# The amalgamation is made in a folder of its own inside the unpacked tree;
# the TCL extension is not built (tclsh only runs SQLite's build scripts).
mkdir -p "$apt/source/sqlite3/build"
(cd "$apt/source/sqlite3/build" && ../configure --disable-tcl >configure.out 2>&1 &&
    make -j4 sqlite3.c >make.out 2>&1) || {
    echo "windows-sqlite: making sqlite3.c failed (see $apt/source/sqlite3/build)" >&2
    exit 1
}
cp "$apt/source/sqlite3/build/sqlite3.h" "$folder/"
cp "$apt/source/sqlite3/build/sqlite3.c" "$folder/sqlite3.c.part"
mv "$folder/sqlite3.c.part" "$folder/sqlite3.c"
echo "SQLite $version (Debian source package)" >"$folder/VERSION"
rm -rf "$apt"
echo "windows-sqlite: $(cat "$folder/VERSION") in $folder"
