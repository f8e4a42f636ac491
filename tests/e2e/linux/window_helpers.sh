# Shared by the Linux end-to-end tests that drive the launcher's window on an X display.

# The programs use the Flash runtime that scripts/setup installs, found where they look for it.
flash_runtime=/usr/local/share/tessaro/ruffle
use_installed_flash_runtime() {
  [ -f "$flash_runtime/ruffle.js" ] || { echo "FAILED: no Flash runtime in $flash_runtime (run scripts/setup)" >&2; exit 1; }
  unset TESSARO_FLASH_RUNTIME
}

# A copy of a book folder whose start page asks for full screen, so Escape closes its window.
full_screen_copy() {
  local from=$1 to=$2
  cp -r "$from" "$to"
  sed -i 's/var useFullScreen = "0";/var useFullScreen = "1";/' "$to/start.html"
  grep -q 'var useFullScreen = "1";' "$to/start.html" || { echo "FAILED: no useFullScreen in $to" >&2; exit 1; }
}

# The id of the visible window of process $1 titled $2, waiting up to 30 s; "" when none comes.
wait_for_window() {
  local pid=$1 title=$2 w
  for _ in $(seq 1 300); do
    w=$(xdotool search --all --onlyvisible --pid "$pid" --name "^$title\$" 2>/dev/null | head -1 || true)
    [ -n "$w" ] && { echo "$w"; return 0; }
    kill -0 "$pid" 2>/dev/null || return 0
    sleep 0.1
  done
}

# Waits up to $2 seconds for process $1 to end; false when it is still running.
wait_for_exit() {
  local pid=$1 seconds=$2
  for _ in $(seq 1 $((seconds * 10))); do
    kill -0 "$pid" 2>/dev/null || { wait "$pid" 2>/dev/null || true; return 0; }
    sleep 0.1
  done
  return 1
}

# Runs a launcher command whose book window is titled $1, closes that window with Escape (the
# page must ask for full screen) and waits for the launcher to end.
run_and_close() {
  local title=$1; shift
  "$@" & local pid=$!
  local w; w=$(wait_for_window "$pid" "$title")
  [ -n "$w" ] || { kill "$pid" 2>/dev/null || true; echo "FAILED: no window '$title' from $*" >&2; exit 1; }
  # A key pressed before the window has the focus is lost: press again until the launcher ends.
  for _ in $(seq 1 40); do
    xdotool windowfocus --sync "$w" 2>/dev/null || true
    xdotool key Escape
    wait_for_exit "$pid" 1 && return 0
  done
  kill "$pid"
  echo "FAILED: $* did not end after Escape" >&2
  exit 1
}

# Removes a folder tree; the browser's helper processes may still be writing their caches into it
# for a moment after the launcher has ended, so a failed removal is tried again.
remove_tree() {
  for _ in 1 2 3 4 5 6 7 8 9 10; do
    rm -rf "$1" 2>/dev/null && return 0
    sleep 0.5
  done
  rm -rf "$1" || true
}

# Gives the test an X display of its own (the display it was given, when there is no Xvfb). Xvfb
# chooses a free display number itself (-displayfd), so tests started together never race for one.
# -noreset: by default the server starts over whenever its last client leaves, and a program that
# connects just then (a launcher while a probe of the test ends) is refused and finds no display.
start_display() {
  command -v Xvfb >/dev/null || return 0
  local numbers; numbers=$(mktemp)
  Xvfb -displayfd 3 -noreset -screen 0 1280x1024x24 -nolisten tcp 3>"$numbers" 2>/dev/null &
  xvfb_pid=$!
  for _ in $(seq 1 100); do
    [ -s "$numbers" ] && break
    sleep 0.05
  done
  local n; n=$(head -1 "$numbers")
  rm -f "$numbers"
  [ -n "$n" ] && export DISPLAY=":$n"
  return 0
}

stop_display() {
  [ -n "${xvfb_pid:-}" ] && kill "$xvfb_pid" 2>/dev/null
  return 0
}

# A folder for the test ($tmp) with private XDG folders and home, so nothing the programs keep
# reaches the real ones. At the end the processes in pids are stopped, the display too, and the
# folder is removed.
use_private_folders() {
  tmp=$(mktemp -d)
  pids=()
  trap 'for p in "${pids[@]}"; do kill "$p" 2>/dev/null || true; done; stop_display; wait 2>/dev/null || true; remove_tree "$tmp"' EXIT
  export XDG_CACHE_HOME="$tmp/cache" XDG_DATA_HOME="$tmp/data" XDG_CONFIG_HOME="$tmp/config" TMPDIR="$tmp/tmp" HOME="$tmp/home"
  mkdir -p "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$XDG_CONFIG_HOME" "$TMPDIR" "$HOME"
}

# The recording program pages report to: a web server on a free loopback port, serving FOLDER and
# logging every request to LOG; sets port (empty when no port could be had).
start_recording_server() {
  local folder=$1 log=$2 try server
  port=""
  for _ in 1 2 3 4 5; do
    try=$((20000 + RANDOM % 20000))
    python3 -m http.server "$try" --bind 127.0.0.1 --directory "$folder" >"$log" 2>&1 &
    server=$!
    sleep 0.5
    if kill -0 "$server" 2>/dev/null; then port=$try; pids+=("$server"); return 0; fi
  done
}
