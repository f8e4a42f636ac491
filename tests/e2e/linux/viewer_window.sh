#!/usr/bin/env bash
# The viewer beside the sample book, on an X display of its own with a private session bus and
# private XDG folders: the window's title and place; "/pn=12" reaching the page's address; the
# page's link requests opening files with the desktop's default application (a recording program
# registered for PDF files); a key release reaching the page; an undefined id and a file no
# program opens reported in the message box; "flip to page 7" sent
# from outside restoring a minimised viewer and turning the page; the missing start page's message.
# Every observation is made from outside: the recording program's log, the display, the dialog's
# text read through the accessibility bus.
#   viewer_window.sh VIEWER SAMPLE_DIR
set -euo pipefail
viewer=$1 sample=$2
here=$(cd "$(dirname "$0")" && pwd)
command -v dbus-run-session >/dev/null || { echo "SKIPPED: no dbus-run-session" >&2; exit 77; }
# A bus of the test's own: the viewer's application id and the accessibility bus live on it.
if [ -z "${TESSARO_E2E_PRIVATE_BUS:-}" ]; then
  TESSARO_E2E_PRIVATE_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
/usr/bin/python3 -c 'import gi; gi.require_version("Atspi", "2.0")' 2>/dev/null ||
  { echo "SKIPPED: no python3-gi with Atspi to read message boxes" >&2; exit 77; }
. "$here/window_helpers.sh"
start_display
[ -n "${DISPLAY:-}" ] || { echo "SKIPPED: no X display" >&2; exit 77; }
use_private_folders
mkdir -p "$XDG_DATA_HOME/applications" "$tmp/bin"
fail() { echo "FAILED: $*" >&2; exit 1; }
title="The Lighthouse Almanac"

# The recording program: the desktop's default application for PDF files, logging what it opens.
opened="$tmp/opened.log"
: >"$opened"
cat >"$tmp/bin/recorder" <<REC
#!/bin/sh
for f in "\$@"; do printf '%s\n' "\$f" >>"$opened"; done
REC
chmod +x "$tmp/bin/recorder"
cat >"$XDG_DATA_HOME/applications/tessaro-recorder.desktop" <<DESK
[Desktop Entry]
Type=Application
Name=Recorder
Exec=$tmp/bin/recorder %f
MimeType=application/pdf;
NoDisplay=true
DESK
printf '[Default Applications]\napplication/pdf=tessaro-recorder.desktop\n' >"$XDG_CONFIG_HOME/mimeapps.list"
seen() { grep -qxF "$1" "$opened"; }
wait_seen() {
  for _ in $(seq 1 ${2:-150}); do seen "$1" && return 0; sleep 0.2; done
  return 1
}

# The sample book with the viewer beside it. The page reports what it sees through its own link
# requests: the page number of its address on load, and each page flipToPage turns to.
book="$tmp/book"
cp -r "$sample" "$book"
cp "$viewer" "$book/VelloraQuint"
mkdir -p "$book/marks"
for name in pn12 flip12 flip7 flip1 flip2 flip3; do printf '%%PDF-1.4\n' >"$book/marks/$name.pdf"; done
cat >>"$book/velloraquint.html" <<'HOOK'
<script>
  window.addEventListener("load", function () {
    external.OpenLink("LinkToUrl:marks/pn" + new URLSearchParams(location.search).get("pn") + ".pdf");
    external.OpenLink("linktoid: GUIDE ");
  });
  var turnPage = flipToPage;
  flipToPage = function (n) { turnPage(n); external.OpenLink("LinkToUrl:marks/flip" + n + ".pdf"); };
</script>
HOOK

start=$(date +%s%N)
"$book/VelloraQuint" /pn=12 2>"$tmp/viewer.err" & pid=$!
pids+=("$pid")
w=$(wait_for_window "$pid" "$title")
[ -n "$w" ] || fail "no window titled '$title': $(grep -v mesa "$tmp/viewer.err" || true)"
echo "window visible after $(( ($(date +%s%N) - start) / 1000000 )) ms"

# Over the work area: without a window manager, the whole screen.
read -r sw sh < <(xdotool getdisplaygeometry)
eval "$(xdotool getwindowgeometry --shell "$w")"
[ "$X" = 0 ] && [ "$Y" = 0 ] && [ "$WIDTH" = "$sw" ] && [ "$HEIGHT" = "$sh" ] ||
  fail "window at $X,$Y ${WIDTH}x$HEIGHT, work area 0,0 ${sw}x$sh"

wait_seen "$book/marks/pn12.pdf" || fail "the page did not see pn=12 in its address: $(cat "$opened")"
wait_seen "$book/docs/guide.pdf" || fail "LinkToId:guide did not open docs/guide.pdf: $(cat "$opened")"

# A key release reaches the page's handleKeyboard with its Windows code: the right arrow turns to
# the next page.
for _ in 1 2 3; do
  xdotool windowfocus --sync "$w" 2>/dev/null || true
  xdotool key Right
  wait_seen "$book/marks/flip1.pdf" 25 && break
done
seen "$book/marks/flip1.pdf" || fail "the right arrow did not reach handleKeyboard: $(cat "$opened")"

# A link to an id the book doesn't define: the message box, with the request as the page gave it.
sed -i 's|^  var turnPage|  setTimeout(function () { external.OpenLink("LinkToId:missing"); }, 300);\n  var turnPage|' \
  "$book/velloraquint.html"
