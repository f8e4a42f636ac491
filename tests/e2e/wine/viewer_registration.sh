#!/usr/bin/env bash
# The Windows viewer's start-up under Wine, with the registration of its interface library seen
# from outside: a recording regsvr32 of ours lies beside the viewer, where the viewer's search for
# the tool finds it first, logs each command line and registers (or fails, when told to).
#   viewer_registration.sh VIEWER_EXE VRINTERFACE_DLL WINE_RUN RECORDING_REGSVR32_EXE DIALOG_READER_EXE WINDOW_REQUEST_EXE
# Exits 77 (skipped) when there is no display.
set -euo pipefail
viewer=$1 dll=$2 wine_run=$3 regsvr32=$4 dialog_reader=$5 window_request=$6
. "$(dirname "$0")/../linux/window_helpers.sh"
start_display
[ -n "${DISPLAY:-}" ] || { echo "no X display: skipped"; exit 77; }
tmp=$(mktemp -d)
trap 'remove_tree "$tmp"; stop_display' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }
title="Registration Book"
typelib_key='HKCR\TypeLib\{4477F932-58BC-45AA-ADF5-3BE1DDE1886A}'

# A prefix of its own: registrations must not reach the other Wine tests.
export WINEPREFIX="$(cd "$(dirname "$viewer")/.." && pwd)/wineprefix-viewer-registration"
export WINEDEBUG=-all
[ -d "$WINEPREFIX/drive_c/windows/system32" ] || "$wine_run" wineboot -i >/dev/null 2>&1 || true

# A viewer folder: the program, its start page, the library (unless $2 is "no-library") and the
# recording regsvr32.
make_folder() {
  local folder=$1
  mkdir -p "$folder"
  cp "$viewer" "$folder/VelloraQuint.exe"
  cp "$regsvr32" "$folder/regsvr32.exe"
  printf '<html>\r\n<head>\r\n<title>%s</title>\r\n</head>\r\n<body></body>\r\n</html>\r\n' "$title" \
    >"$folder/velloraquint.html"
  if [ "${2:-}" != no-library ]; then
    mkdir -p "$folder/VelloraQuintSystem"
    cp "$dll" "$folder/VelloraQuintSystem/VRInterface.dll"
  fi
}

unregister_all() {
  "$wine_run" reg delete "$typelib_key" /f >/dev/null 2>&1 || true
  "$wine_run" reg delete 'HKCR\CLSID\{9D207015-A08A-4331-9B60-3799E8969643}' /f >/dev/null 2>&1 || true
}

registered() { "$wine_run" reg query "$typelib_key\\1.0\\0\\win32" >/dev/null 2>&1; }

log_lines() { [ -f "$1" ] && tr -d '\r' <"$1" || true; }

# Runs the viewer of folder $1 with the log $2 (a Unix path), checks that its window opens with the
# log then holding $3 lines, closes the window and waits for the viewer to end.
run_viewer() {
  local folder=$1 log=$2 lines_at_window=$3
  export TESSARO_REGSVR32_LOG="Z:$log"
  "$wine_run" "$folder/VelloraQuint.exe" & local pid=$!
  local w; w=$(wait_for_window "$pid" "$title")
  [ -n "$w" ] || { kill "$pid" 2>/dev/null || true; fail "no viewer window in $folder"; }
  local n; n=$(log_lines "$log" | wc -l)
  [ "$n" = "$lines_at_window" ] || { kill "$pid" 2>/dev/null || true; fail "$n regsvr32 runs before the window opened, expected $lines_at_window"; }
  "$wine_run" "$window_request" "$title" 16 0 post >/dev/null  # WM_CLOSE
  wait_for_exit "$pid" 30 || { kill "$pid" 2>/dev/null || true; fail "the viewer did not end after its window closed"; }
}

short_line='^regsvr32 /s "[^" ]+\\[^" \\]+\.DLL"$'

# Not registered, library present: one registering run before the window opens and one
# unregistering run after it closes, both with the short path in quotes.
unregister_all
make_folder "$tmp/plain"
run_viewer "$tmp/plain" "$tmp/plain.log" 1
mapfile -t runs < <(log_lines "$tmp/plain.log")
[ "${#runs[@]}" = 2 ] || fail "not registered: ${#runs[@]} runs: ${runs[*]}"
[[ "${runs[0]}" =~ $short_line ]] || fail "registering command line: ${runs[0]}"
[ "${runs[1]}" = "${runs[0]/\/s /\/s \/u }" ] || fail "unregistering command line: ${runs[1]}"
registered && fail "the registration made by the viewer was left behind"

# A folder with spaces: the command line holds its space-free short form, still in quotes.
make_folder "$tmp/My Book Folder"
run_viewer "$tmp/My Book Folder" "$tmp/spaces.log" 1
mapfile -t runs < <(log_lines "$tmp/spaces.log")
[ "${#runs[@]}" = 2 ] || fail "folder with spaces: ${#runs[@]} runs"
[[ "${runs[0]}" =~ $short_line ]] || fail "folder with spaces, command line: ${runs[0]}"

# Already registered, to the library of another folder: no run at all, and the registration stays.
make_folder "$tmp/other"
TESSARO_REGSVR32_LOG="Z:$tmp/other.log" "$wine_run" "$tmp/other/regsvr32.exe" /s "$(
  "$wine_run" winepath -w "$tmp/other/VelloraQuintSystem/VRInterface.dll" 2>/dev/null | tr -d '\r')" ||
  fail "can't register the other folder's library"
registered || fail "the other folder's library is not registered"
make_folder "$tmp/second"
run_viewer "$tmp/second" "$tmp/second.log" 0
[ "$(log_lines "$tmp/second.log" | wc -l)" = 0 ] || fail "already registered: regsvr32 ran"
registered || fail "a registration made before the viewer started was removed"

# Registration fails: one run, no unregistering.
unregister_all
make_folder "$tmp/failing"
TESSARO_REGSVR32_FAIL=1 run_viewer "$tmp/failing" "$tmp/failing.log" 1
[ "$(log_lines "$tmp/failing.log" | wc -l)" = 1 ] || fail "failed registration: $(log_lines "$tmp/failing.log")"

# Library missing: no run at all; the window still opens.
make_folder "$tmp/nolib" no-library
run_viewer "$tmp/nolib" "$tmp/nolib.log" 0
[ "$(log_lines "$tmp/nolib.log" | wc -l)" = 0 ] || fail "library missing: regsvr32 ran"

# No start page: exactly one message naming the full path of the missing page, and no run.
make_folder "$tmp/nopage"
rm "$tmp/nopage/velloraquint.html"
export TESSARO_REGSVR32_LOG="Z:$tmp/nopage.log"
"$wine_run" "$tmp/nopage/VelloraQuint.exe" & pid=$!
text=$("$wine_run" "$dialog_reader" 60 | tr -d '\r') || { kill "$pid" 2>/dev/null || true; fail "no message without a start page"; }
wait_for_exit "$pid" 30 || { kill "$pid" 2>/dev/null || true; fail "the viewer did not end after the message"; }
page=$("$wine_run" winepath -w "$tmp/nopage/velloraquint.html" 2>/dev/null | tr -d '\r')
[ "$text" = "$page does not exists" ] || fail "message \"$text\", expected \"$page does not exists\""
[ "$(log_lines "$tmp/nopage.log" | wc -l)" = 0 ] || fail "no start page: regsvr32 ran"
echo "wine viewer registration e2e: passed"
