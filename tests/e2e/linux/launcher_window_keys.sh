#!/usr/bin/env bash
# The sample book, made self-extracting, opens a window over the work area titled with its start
# page's title; key releases reach the page's handleKeyboard with Windows key codes, seen by a
# recording web server the page reports to; Escape and F12 close the window of a full-screen page
# only.
#   launcher_window_keys.sh LAUNCHER BOOKPACK SAMPLE_BOOK_DIR
set -euo pipefail
launcher=$1 bookpack=$2 sample=$3
command -v python3 >/dev/null || { echo "SKIPPED: no python3 for the recording server" >&2; exit 77; }
. "$(dirname "$0")/window_helpers.sh"
start_display
[ -n "${DISPLAY:-}" ] || { echo "SKIPPED: no X display" >&2; exit 77; }
use_private_folders
use_installed_flash_runtime
fail() { echo "FAILED: $*" >&2; exit 1; }
title="The Lighthouse Almanac"

# The recording program: a web server on a free loopback port that logs every request.
start_recording_server "$tmp" "$tmp/requests.log"
[ -n "$port" ] || fail "no port for the recording server"

# The sample book, asking for full screen, with its handleKeyboard also reporting each key.
book="$tmp/book"
full_screen_copy "$sample" "$book"
sed -i "s|</head>|<script>\n  var showKey = handleKeyboard;\n  handleKeyboard = function (key) {\n    showKey(key);\n    new Image().src = \"http://127.0.0.1:$port/key/\" + key + \"/\" + Date.now();\n  };\n</script>\n</head>|" \
  "$book/start.html"
"$bookpack" create "$book" --main start.html --stub "$launcher" -o "$tmp/Book" >/dev/null
id=$("$bookpack" list "$tmp/Book" | sed -n 's/^book id: //p')

start=$(date +%s%N)
"$tmp/Book" 2>"$tmp/launcher.err" & pid=$!
pids+=("$pid")
w=$(wait_for_window "$pid" "$title")
[ -n "$w" ] || fail "no window titled '$title' on display $DISPLAY: $(cat "$tmp/launcher.err")"
echo "window visible after $(( ($(date +%s%N) - start) / 1000000 )) ms"

# Over the work area: without a window manager, the whole screen.
read -r sw sh < <(xdotool getdisplaygeometry)
eval "$(xdotool getwindowgeometry --shell "$w")"
[ "$X" = 0 ] && [ "$Y" = 0 ] && [ "$WIDTH" = "$sw" ] && [ "$HEIGHT" = "$sh" ] ||
  fail "window at $X,$Y ${WIDTH}x$HEIGHT, work area 0,0 ${sw}x$sh"

xdotool windowfocus --sync "$w" 2>/dev/null || true
seen() { grep -q "GET /key/$1/" "$tmp/requests.log"; }

# Keys released while the page is still loading are lost; keep releasing until the page answers.
for _ in $(seq 1 100); do
  xdotool key Up
  sleep 0.2
  seen 38 && break
done
seen 38 || fail "the up arrow never reached handleKeyboard as 38"

# Each release reaches the page once, with the Windows code.
for case in "a 65" "Next 34" "F5 116" "shift+1 49" "KP_Add 107"; do
  set -- $case
  xdotool key "$1"
  for _ in $(seq 1 50); do seen "$2" && break; sleep 0.1; done
  seen "$2" || fail "key $1 did not reach handleKeyboard as $2"
done
[ "$(grep -c "GET /key/65/" "$tmp/requests.log")" = 1 ] || fail "one release of A reached the page more than once"

# Escape closes a full-screen book; the launcher ends and removes the book folder.
xdotool key Escape
wait_for_exit "$pid" 20 || fail "Escape did not close the window of a full-screen book"
[ ! -e "$XDG_CACHE_HOME/Tessaro/SE/$id" ] || fail "book folder left behind"

# F12 closes a full-screen book too.
"$tmp/Book" 2>>"$tmp/launcher.err" & pid=$!
pids+=("$pid")
w=$(wait_for_window "$pid" "$title")
[ -n "$w" ] || fail "no window for the second run of the full-screen book: $(grep -v mesa "$tmp/launcher.err")"
closed=""
for _ in $(seq 1 40); do
  xdotool windowfocus --sync "$w" 2>/dev/null || true
  xdotool key F12
  wait_for_exit "$pid" 1 && { closed=1; break; }
done
[ -n "$closed" ] || fail "F12 did not close the window of a full-screen book"

# A page that doesn't ask for full screen stays open on Escape, which it receives as 27.
sed -i 's/var useFullScreen = "1";/var useFullScreen = "0";/' "$book/start.html"
"$bookpack" create "$book" --main start.html --stub "$launcher" -o "$tmp/Windowed" >/dev/null
"$tmp/Windowed" 2>"$tmp/windowed.err" & pid=$!
pids+=("$pid")
w=$(wait_for_window "$pid" "$title")
[ -n "$w" ] || fail "no window for the windowed book: $(kill -0 "$pid" 2>/dev/null && echo running || echo ended) $(grep -v mesa "$tmp/windowed.err")"
xdotool windowfocus --sync "$w" 2>/dev/null || true
for _ in $(seq 1 100); do
  xdotool key Escape
  sleep 0.2
  seen 27 && break
done
seen 27 || fail "Escape never reached the windowed page as 27"
kill -0 "$pid" 2>/dev/null || fail "Escape closed a window that isn't full screen"
# F12 likewise only reaches the page, as 123.
xdotool key F12
for _ in $(seq 1 50); do seen 123 && break; sleep 0.1; done
seen 123 || fail "F12 never reached the windowed page as 123"
sleep 0.5
kill -0 "$pid" 2>/dev/null || fail "F12 closed a window that isn't full screen"
echo "launcher window e2e: passed"
