#!/usr/bin/env bash
# A book whose main file is an ".opf" goes to the reader program: the launcher starts it on the
# unpacked main file, shows no window, waits until it has ended, and only then removes the book.
#   launcher_reader_book.sh LAUNCHER BOOKPACK
set -euo pipefail
launcher=$1 bookpack=$2
. "$(dirname "$0")/window_helpers.sh"
start_display
[ -n "${DISPLAY:-}" ] || { echo "SKIPPED: no X display" >&2; exit 77; }
tmp=$(mktemp -d)
trap 'remove_tree "$tmp"; stop_display' EXIT
export XDG_CACHE_HOME="$tmp/cache" XDG_DATA_HOME="$tmp/data" TMPDIR="$tmp/tmp" HOME="$tmp/home"
mkdir -p "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$TMPDIR" "$HOME"
fail() { echo "FAILED: $*" >&2; exit 1; }

# The reader records what it was given and whether the book was there, then takes its time.
export TESSARO_READER="$tmp/reader"
cat >"$TESSARO_READER" <<READER
#!/usr/bin/env bash
printf '%s\n' "\$#" "\$1" >"$tmp/reader.args"
[ -f "\$1" ] && echo present >"$tmp/reader.saw"
sleep 6  # longer than a reader that hands the book on to a running instance
echo ended >"$tmp/reader.ended"
READER
chmod +x "$TESSARO_READER"

mkdir -p "$tmp/src/OEBPS"
echo '<package/>' >"$tmp/src/OEBPS/Book.OPF"
echo 'chapter' >"$tmp/src/OEBPS/one.xhtml"
"$bookpack" create "$tmp/src" --main OEBPS/Book.OPF --keep --stub "$launcher" -o "$tmp/Book" >/dev/null
id=$("$bookpack" list "$tmp/Book" | sed -n 's/^book id: //p')
folder="$XDG_CACHE_HOME/Tessaro/SE/$id"

start=$(date +%s)
"$tmp/Book" & pid=$!
sleep 1
[ -z "$(xdotool search --onlyvisible --pid "$pid" 2>/dev/null || true)" ] || fail "a reader book showed a window"
wait_for_exit "$pid" 30 || { kill "$pid" 2>/dev/null || true; fail "the launcher did not end after the reader"; }
[ -f "$tmp/reader.ended" ] || fail "the launcher ended before the reader"
[ "$(($(date +%s) - start))" -ge 2 ] || fail "the launcher did not wait for the reader"
[ "$(sed -n 1p "$tmp/reader.args")" = 1 ] || fail "the reader got more than one argument"
[ "$(sed -n 2p "$tmp/reader.args")" = "$folder/OEBPS/Book.OPF" ] || fail "the reader got $(sed -n 2p "$tmp/reader.args")"
[ -f "$tmp/reader.saw" ] || fail "the book was not there while the reader ran"
[ ! -e "$folder" ] || fail "a reader book was kept despite the keep flag"
echo "launcher reader e2e: passed"
