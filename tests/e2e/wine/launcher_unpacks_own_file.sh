#!/usr/bin/env bash
# The Windows launcher, under Wine, finds the package appended to its own file and unpacks it into
# the prefix's common application data folder. The prefix has no Flash player, so the launcher
# reports that in a message box, which is answered with Enter; this needs an X display.
#   launcher_unpacks_own_file.sh LAUNCHER_EXE BOOKPACK SAMPLE_BOOK_DIR WINE_RUN
# Exits 77 (skipped) when the Linux bookpack has not been built or there is no display.
set -euo pipefail
launcher=$1 bookpack=$2 samples=$3 wine_run=$4
[ -x "$bookpack" ] || { echo "no Linux bookpack at $bookpack: skipped"; exit 77; }
. "$(dirname "$0")/../linux/window_helpers.sh"
. "$(dirname "$0")/wine_helpers.sh"
start_display
[ -n "${DISPLAY:-}" ] || { echo "no X display: skipped"; exit 77; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"; stop_display' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

"$bookpack" create "$samples" --main start.html --keep --stub "$launcher" -o "$tmp/kept.exe" >/dev/null
"$bookpack" create "$samples" --main start.html --stub "$launcher" -o "$tmp/discarded.exe" >/dev/null
id=$("$bookpack" list "$tmp/kept.exe" | sed -n 's/^book id: //p')

# A prefix of its own: Wine's desktop process belongs to the display of the prefix's first window
# program, and this test's display goes away when it ends.
prefix="$(cd "$(dirname "$launcher")/.." && pwd)/wineprefix-unpack"
export WINEPREFIX=$prefix WINEDEBUG=-all
[ -d "$WINEPREFIX/drive_c/windows/system32" ] || "$wine_run" wineboot -i >/dev/null 2>&1 || true
folder="$prefix/drive_c/ProgramData/Tessaro/SE/$id"
rm -rf "$folder"

answer_message "$tmp/kept.exe"
[ -d "$folder" ] || fail "book folder $folder missing"
diff -r "$samples" "$folder" || fail "unpacked files differ from the sample"
rm -rf "$folder"

answer_message "$tmp/discarded.exe"
[ ! -e "$folder" ] || fail "book folder left behind without the keep flag"
echo "wine launcher e2e: passed"