kill "$pid"; wait_for_exit "$pid" 10 || fail "the viewer did not end on SIGTERM"
"$book/VelloraQuint" /pn=12 2>>"$tmp/viewer.err" & pid=$!
pids+=("$pid")
text=$(/usr/bin/python3 "$here/read_dialog.py" "$pid" Information 30 | tr -d '\r') ||
  fail "no message box for an undefined id"
[ "$text" = "$(printf 'URL of link does not exist or invalid.\nLinkToId:missing')" ] || fail "message box says: $text"
d=$(wait_for_window "$pid" Information)
for _ in $(seq 1 20); do
  xdotool windowfocus --sync "$d" 2>/dev/null || true
  xdotool key Return
  sleep 0.3
  [ -z "$(xdotool search --all --onlyvisible --pid "$pid" --name '^Information$' 2>/dev/null || true)" ] && break
done
[ -z "$(xdotool search --all --onlyvisible --pid "$pid" --name '^Information$' 2>/dev/null || true)" ] || fail "the message box stayed"
kill -0 "$pid" 2>/dev/null || fail "the viewer ended with the message box"
w=$(wait_for_window "$pid" "$title")

# "Flip to page 7" from another program, to a minimised viewer: it comes back and turns the page.
app_id=$("$here/../../../scripts/viewer-app-id" "$book")
# A link request from another program goes the way of the page's own.
before=$(grep -cxF "$book/docs/guide.pdf" "$opened" || true)
gapplication action "$app_id" open-link "'LinkToUrl:docs/guide.pdf'" || fail "no viewer answers as $app_id"
for _ in $(seq 1 100); do [ "$(grep -cxF "$book/docs/guide.pdf" "$opened")" -gt "$before" ] && break; sleep 0.2; done
[ "$(grep -cxF "$book/docs/guide.pdf" "$opened")" -gt "$before" ] || fail "open-link from outside opened nothing"

# A file of a type no program opens (unknown bytes: application/octet-stream, which desktops
# leave without a default): the second message, with the resolved path.
# A desktop entry and an executable script would run programs: the same message, and the
# script's mark file never appears.
head -c 64 /dev/urandom >"$book/marks/data.tessaro-unknown"
printf '[Desktop Entry]\nType=Application\nName=x\nExec=touch %s\n' "$tmp/ran-desktop" >"$book/marks/app.desktop"
printf '#!/bin/sh\ntouch %s\n' "$tmp/ran-script" >"$book/marks/run.sh"
chmod +x "$book/marks/run.sh"
for refused in marks/data.tessaro-unknown marks/app.desktop marks/run.sh; do
  gapplication action "$app_id" open-link "'LinkToUrl:$refused'" || fail "no viewer answers as $app_id"
  text=$(/usr/bin/python3 "$here/read_dialog.py" "$pid" Information 30 | tr -d '\r') ||
    fail "no message box for $refused"
  [ "$text" = "$(printf 'Could not find a proper application to open your link.\n%s' "$book/$refused")" ] ||
    fail "message box for $refused says: $text"
  d=$(wait_for_window "$pid" Information)
  for _ in $(seq 1 20); do
    xdotool windowfocus --sync "$d" 2>/dev/null || true
    xdotool key Return
    sleep 0.3
    [ -z "$(xdotool search --all --onlyvisible --pid "$pid" --name '^Information$' 2>/dev/null || true)" ] && break
  done
  [ -z "$(xdotool search --all --onlyvisible --pid "$pid" --name '^Information$' 2>/dev/null || true)" ] || fail "the message box stayed"
done
[ ! -e "$tmp/ran-desktop" ] && [ ! -e "$tmp/ran-script" ] || fail "a linked program ran"

if command -v openbox >/dev/null; then
  openbox --sm-disable >/dev/null 2>&1 & pids+=("$!")
  sleep 1
  xdotool windowminimize --sync "$w" 2>/dev/null || true
  hidden() { xprop -id "$w" _NET_WM_STATE 2>/dev/null | grep -q _NET_WM_STATE_HIDDEN; }
  for _ in $(seq 1 50); do hidden && break; sleep 0.1; done
  hidden || fail "the window manager did not minimise the viewer"
else
  echo "no window manager to minimise with: the flip is sent to a shown window"
  hidden() { false; }
fi
gapplication action "$app_id" flip-to-page 7 || fail "no viewer answers as $app_id"
wait_seen "$book/marks/flip7.pdf" || fail "flipToPage(7) did not run in the page: $(cat "$opened")"
for _ in $(seq 1 50); do hidden || break; sleep 0.1; done
hidden && fail "the viewer stayed minimised"
xwininfo -id "$w" | grep -q 'Map State: IsViewable' || fail "the viewer is not viewable after the flip"
kill "$pid"; wait_for_exit "$pid" 10 || true

# Started from a folder without the start page: the message with the page's full path, no window.
mkdir -p "$tmp/empty"
cp "$viewer" "$tmp/empty/VelloraQuint"
"$tmp/empty/VelloraQuint" 2>>"$tmp/viewer.err" & pid=$!
pids+=("$pid")
text=$(/usr/bin/python3 "$here/read_dialog.py" "$pid" Information 30) || fail "no message for a missing start page"
[ "$text" = "$tmp/empty/velloraquint.html does not exists" ] || fail "message box says: $text"
d=$(wait_for_window "$pid" Information)
for _ in $(seq 1 20); do
  xdotool windowfocus --sync "$d" 2>/dev/null || true
  xdotool key Return
  wait_for_exit "$pid" 1 && break
done
kill -0 "$pid" 2>/dev/null && fail "the viewer did not end after the message"
echo "viewer window e2e: passed"
