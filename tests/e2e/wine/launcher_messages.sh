#!/usr/bin/env bash
# The Windows launcher's messages under Wine, read from the message box itself with the exact text:
# no Flash player registered, then a player but a start page without its settings.
# "%s does not exist." is not reached from outside: a package's main file is one of its entries,
# and extraction either writes every entry or fails before the check.
#   launcher_messages.sh LAUNCHER_EXE BOOKPACK SAMPLE_BOOK_DIR WINE_RUN DIALOG_READER_EXE STAND_IN_PLAYER_EXE
# Exits 77 (skipped) when the Linux bookpack has not been built or there is no display.
set -euo pipefail
launcher=$1 bookpack=$2 sample=$3 wine_run=$4 dialog_reader=$5 stand_in=$6
[ -x "$bookpack" ] || { echo "no Linux bookpack at $bookpack: skipped"; exit 77; }
. "$(dirname "$0")/../linux/window_helpers.sh"
start_display
[ -n "${DISPLAY:-}" ] || { echo "no X display: skipped"; exit 77; }
tmp=$(mktemp -d)
trap 'remove_tree "$tmp"; stop_display' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }
player_key='HKCR\CLSID\{D27CDB6E-AE6D-11cf-96B8-444553540000}\InprocServer32'

# A prefix of its own: registering the stand-in player must not reach the other Wine tests.
export WINEPREFIX="$(cd "$(dirname "$launcher")/.." && pwd)/wineprefix-messages"
export WINEDEBUG=-all
[ -d "$WINEPREFIX/drive_c/windows/system32" ] || "$wine_run" wineboot -i >/dev/null 2>&1 || true

# Runs book $1 and prints the text of the message box it shows; the box is dismissed with OK and
# the launcher must then end.
message_of() {
  "$wine_run" "$1" & local pid=$!
  local text status=0
  text=$("$wine_run" "$dialog_reader" 60 | tr -d '\r') || status=$?
  [ "$status" = 0 ] || { kill "$pid" 2>/dev/null || true; fail "$1 showed no message box"; }
  wait_for_exit "$pid" 30 || { kill "$pid" 2>/dev/null || true; fail "$1 did not end after OK"; }
  printf '%s' "$text"
}
expect() {
  [ "$1" = "$2" ] || fail "message \"$1\", expected \"$2\""
}

# No player registered.
"$wine_run" reg delete "$player_key" /f >/dev/null 2>&1 || true
"$bookpack" create "$sample" --main start.html --stub "$launcher" -o "$tmp/book.exe" >/dev/null
id=$("$bookpack" list "$tmp/book.exe" | sed -n 's/^book id: //p')
msg=$(message_of "$tmp/book.exe")
expect "$msg" "Adobe Flash Player 9 is required. Please install and launch again."
[ ! -e "$WINEPREFIX/drive_c/ProgramData/Tessaro/SE/$id" ] || fail "book folder left behind after the Flash message"

# A program of ours with version 10,0,22,87 in its version resource stands in for the player.
cp "$stand_in" "$WINEPREFIX/drive_c/stand_in_player.exe"
player='C:\stand_in_player.exe'
"$wine_run" reg add "$player_key" /ve /d "$player" /f >/dev/null 2>&1 || fail "can't register the stand-in player"

# A start page that names neither its main movie nor its book document.
cp -r "$sample" "$tmp/broken"
sed -i '/urlOfFolio\|urlOfMain/d' "$tmp/broken/start.html"
"$bookpack" create "$tmp/broken" --main start.html --stub "$launcher" -o "$tmp/broken.exe" >/dev/null
id=$("$bookpack" list "$tmp/broken.exe" | sed -n 's/^book id: //p')
msg=$(message_of "$tmp/broken.exe")
expect "$msg" "There are some errors in C:\\ProgramData\\Tessaro\\SE\\$id\\start.html."
[ ! -e "$WINEPREFIX/drive_c/ProgramData/Tessaro/SE/$id" ] || fail "book folder left behind after the page message"
echo "wine launcher messages e2e: passed"
