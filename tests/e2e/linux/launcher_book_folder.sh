#!/usr/bin/env bash
# The book folder's life with the real launcher, on an X display of its own with a private session
# bus and private XDG folders: two launches of one book at the same instant (closing one leaves the
# other's files), SIGTERM, SIGINT and SIGHUP closing the book as a close does, a damaged book's
# message box (its text and its information icon read through the accessibility bus), the line on
# standard error without a display, a reader that hands the book on and the sweep a day later, a
# second package with the same id, and nothing left in the XDG folders but the book cache and what
# the desktop's libraries keep for every program (Mesa, fontconfig, GStreamer's registry, the sound
# server's client).
#   launcher_book_folder.sh LAUNCHER BOOKPACK SAMPLE_BOOK_DIR
set -euo pipefail
launcher=$1 bookpack=$2 sample=$3
here=$(cd "$(dirname "$0")" && pwd)
command -v dbus-run-session >/dev/null || { echo "SKIPPED: no dbus-run-session" >&2; exit 77; }
if [ -z "${TESSARO_E2E_PRIVATE_BUS:-}" ]; then
  TESSARO_E2E_PRIVATE_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
  { echo "SKIPPED: no python3-gi with Atspi to read message boxes" >&2; exit 77; }
. "$here/window_helpers.sh"
start_display
[ -n "${DISPLAY:-}" ] || { echo "SKIPPED: no X display" >&2; exit 77; }
use_private_folders
use_installed_flash_runtime
fail() { echo "FAILED: $*" >&2; exit 1; }
title="The Lighthouse Almanac"
book_src="$tmp/sample"
full_screen_copy "$sample" "$book_src"
"$bookpack" create "$book_src" --main start.html --stub "$launcher" -o "$tmp/Book" >/dev/null
id=$("$bookpack" list "$tmp/Book" | sed -n 's/^book id: //p')
folder="$XDG_CACHE_HOME/Tessaro/SE/$id"

# Closes window $1 of launcher $2 with Escape and waits for that launcher to end.
close_window() {
  local w=$1 pid=$2
  for _ in $(seq 1 40); do
    xdotool windowfocus --sync "$w" 2>/dev/null || true
    xdotool key Escape
    wait_for_exit "$pid" 1 && return 0
  done
  fail "launcher $pid did not end after Escape"
}

# 1. Two launches at the same instant share the folder; the first to close leaves the other's book.
"$tmp/Book" & a=$!
"$tmp/Book" & b=$!
pids+=("$a" "$b")
wa=$(wait_for_window "$a" "$title"); wb=$(wait_for_window "$b" "$title")
[ -n "$wa" ] && [ -n "$wb" ] || fail "two launches did not both show the book"
close_window "$wa" "$a"
[ -f "$folder/start.html" ] || fail "closing one of two launches removed the other's book"
diff -r -x '.tessaro-*' "$book_src" "$folder" >/dev/null || fail "the open book's files changed"
close_window "$wb" "$b"
[ ! -e "$folder" ] || fail "the folder stayed after both launches ended: $(ls -A "$folder")"

# 2. Ending from outside closes the book through the window's close, so the folder goes.
for signal in TERM INT HUP; do
  "$tmp/Book" & pid=$!
  pids+=("$pid")
  [ -n "$(wait_for_window "$pid" "$title")" ] || fail "no window before SIG$signal"
  kill -s "$signal" "$pid"
  wait_for_exit "$pid" 20 || fail "SIG$signal did not end the launcher"
  [ ! -e "$folder" ] || fail "the book folder stayed after SIG$signal"
done

# 3. Nothing outside the book cache: the browser's folders and the cache-root probe are gone.
left=$(cd "$tmp" && find cache data config home tmp -mindepth 1 \
  -not -path 'cache/Tessaro' -not -path 'cache/Tessaro/*' \
  -not -path 'cache/mesa_shader_cache*' -not -path 'cache/fontconfig*' \
  -not -path 'cache/mesa' -not -path 'cache/mesa/*' \
  -not -path 'cache/gstreamer-1.0' -not -path 'cache/gstreamer-1.0/*' \
  -not -path 'config/pulse' -not -path 'config/pulse/*' -not -path 'tmp/pulse-*' | sort)
[ -z "$left" ] || fail "left outside the book cache: $left"

# 4. A damaged book: an entry says it is longer than the file. The box names the book file and
# shows the information icon; nothing of the book stays.
python3 - "$tmp/Book" "$tmp/Damaged" <<'PY'
import struct, sys
data = bytearray(open(sys.argv[1], "rb").read())
header = len(data) - 1052  # header, its size field and the trailer end the file
count_at = struct.unpack_from("<I", data, header + 40)[0]
at = count_at + 4
for _ in range(2):  # two whole entries first, so there is a half-written folder to remove
    name_length = struct.unpack_from("<I", data, at)[0]
    data_length = struct.unpack_from("<i", data, at + 4 + name_length)[0]
    at += 4 + name_length + 4 + data_length
name_length = struct.unpack_from("<I", data, at)[0]
struct.pack_into("<i", data, at + 4 + name_length, 0x7FFFFFF0)
open(sys.argv[2], "wb").write(data)
PY
chmod +x "$tmp/Damaged"
"$tmp/Damaged" & pid=$!
pids+=("$pid")
dialog=$(/usr/bin/python3 "$here/read_dialog.py" "$pid" Information 30 icons | tr -d '\r') ||
  fail "no message box for a damaged book"
