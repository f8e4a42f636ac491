#!/usr/bin/env bash
# With no Flash runtime anywhere, the sample book shows the "Information" message box instead of
# its window; dismissing it ends the launcher and the book folder is removed. The runtime variable
# names an empty folder, which says there is none.
#   launcher_missing_flash.sh LAUNCHER BOOKPACK SAMPLE_BOOK_DIR
set -euo pipefail
launcher=$1 bookpack=$2 sample=$3
. "$(dirname "$0")/window_helpers.sh"
start_display
[ -n "${DISPLAY:-}" ] || { echo "SKIPPED: no X display" >&2; exit 77; }
tmp=$(mktemp -d)
pid=""
cleanup() {
  [ -n "$pid" ] && kill "$pid" 2>/dev/null || true
  stop_display
  wait 2>/dev/null || true
  remove_tree "$tmp"
}
trap cleanup EXIT
export XDG_CACHE_HOME="$tmp/cache" XDG_DATA_HOME="$tmp/data" TMPDIR="$tmp/tmp" HOME="$tmp/home"
mkdir -p "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$TMPDIR" "$HOME" "$tmp/empty"
# A variable naming a folder without the runtime: no other place is looked at.
export TESSARO_FLASH_RUNTIME="$tmp/empty"
fail() { echo "FAILED: $*" >&2; exit 1; }
title="The Lighthouse Almanac"

# A runtime beside the program is not looked at either.
mkdir -p "$tmp/bin"
ln -s "$flash_runtime" "$tmp/bin/ruffle"
"$bookpack" create "$sample" --main start.html --stub "$launcher" -o "$tmp/bin/Book" >/dev/null
id=$("$bookpack" list "$tmp/bin/Book" | sed -n 's/^book id: //p')

"$tmp/bin/Book" 2>"$tmp/launcher.err" & pid=$!
w=$(wait_for_window "$pid" "Information")
[ -n "$w" ] || fail "no message box titled 'Information': $(grep -v mesa "$tmp/launcher.err" || true)"
[ -z "$(xdotool search --onlyvisible --name "^$title\$" 2>/dev/null || true)" ] || fail "the book window opened"
for _ in $(seq 1 20); do
  xdotool windowfocus --sync "$w" 2>/dev/null || true
  xdotool key Return
  wait_for_exit "$pid" 1 && break
done
kill -0 "$pid" 2>/dev/null && fail "the launcher did not end after the message box"
pid=""
[ ! -e "$XDG_CACHE_HOME/Tessaro/SE/$id" ] || fail "book folder left behind"
echo "missing Flash runtime e2e: passed"
