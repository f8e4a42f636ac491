# Helpers the Wine end-to-end scripts source (after ../linux/window_helpers.sh, with $wine_run set
# and fail defined).

# Runs a launcher that ends with a message box (the prefix has no Flash player) and answers it with
# Enter; fails when no box comes or the program doesn't end after it.
answer_message() {
  "$wine_run" "$@" & local pid=$!
  local w=""
  for _ in $(seq 1 300); do
    w=$(xdotool search --onlyvisible --name '^Information$' 2>/dev/null | head -1 || true)
    [ -n "$w" ] && break
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  [ -n "$w" ] || { kill "$pid" 2>/dev/null || true; fail "no message box from $*"; }
  for _ in $(seq 1 20); do
    xdotool windowfocus --sync "$w" 2>/dev/null || true
    xdotool key Return
    wait_for_exit "$pid" 1 && return 0
  done
  kill "$pid" 2>/dev/null || true
  fail "$* did not end after its message"
}