expected="The book $tmp/Damaged is damaged: it ends before all of its files."
grep -qxF "$expected" <<<"$dialog" || fail "message box said: $dialog"
# GTK names the image of the "dialog-information" icon "Information"; 48x48 is the dialog size.
grep -qxF "icon: Information 48x48" <<<"$dialog" || fail "no information icon in the box: $dialog"
[ ! -e "$folder" ] || fail "the damaged book's half-written folder stayed: $(ls -A "$folder")"
w=$(wait_for_window "$pid" Information)
for _ in $(seq 1 20); do
  xdotool windowfocus --sync "$w" 2>/dev/null || true
  xdotool key Return
  wait_for_exit "$pid" 1 && break
done
kill -0 "$pid" 2>/dev/null && fail "the launcher did not end after the message box"

# A program file with no package stays silent.
cp "$launcher" "$tmp/Bare"
"$tmp/Bare" & pid=$!
pids+=("$pid")
wait_for_exit "$pid" 20 || fail "a bare launcher did not end"
[ -z "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true)" ] || fail "a bare launcher showed a window"

# No display at all: one line on standard error says why.
err=$(env -u DISPLAY -u WAYLAND_DISPLAY "$tmp/Book" 2>&1 >/dev/null | grep -v -i mesa || true)
[ "$(printf '%s\n' "$err" | wc -l)" = 1 ] && grep -q "no display" <<<"$err" || fail "without a display: '$err'"
[ ! -e "$folder" ] || fail "a launch without a display unpacked the book"

# 5. A reader that ends at once has handed the book on: the folder stays for it, until a start of
# any book a day later sweeps it. Kept books and /source= folders are never swept.
mkdir -p "$tmp/opf/OEBPS"
echo '<package/>' >"$tmp/opf/OEBPS/Book.opf"
"$bookpack" create "$tmp/opf" --main OEBPS/Book.opf --stub "$launcher" -o "$tmp/Handed" >/dev/null
handed="$XDG_CACHE_HOME/Tessaro/SE/$("$bookpack" list "$tmp/Handed" | sed -n 's/^book id: //p')"
printf '#!/bin/sh\nexit 0\n' >"$tmp/forwarder"
chmod +x "$tmp/forwarder"
TESSARO_READER="$tmp/forwarder" "$tmp/Handed" & pid=$!
pids+=("$pid")
wait_for_exit "$pid" 30 || fail "the launcher did not end after a forwarding reader"
[ -f "$handed/OEBPS/Book.opf" ] || fail "a handed-on book was removed at once"
# Ids of their own: bookpack derives an id from the files, so these would otherwise share one.
"$bookpack" create "$book_src" --main start.html --keep --id 00000000000000000000000000000def --stub "$launcher" \
  -o "$tmp/Kept" >/dev/null
kept="$XDG_CACHE_HOME/Tessaro/SE/$("$bookpack" list "$tmp/Kept" | sed -n 's/^book id: //p')"
run_and_close "$title" "$tmp/Kept"
[ -f "$kept/start.html" ] || fail "the kept book was not kept"
"$bookpack" create "$book_src" --main start.html --id 00000000000000000000000000000abc -o "$tmp/source.bin" >/dev/null
run_and_close "$title" "$tmp/Bare" "/source=$tmp/source.bin"
sourced="$XDG_CACHE_HOME/Tessaro/SE/00000000000000000000000000000abc"
[ -f "$sourced/start.html" ] || fail "the /source= book was not kept"
# A day passes for every record and folder.
for record in "$handed"/.tessaro-unpacked-*; do sed -i 's/^time .*/time 1000/' "$record"; done
touch -d '3 days ago' "$handed" "$kept" "$sourced"
TESSARO_READER="$tmp/forwarder" "$tmp/Handed" & pid=$!
wait_for_exit "$pid" 30 || fail "the second forwarded launch did not end"
[ -f "$handed/OEBPS/Book.opf" ] || fail "the running launch's own folder was swept"
for record in "$handed"/.tessaro-unpacked-*; do sed -i 's/^time .*/time 1000/' "$record"; done
run_and_close "$title" "$tmp/Book"
[ ! -e "$handed" ] || fail "the handed-on book was not swept a day later: $(ls -A "$handed")"
[ -f "$kept/start.html" ] || fail "the sweep took a kept book"
[ -f "$sourced/start.html" ] || fail "the sweep took a /source= book"

# 6. Another package with the kept book's id: it unpacks beside the kept files and, when it ends,
# takes only its own.
mkdir -p "$tmp/edition2"
cp "$book_src/start.html" "$tmp/edition2/"
echo 'only in the second edition' >"$tmp/edition2/second.txt"
kept_id=$(basename "$kept")
"$bookpack" create "$tmp/edition2" --main start.html --id "$kept_id" --stub "$launcher" -o "$tmp/Edition2" >/dev/null
before=$(cd "$kept" && find . -type f ! -name start.html | sort)
run_and_close "$title" "$tmp/Edition2"
[ "$(cd "$kept" && find . -type f ! -name start.html | sort)" = "$before" ] ||
  fail "the second edition changed the kept book's other files"
[ ! -e "$kept/second.txt" ] || fail "the second edition left its own file"

echo "launcher book folder e2e: passed"
