#!/usr/bin/env bash
# Time from starting the sample book (self-extracting, made with bookpack) to the first frame of
# its movie on the screen, and the part of it that is the Flash runtime's own start: from the
# page asking for the runtime's script to the movie's first frame being ready. Runs on a virtual
# display; the page reports its own timings to a small recording web server.
#   bench/flash_first_frame.sh [RUNS]      (after building Launcher and bookpack in build/linux)
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
runs=${1:-3}
launcher=$root/build/linux/launcher/Launcher
bookpack=$root/build/linux/tools/bookpack/bookpack
[ -x "$launcher" ] && [ -x "$bookpack" ] || { echo "build Launcher and bookpack in the linux preset first" >&2; exit 1; }
if [ -z "${DISPLAY:-}" ]; then exec xvfb-run -a -s "-noreset -screen 0 1280x1024x24" "$0" "$@"; fi
tmp=$(mktemp -d)
server=""
trap '[ -n "$server" ] && kill "$server" 2>/dev/null; rm -rf "$tmp"' EXIT
export XDG_CACHE_HOME="$tmp/cache" HOME="$tmp/home"
mkdir -p "$XDG_CACHE_HOME" "$HOME"
port=$((20000 + RANDOM % 20000))
python3 -m http.server "$port" --bind 127.0.0.1 --directory "$HOME" >"$tmp/requests.log" 2>&1 &
server=$!
sleep 0.5

# The sample, its page reporting where the movie stands and when the runtime's script was asked
# for and the movie's first frame was ready (milliseconds since the epoch).
cp -r "$root/samples/book" "$tmp/book"
cat >"$tmp/hook.html" <<HOOK
<script>
  // The runtime's script element went in when the document started, just before this.
  var runtimeAskedAt = performance.now();
  document.addEventListener("loadeddata", function () {
    var r = document.getElementById("movie").getBoundingClientRect();
    var at = function (t) { return Math.round(performance.timeOrigin + t); };
    new Image().src = "http://127.0.0.1:$port/timing/" + [at(0), at(runtimeAskedAt), at(performance.now()),
      Math.round(r.left), Math.round(r.top), Math.round(r.width), Math.round(r.height)].join("/");
  }, true);
</script>
</head>
HOOK
python3 - "$tmp/book/start.html" "$tmp/hook.html" <<'PY'
import sys
page, hook = sys.argv[1], open(sys.argv[2]).read()
text = open(page).read().replace("</head>", hook, 1)
open(page, "w").write(text)
PY
"$bookpack" create "$tmp/book" --main start.html --stub "$launcher" -o "$tmp/Book" >/dev/null

for run in $(seq 1 "$runs"); do
  : >"$tmp/requests.log"
  start=$(date +%s%3N)
  "$tmp/Book" 2>/dev/null & pid=$!
  seen=""
  for _ in $(seq 1 600); do
    # The movie's green rectangle anywhere in the top left of the screen.
    n=$(import -window root -crop 700x500+0+0 png:- 2>/dev/null | convert - -format %c histogram:info:- |
      awk '/#00FF00/ { gsub(":", "", $1); n += $1 } END { print n + 0 }')
    if [ "$n" -ge 1000 ]; then seen=$(date +%s%3N); break; fi
  done
  for _ in $(seq 1 50); do grep -q "GET /timing/" "$tmp/requests.log" && break; sleep 0.1; done
  IFS=/ read -r navigated asked ready _ < <(grep -ao 'GET /timing/[0-9/]*' "$tmp/requests.log" | head -1 | sed 's|GET /timing/||')
  kill "$pid"; wait "$pid" 2>/dev/null || true
  [ -n "$seen" ] || { echo "run $run: the movie never showed"; continue; }
  echo "run $run: first frame on the screen $((seen - start)) ms after the start;" \
    "page navigation at $((navigated - start)) ms; runtime's own start $((ready - asked)) ms" \
    "(script asked for at $((asked - start)) ms, first frame ready at $((ready - start)) ms)"
done
