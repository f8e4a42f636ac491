#!/usr/bin/env bash
# A self-extracting book made by bookpack finds the package in its own file and unpacks it into
# the first usable cache root; the book folder stays or goes as the keep rules say. The book is
# shown in the launcher's window, which is closed with Escape, so this runs on an X display.
#   launcher_unpacks_own_file.sh LAUNCHER BOOKPACK SAMPLE_BOOK_DIR
set -euo pipefail
launcher=$1 bookpack=$2 sample=$3
. "$(dirname "$0")/window_helpers.sh"
start_display
[ -n "${DISPLAY:-}" ] || { echo "SKIPPED: no X display" >&2; exit 77; }
tmp=$(mktemp -d)
trap 'chmod -R u+w "$tmp" 2>/dev/null; remove_tree "$tmp"; stop_display' EXIT
export XDG_CACHE_HOME="$tmp/cache" XDG_DATA_HOME="$tmp/data" TMPDIR="$tmp/tmp" HOME="$tmp/home"
mkdir -p "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$TMPDIR" "$HOME"
use_installed_flash_runtime
fail() { echo "FAILED: $*" >&2; exit 1; }
samples="$tmp/sample"
full_screen_copy "$sample" "$samples"
title="The Lighthouse Almanac"

"$bookpack" create "$samples" --main start.html --keep --stub "$launcher" -o "$tmp/kept" >/dev/null
"$bookpack" create "$samples" --main start.html --stub "$launcher" -o "$tmp/discarded" >/dev/null
id=$("$bookpack" list "$tmp/kept" | sed -n 's/^book id: //p')
[ -n "$id" ] || fail "no book id"
folder="$XDG_CACHE_HOME/Tessaro/SE/$id"

# Kept book: every file arrives byte for byte under the first cache root.
run_and_close "$title" "$tmp/kept"
[ -d "$folder" ] || fail "book folder $folder missing after a kept book"
diff -r "$samples" "$folder" || fail "unpacked files differ from the sample"
rm -rf "$folder"

# Without the keep flag the folder is removed when the launcher ends.
run_and_close "$title" "$tmp/discarded"
[ ! -e "$folder" ] || fail "book folder left behind without the keep flag"

# A package named by /source= is read instead of the program's own, and its files stay.
plain="$tmp/plain-launcher"
cp "$launcher" "$plain"
run_and_close "$title" "$plain" "/SOURCE=$tmp/discarded"
[ -f "$folder/start.html" ] || fail "a /source= book was not kept"
rm -rf "$folder"

# The first cache root can't hold a folder: the temporary folder is used instead.
chmod a-w "$XDG_CACHE_HOME"
if ! mkdir "$XDG_CACHE_HOME/probe" 2>/dev/null; then
  run_and_close "$title" "$tmp/kept"
  [ -f "$TMPDIR/Tessaro/SE/$id/start.html" ] || fail "no fallback to the temporary folder"
else
  rmdir "$XDG_CACHE_HOME/probe"  # running as root: permissions don't hold, nothing to show
fi
chmod u+w "$XDG_CACHE_HOME"
echo "launcher e2e: passed"
