#!/usr/bin/env bash
# Requests reaching the Windows viewer under Wine, seen from outside:
# - another program posts "flip to page 7" (1136) to the minimised viewer: the window is restored
#   and comes to the foreground;
# - a page asks to open links through the interface library's object, called by late binding from
#   Wine's JScript engine (Wine has no browser engine to run the page itself): a file found through
#   the link definitions opens with the program its file type is associated with (a recording
#   program of ours), and the two failures show their messages.
#   viewer_requests.sh VIEWER_EXE VRINTERFACE_DLL WINE_RUN DIALOG_READER_EXE WINDOW_REQUEST_EXE PAGE_SCRIPT_EXE OPEN_RECORDER_EXE
# Exits 77 (skipped) when there is no display.
set -euo pipefail
viewer=$1 dll=$2 wine_run=$3 dialog_reader=$4 window_request=$5 page_script=$6 open_recorder=$7
. "$(dirname "$0")/../linux/window_helpers.sh"
start_display
[ -n "${DISPLAY:-}" ] || { echo "no X display: skipped"; exit 77; }
tmp=$(mktemp -d)
trap 'remove_tree "$tmp"; stop_display' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }
title="Requests Book"

# A prefix of its own: the registration and the file association must not reach other tests.
export WINEPREFIX="$(cd "$(dirname "$viewer")/.." && pwd)/wineprefix-viewer-requests"
export WINEDEBUG=-all
[ -d "$WINEPREFIX/drive_c/windows/system32" ] || "$wine_run" wineboot -i >/dev/null 2>&1 || true

book="$tmp/book"
mkdir -p "$book/VelloraQuintSystem" "$book/docs"
cp "$viewer" "$book/VelloraQuint.exe"
cp "$dll" "$book/VelloraQuintSystem/VRInterface.dll"
printf '<html><head><title>%s</title></head><body></body></html>\r\n' "$title" >"$book/velloraquint.html"
cat >"$book/UrlDefinition.xml" <<'XML'
<?xml version="1.0"?>
<definitions>
  <definition id="guide" url="docs/old-guide.tqdoc" hint="replaced below"/>
  <definition id="guide" url=" docs/guide.tqdoc " hint="the user guide"/>
</definitions>
XML
echo guide >"$book/docs/guide.tqdoc"
echo notes >"$book/docs/notes.tqnone"

# ".tqdoc" files open with the recording program; ".tqnone" has no program at all.
cp "$open_recorder" "$WINEPREFIX/drive_c/open_recorder.exe"
"$wine_run" reg add 'HKCR\.tqdoc' /ve /d TessaroTestDocument /f >/dev/null 2>&1
"$wine_run" reg add 'HKCR\TessaroTestDocument\shell\open\command' /ve /d '"C:\open_recorder.exe" "%1"' /f \
  >/dev/null 2>&1 || fail "can't register the test file type"
"$wine_run" reg delete 'HKCR\.tqnone' /f >/dev/null 2>&1 || true
export TESSARO_OPEN_LOG="Z:$tmp/opened.log"

# The library is registered before the viewer starts, so it stays registered for the page.
dll_path=$("$wine_run" winepath -w "$book/VelloraQuintSystem/VRInterface.dll" 2>/dev/null | tr -d '\r')
"$wine_run" regsvr32 /s "$dll_path" >/dev/null 2>&1 || fail "can't register the interface library"

"$wine_run" "$book/VelloraQuint.exe" & pid=$!
trap 'kill "$pid" 2>/dev/null || true; remove_tree "$tmp"; stop_display' EXIT
w=$(wait_for_window "$pid" "$title")
[ -n "$w" ] || fail "no viewer window"

# Flip to page 7 while minimised.
seen=$("$wine_run" "$window_request" "$title" 1136 7 minimised | tr -d '\r') || fail "after 1136 with 7: $seen"
echo "flip to page 7: $seen"

# A link by id: the definition standing last in the file wins, and its file opens.
"$wine_run" "$page_script" "$title" 'external.OpenLink("  LinkToId:guide ")' || fail "the page's OpenLink failed"
for _ in $(seq 1 100); do [ -s "$tmp/opened.log" ] && break; sleep 0.1; done
opened=$(tr -d '\r' <"$tmp/opened.log" 2>/dev/null || true)
guide=$("$wine_run" winepath -w "$book/docs/guide.tqdoc" 2>/dev/null | tr -d '\r')
[ -n "$guide" ] || fail "no Windows path for the guide"
[[ "$opened" == *"$guide"* ]] || fail "opened \"$opened\", expected $guide"

expect_message() {
  local text
  text=$("$wine_run" "$dialog_reader" 30 | tr -d '\r') || fail "no message after $1"
  [ "$text" = "$2" ] || fail "after $1: message \"$text\", expected \"$2\""
}

# A link to a file that doesn't exist.
"$wine_run" "$page_script" "$title" 'external.OpenLink("LinkToUrl:docs/missing.tqdoc")' || fail "OpenLink failed"
expect_message "a missing file" $'URL of link does not exist or invalid.\nLinkToUrl:docs/missing.tqdoc'

# A file no program is associated with.
"$wine_run" "$page_script" "$title" 'external.openLink("LinkToUrl:docs/notes.tqnone")' || fail "openLink failed"
notes=$("$wine_run" winepath -w "$book/docs/notes.tqnone" 2>/dev/null | tr -d '\r')
[ -n "$notes" ] || fail "no Windows path for the notes"
expect_message "a file without a program" $'Could not find a proper application to open your link.\n'"$notes"

[ "$(wc -l <"$tmp/opened.log")" = 1 ] || fail "files opened: $(cat "$tmp/opened.log")"
"$wine_run" "$window_request" "$title" 16 0 post >/dev/null
wait_for_exit "$pid" 30 || fail "the viewer did not end after its window closed"
echo "wine viewer requests e2e: passed"
