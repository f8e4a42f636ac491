#!/usr/bin/env bash
# The Windows launcher, under Wine, finds the package appended to its own file and unpacks it into
# the prefix's common application data folder.
#   launcher_unpacks_own_file.sh LAUNCHER_EXE BOOKPACK SAMPLE_BOOK_DIR WINE_RUN
# Exits 77 (skipped) when the Linux bookpack has not been built.
set -euo pipefail
launcher=$1 bookpack=$2 samples=$3 wine_run=$4
[ -x "$bookpack" ] || { echo "no Linux bookpack at $bookpack: skipped"; exit 77; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

"$bookpack" create "$samples" --main start.html --keep --stub "$launcher" -o "$tmp/kept.exe" >/dev/null
"$bookpack" create "$samples" --main start.html --stub "$launcher" -o "$tmp/discarded.exe" >/dev/null
id=$("$bookpack" list "$tmp/kept.exe" | sed -n 's/^book id: //p')

prefix=${WINEPREFIX:-$(cd "$(dirname "$launcher")/.." && pwd)/wineprefix}
export WINEPREFIX=$prefix
folder="$prefix/drive_c/ProgramData/Tessaro/SE/$id"
rm -rf "$folder"

"$wine_run" "$tmp/kept.exe"
[ -d "$folder" ] || fail "book folder $folder missing"
diff -r "$samples" "$folder" || fail "unpacked files differ from the sample"
rm -rf "$folder"

"$wine_run" "$tmp/discarded.exe"
[ ! -e "$folder" ] || fail "book folder left behind without the keep flag"
echo "wine launcher e2e: passed"
