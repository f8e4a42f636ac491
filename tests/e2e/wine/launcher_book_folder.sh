#!/usr/bin/env bash
# The Windows launcher's book folder under Wine: two launches of one book at the same instant (the
# first to close leaves the other's files), the end of the session closing the book as a close
# does, and a damaged book's message box with its exact text, its half-written folder removed.
#   launcher_book_folder.sh LAUNCHER_EXE BOOKPACK SAMPLE_BOOK_DIR WINE_RUN DIALOG_READER_EXE STAND_IN_PLAYER_EXE
#                           WINDOW_REQUEST_EXE
# Exits 77 (skipped) when the Linux bookpack has not been built or there is no display.
set -euo pipefail
launcher=$1 bookpack=$2 sample=$3 wine_run=$4 dialog_reader=$5 stand_in=$6 window_request=$7
[ -x "$bookpack" ] || { echo "no Linux bookpack at $bookpack: skipped"; exit 77; }
. "$(dirname "$0")/../linux/window_helpers.sh"
start_display
[ -n "${DISPLAY:-}" ] || { echo "no X display: skipped"; exit 77; }
tmp=$(mktemp -d)
pids=()
own_prefix=""
cleanup() {
  for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done
  [ -z "$own_prefix" ] || WINEPREFIX=$own_prefix wineserver -k 2>/dev/null || true
  remove_tree "$tmp"
  stop_display
}
trap cleanup EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }
title="The Lighthouse Almanac"

# A prefix of its own: the registered player and the ended sessions must not reach other tests.
export WINEPREFIX="$(cd "$(dirname "$launcher")/.." && pwd)/wineprefix-book-folder"
export WINEDEBUG=-all
# Its server and desktop must not outlive the run: they keep the display of the run that started
# them, and the next run's windows then die of an X error when they close.
own_prefix=$WINEPREFIX
wineserver -k 2>/dev/null || true
[ -d "$WINEPREFIX/drive_c/windows/system32" ] || "$wine_run" wineboot -i >/dev/null 2>&1 || true
cp "$stand_in" "$WINEPREFIX/drive_c/stand_in_player.exe"
"$wine_run" reg add 'HKCR\CLSID\{D27CDB6E-AE6D-11cf-96B8-444553540000}\InprocServer32' /ve \
  /d 'C:\stand_in_player.exe' /f >/dev/null 2>&1 || fail "can't register the stand-in player"

book="$tmp/book"
full_screen_copy "$sample" "$book"
"$bookpack" create "$book" --main start.html --stub "$launcher" -o "$tmp/book.exe" >/dev/null
id=$("$bookpack" list "$tmp/book.exe" | sed -n 's/^book id: //p')
folder="$WINEPREFIX/drive_c/ProgramData/Tessaro/SE/$id"
# The prefix outlives a run: a run that was killed leaves its record, which only a sweep takes.
rm -rf "$folder"

# The ids of the visible windows titled like the book, one per line.
book_windows() { xdotool search --onlyvisible --name "^$title\$" 2>/dev/null || true; }
wait_windows() {
  for _ in $(seq 1 300); do
    [ "$(book_windows | wc -l)" -ge "$1" ] && return 0
    sleep 0.1
  done
  return 1
}
# Asks one of the book's windows to close, as its close button does (WM_CLOSE).
close_one() { "$wine_run" "$window_request" "$title" 16 0 post >/dev/null 2>&1 || fail "no book window to close"; }
# Waits until one of the processes given has ended; prints it.
wait_one_exit() {
  for _ in $(seq 1 300); do
    for p in "$@"; do kill -0 "$p" 2>/dev/null || { wait "$p" 2>/dev/null || true; echo "$p"; return 0; }; done
    sleep 0.1
  done
  return 1
}

# 1. Two launches at the same instant.
"$wine_run" "$tmp/book.exe" & a=$!
"$wine_run" "$tmp/book.exe" & b=$!
pids+=("$a" "$b")
wait_windows 2 || fail "two launches did not both show the book"
close_one
ended=$(wait_one_exit "$a" "$b") || fail "closing a window ended no launcher"
[ -f "$folder/start.html" ] || fail "closing one of two launches removed the other's book"
other=$a; [ "$ended" = "$a" ] && other=$b
close_one
wait_for_exit "$other" 30 || fail "the second launcher did not end"
[ ! -e "$folder" ] || fail "the folder stayed after both launches ended: $(ls -A "$folder")"

# 2. The session ends: the book closes as on a close, and its folder goes.
"$wine_run" "$tmp/book.exe" & pid=$!
pids+=("$pid")
wait_windows 1 || fail "no window before the end of the session"
"$wine_run" wineboot --end-session >/dev/null 2>&1 || true
wait_for_exit "$pid" 30 || fail "the end of the session did not end the launcher"
[ ! -e "$folder" ] || fail "the book folder stayed after the end of the session"

# 4. A damaged book: its third entry says it is longer than the file.
python3 - "$tmp/book.exe" "$tmp/Damaged.exe" <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
at = struct.unpack_from("<I", data, len(data) - 1052 + 40)[0] + 4
for _ in range(2):
    name_length = struct.unpack_from("<I", data, at)[0]
    at += 4 + name_length + 4 + struct.unpack_from("<i", data, at + 4 + name_length)[0]
name_length = struct.unpack_from("<I", data, at)[0]
struct.pack_into("<i", data, at + 4 + name_length, 0x7FFFFFF0)
open(sys.argv[2], "wb").write(data)
PY
windows_path=$("$wine_run" winepath -w "$tmp/Damaged.exe" 2>/dev/null | tr -d '\r')
"$wine_run" "$tmp/Damaged.exe" & pid=$!
pids+=("$pid")
text=$("$wine_run" "$dialog_reader" 60 | tr -d '\r') || fail "no message box for a damaged book"
[ "$text" = "The book $windows_path is damaged: it ends before all of its files." ] || fail "message \"$text\""
wait_for_exit "$pid" 30 || fail "the launcher did not end after OK"
[ ! -e "$folder" ] || fail "the damaged book's half-written folder stayed"
echo "wine launcher book folder e2e: passed"
