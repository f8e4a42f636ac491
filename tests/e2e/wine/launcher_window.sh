#!/usr/bin/env bash
# The Windows launcher, under Wine, with a Flash player registered: the sample book opens in a
# window over the work area titled with its start page's title, and Escape closes it when the page
# asks for full screen. Wine has no browser engine here, so the page itself stays empty.
#   launcher_window.sh LAUNCHER_EXE BOOKPACK SAMPLE_BOOK_DIR WINE_RUN STAND_IN_PLAYER_EXE
# Exits 77 (skipped) when the Linux bookpack has not been built or there is no display.
set -euo pipefail
launcher=$1 bookpack=$2 sample=$3 wine_run=$4 stand_in=$5
[ -x "$bookpack" ] || { echo "no Linux bookpack at $bookpack: skipped"; exit 77; }
. "$(dirname "$0")/../linux/window_helpers.sh"
start_display
[ -n "${DISPLAY:-}" ] || { echo "no X display: skipped"; exit 77; }
tmp=$(mktemp -d)
trap 'remove_tree "$tmp"; stop_display' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }
title="The Lighthouse Almanac"

# A prefix of its own: the registered player must not reach the other Wine tests.
export WINEPREFIX="$(cd "$(dirname "$launcher")/.." && pwd)/wineprefix-window"
export WINEDEBUG=-all
[ -d "$WINEPREFIX/drive_c/windows/system32" ] || "$wine_run" wineboot -i >/dev/null 2>&1 || true
# A program of ours with version 10,0,22,87 in its version resource stands in for the player.
cp "$stand_in" "$WINEPREFIX/drive_c/stand_in_player.exe"
player='C:\stand_in_player.exe'
"$wine_run" reg add 'HKCR\CLSID\{D27CDB6E-AE6D-11cf-96B8-444553540000}\InprocServer32' /ve /d "$player" /f \
  >/dev/null 2>&1 || fail "can't register the stand-in player"

book="$tmp/book"
full_screen_copy "$sample" "$book"
"$bookpack" create "$book" --main start.html --stub "$launcher" -o "$tmp/book.exe" >/dev/null
id=$("$bookpack" list "$tmp/book.exe" | sed -n 's/^book id: //p')
folder="$WINEPREFIX/drive_c/ProgramData/Tessaro/SE/$id"

start=$(date +%s%N)
"$wine_run" "$tmp/book.exe" & pid=$!
w=""
for _ in $(seq 1 300); do
  w=$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null | head -1 || true)
  [ -n "$w" ] && break
  kill -0 "$pid" 2>/dev/null || break
  sleep 0.1
done
[ -n "$w" ] || { kill "$pid" 2>/dev/null || true; fail "no window titled '$title'"; }
echo "window visible after $(( ($(date +%s%N) - start) / 1000000 )) ms"
[ -f "$folder/start.html" ] || fail "the book is not unpacked while its window is open"

# Over the work area: the client area lies within the screen and takes most of it.
read -r sw sh < <(xdotool getdisplaygeometry)
eval "$(xdotool getwindowgeometry --shell "$w")"
[ "$WIDTH" -gt $((sw * 9 / 10)) ] && [ "$HEIGHT" -gt $((sh * 8 / 10)) ] ||
  fail "window of ${WIDTH}x$HEIGHT on a screen of ${sw}x$sh"

for _ in $(seq 1 20); do
  xdotool windowfocus --sync "$w" 2>/dev/null || true
  xdotool key Escape
  wait_for_exit "$pid" 1 && break
done
kill -0 "$pid" 2>/dev/null && { kill "$pid" 2>/dev/null || true; fail "Escape did not close the window of a full-screen book"; }
[ ! -e "$folder" ] || fail "book folder left behind"
echo "wine launcher window e2e: passed"
