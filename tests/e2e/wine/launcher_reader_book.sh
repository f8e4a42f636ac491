#!/usr/bin/env bash
# The Windows launcher under Wine hands an ".opf" book to the reader program and waits for it: the
# book folder is there while the reader runs and gone once both have ended.
#   launcher_reader_book.sh LAUNCHER_EXE BOOKPACK WINE_RUN SLOW_READER_EXE
# Exits 77 (skipped) when the Linux bookpack has not been built or there is no display.
set -euo pipefail
launcher=$1 bookpack=$2 wine_run=$3 slow_reader=$4
[ -x "$bookpack" ] || { echo "no Linux bookpack at $bookpack: skipped"; exit 77; }
. "$(dirname "$0")/../linux/window_helpers.sh"
start_display
[ -n "${DISPLAY:-}" ] || { echo "no X display: skipped"; exit 77; }
tmp=$(mktemp -d)
trap 'remove_tree "$tmp"; stop_display' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }
export WINEDEBUG=-all
# The build's own prefix, as cmake/wine-run finds it for the launcher.
dir=$(cd "$(dirname "$launcher")" && pwd)
while [ "$dir" != "/" ] && [ ! -f "$dir/CMakeCache.txt" ]; do dir=$(dirname "$dir"); done
export WINEPREFIX="$dir/wineprefix"

# The reader writes its markers beside itself.
cp "$slow_reader" "$tmp/reader.exe"
export TESSARO_READER="Z:${tmp//\//\\}\\reader.exe"

mkdir -p "$tmp/src/OEBPS"
echo '<package/>' >"$tmp/src/OEBPS/Book.opf"
echo 'chapter' >"$tmp/src/OEBPS/one.xhtml"
"$bookpack" create "$tmp/src" --main OEBPS/Book.opf --stub "$launcher" -o "$tmp/book.exe" >/dev/null
id=$("$bookpack" list "$tmp/book.exe" | sed -n 's/^book id: //p')
folder="$WINEPREFIX/drive_c/ProgramData/Tessaro/SE/$id"

"$wine_run" "$tmp/book.exe" & pid=$!
for _ in $(seq 1 300); do
  [ -f "$tmp/reader.started" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
[ -f "$tmp/reader.started" ] || fail "the reader was not started"
[ -f "$folder/OEBPS/Book.opf" ] || fail "the book is not unpacked while the reader runs"
expected="C:\\ProgramData\\Tessaro\\SE\\$id\\OEBPS\\Book.opf"
[ "$(cat "$tmp/reader.started")" = "$expected" ] || fail "the reader got '$(cat "$tmp/reader.started")', expected '$expected'"
wait_for_exit "$pid" 60 || { kill "$pid" 2>/dev/null || true; fail "the launcher did not end after the reader"; }
[ -f "$tmp/reader.ended" ] || fail "the launcher ended before the reader"
[ ! -e "$folder" ] || fail "book folder left behind"
echo "wine launcher reader e2e: passed"
