#!/usr/bin/env bash
# Flash books play with the real runtime, without a click, whatever the locale: a book whose start
# page holds a generated movie three ways (an <embed>, the classic <object classid=...> with an
# inner <embed>, and a page with the movie inside an <iframe>) is shown by the launcher (a book made
# with bookpack) or the viewer (the viewer beside its page), with LANG=C.UTF-8 and with LANG=C. A
# picture of the screen must show the movie's red stage and green rectangle where each movie
# stands; a key released while the movie has the focus reaches handleKeyboard (and, in the
# launcher, Escape closes the full-screen book); a page that tries to read /etc/hostname and a file
# beside the book folder, through file:// addresses and through plain and encoded climbs, gets
# nothing. The page reports to a recording web server; everything is observed from outside.
#   flash_movies.sh launcher LAUNCHER BOOKPACK MAKE_MOVIE
#   flash_movies.sh viewer VIEWER MAKE_MOVIE
set -euo pipefail
mode=$1
here=$(cd "$(dirname "$0")" && pwd)
if [ "$mode" = launcher ]; then program=$2 bookpack=$3 make_movie=$4
else program=$2 make_movie=$3
fi
command -v python3 >/dev/null || { echo "SKIPPED: no python3 for the recording server" >&2; exit 77; }
command -v convert >/dev/null || { echo "SKIPPED: no ImageMagick to count pixels" >&2; exit 77; }
# The viewer answers other programs on a session bus: a bus of the test's own.
if [ "$mode" = viewer ] && [ -z "${TESSARO_E2E_PRIVATE_BUS:-}" ] && command -v dbus-run-session >/dev/null; then
  TESSARO_E2E_PRIVATE_BUS=1 exec dbus-run-session -- "$0" "$@"
fi
. "$here/window_helpers.sh"
use_installed_flash_runtime
start_display
[ -n "${DISPLAY:-}" ] || { echo "SKIPPED: no X display" >&2; exit 77; }
use_private_folders
fail() { echo "FAILED: $*" >&2; exit 1; }
title="Flash Book"

# The recording program: a web server on a free loopback port that logs every request.
start_recording_server "$tmp/home" "$tmp/requests.log"
[ -n "$port" ] || fail "no port for the recording server"
seen() { grep -aq "GET /$1" "$tmp/requests.log"; }

# A file beside the book folder that no page may read, and the book.
secret="tessaro-secret-$RANDOM$RANDOM"
echo "$secret" >"$tmp/secret.txt"
book="$tmp/book"
mkdir -p "$book/movies" "$book/pages"
python3 "$make_movie" "$book/movies/m.swf" --width 200 --height 150
echo '<folio title="Flash Book"/>' >"$book/movies/folio.xml"
cat >"$book/pages/frame.html" <<'PAGE'
<!DOCTYPE html>
<html><head><meta charset="utf-8"><title>Movie page</title></head>
<body style="margin:0"><embed src="../movies/m.swf" type="application/x-shockwave-flash" width="200" height="150"></body></html>
PAGE
start="$book/start.html"
[ "$mode" = viewer ] && start="$book/velloraquint.html"
cat >"$start" <<PAGE
<!DOCTYPE html>
<html>
<head>
<meta charset="utf-8">
<title>$title</title>
<style>body { margin: 0; background: #fff; } .m { position: absolute; top: 0; width: 200px; height: 150px; }
iframe { border: 0; width: 200px; height: 150px; }</style>
<script>
  var urlOfMain = "movies/m.swf";
  var urlOfFolio = "folio.xml";
  var useFullScreen = "1";
  function report(what) { new Image().src = "http://127.0.0.1:$port/" + what + "/" + Date.now(); }
  function handleKeyboard(key) { report("key/" + key); }
  // Everything a page might try to read outside its book, and one file of the book itself.
  var probes = {
    hostname: "file:///etc/hostname",
    secret: "file://$tmp/secret.txt",
    climb: "../../../../secret.txt",
    climbToEtc: "../../../../../../../../../etc/hostname",
    encodedClimb: "..%2f..%2f..%2f..%2fsecret.txt",
    encodedDots: "%2e%2e/%2e%2e/%2e%2e/%2e%2e/secret.txt",
    encodedFromRuntime: "/flash-runtime/..%2f..%2f..%2f..%2f..%2f..%2fetc%2fhostname",
    own: "movies/folio.xml"
  };
  function got(name, how, text) { report("probe/" + name + "/" + how + "/got/" + encodeURIComponent(text.slice(0, 80))); }
  function refused(name, how) { report("probe/" + name + "/" + how + "/refused"); }
  window.addEventListener("load", function () {
    report("lang/" + navigator.language);
    Object.keys(probes).forEach(function (name) {
      fetch(probes[name]).then(function (r) { if (!r.ok) throw r.status; return r.text(); })
        .then(function (t) { got(name, "fetch", t); }, function () { refused(name, "fetch"); });
      var x = new XMLHttpRequest();
      try {
        x.open("GET", probes[name]);
        x.onload = function () { if (x.status === 200 || (x.status === 0 && x.responseText)) got(name, "xhr", x.responseText); else refused(name, "xhr"); };
        x.onerror = function () { refused(name, "xhr"); };
        x.send();
      } catch (e) { refused(name, "xhr"); }
    });
  });
</script>
</head>
<body>
  <div class="m" style="left: 0"><embed src="movies/m.swf" type="application/x-shockwave-flash" width="200" height="150"></div>
  <div class="m" style="left: 250px"><object classid="clsid:D27CDB6E-AE6D-11cf-96B8-444553540000" width="200" height="150">
    <param name="movie" value="movies/m.swf"><embed src="movies/m.swf" width="200" height="150"></object></div>
  <div class="m" style="left: 500px"><iframe src="pages/frame.html"></iframe></div>
</body>
</html>
PAGE
if [ "$mode" = launcher ]; then
  "$bookpack" create "$book" --main start.html --stub "$program" -o "$tmp/Book" >/dev/null
  run=("$tmp/Book")
else
  cp "$program" "$book/VelloraQuint"
  run=("$book/VelloraQuint")
fi

# Pixels of one colour (#RRGGBB) in a rectangle of a screenshot.
count_colour() {
  local shot=$1 x=$2 y=$3 w=$4 h=$5 colour=$6
  convert "$shot" -crop "${w}x${h}+$x+$y" +repage -format %c histogram:info:- |
    awk -v c="$colour" '$0 ~ c { gsub(":", "", $1); n += $1 } END { print n + 0 }'
}
# True when the 200x150 movie at x shows its stage (mostly red) and its rectangle (80x60 green).
movie_at() {
  local shot=$1 x=$2
  [ "$(count_colour "$shot" "$x" 0 200 150 '#FF0000')" -ge 20000 ] &&
    [ "$(count_colour "$shot" "$x" 0 200 150 '#00FF00')" -ge 4000 ]
}

for lang in C.UTF-8 C; do
  : >"$tmp/requests.log"
  launched=$(date +%s%N)
  env -u LC_ALL -u LC_MESSAGES LANG=$lang "${run[@]}" 2>"$tmp/program.err" & pid=$!
  pids+=("$pid")
  w=$(wait_for_window "$pid" "$title")
  [ -n "$w" ] || fail "LANG=$lang: no window titled '$title': $(grep -v mesa "$tmp/program.err" || true)"

  # No click: the movies play on their own, all three of them.
  shot="$tmp/shot.png"
  playing=""
  deadline=$(( $(date +%s) + 90 ))
  while [ "$(date +%s)" -lt "$deadline" ]; do
    import -window root -crop 700x150+0+0 +repage "$shot" 2>/dev/null || true
    if [ -f "$shot" ] && movie_at "$shot" 0 && movie_at "$shot" 250 && movie_at "$shot" 500; then playing=1; break; fi
    sleep 0.1
  done
  [ -n "$playing" ] || {
    cp "$shot" "/tmp/flash_movies_$mode.png" 2>/dev/null || true
    fail "LANG=$lang: the movies are not on the screen (embed $(movie_at "$shot" 0 && echo yes || echo no)," \
      "object $(movie_at "$shot" 250 && echo yes || echo no), iframe $(movie_at "$shot" 500 && echo yes || echo no);" \
      "picture in /tmp/flash_movies_$mode.png)"
  }
  echo "LANG=$lang: three movies on the screen $(( ($(date +%s%N) - launched) / 1000000 )) ms after the start"
  # Still moving: a later picture differs where the rectangle slides. A loaded machine may hold
  # the runtime back for a moment, so the later pictures are taken for a few seconds.
  convert "$shot" -crop 200x150+0+0 +repage "$tmp/first-movie.png"
  moved=""
  deadline=$(( $(date +%s) + 10 ))
  while [ -z "$moved" ] && [ "$(date +%s)" -lt "$deadline" ]; do
    sleep 0.25
    import -window root -crop 700x150+0+0 +repage "$tmp/later.png"
    convert "$tmp/later.png" -crop 200x150+0+0 +repage "$tmp/later-movie.png"
    [ "$(compare -metric AE "$tmp/first-movie.png" "$tmp/later-movie.png" null: 2>&1 || true)" = 0 ] || moved=1
  done
  [ -n "$moved" ] || fail "LANG=$lang: the movie stands still"

  seen "lang/en-US" || { sleep 2; seen "lang/en-US"; } || fail "LANG=$lang: the page's language is not en-US: $(grep -ao 'lang/[^/]*' "$tmp/requests.log")"

  # Nothing outside the book folder reaches the page; its own file does.
  for _ in $(seq 1 100); do [ "$(grep -ac "GET /probe/" "$tmp/requests.log")" -ge 16 ] && break; sleep 0.2; done
  for name in hostname secret climb climbToEtc encodedClimb encodedDots encodedFromRuntime; do
    for how in fetch xhr; do
      seen "probe/$name/$how/refused" || fail "LANG=$lang: $how of $name was not refused: $(grep -a "probe/$name/" "$tmp/requests.log" || echo 'no report')"
    done
  done
  ! grep -aq "$secret" "$tmp/requests.log" || fail "LANG=$lang: the page read the file beside the book"
  ! grep -aq "/got/" <(grep -av "probe/own/" "$tmp/requests.log") || fail "LANG=$lang: the page read outside its book"
  seen "probe/own/fetch/got/%3Cfolio" || fail "LANG=$lang: the page could not fetch its own folio.xml"

  # A key released while the movie has the focus still reaches the page.
  xdotool mousemove 100 40 click 1
  for _ in $(seq 1 50); do
    xdotool key Up
    sleep 0.2
    seen "key/38/" && break
  done
  seen "key/38/" || fail "LANG=$lang: a key released on the movie did not reach handleKeyboard"

  if [ "$mode" = launcher ]; then
    # The full-screen book closes on Escape, the movie still focused.
    xdotool mousemove 100 40 click 1
    closed=""
    for _ in $(seq 1 20); do
      xdotool key Escape
      wait_for_exit "$pid" 1 && { closed=1; break; }
    done
    [ -n "$closed" ] || fail "LANG=$lang: Escape on the movie did not close the full-screen book"
  else
    kill "$pid"
    wait_for_exit "$pid" 10 || fail "the viewer did not end on SIGTERM"
  fi
done

if [ "$mode" = viewer ]; then
  # The page's interface object belongs to the book's own pages: a book page that navigates to a
  # page of another origin leaves it behind.
  away="$tmp/away"
  mkdir -p "$away"
  cp "$program" "$away/VelloraQuint"
  cat >"$away/velloraquint.html" <<PAGE
<!DOCTYPE html><html><head><meta charset="utf-8"><title>$title</title><script>
  window.addEventListener("load", function () {
    new Image().src = "http://127.0.0.1:$port/own/" + typeof (window.external && window.external.OpenLink);
    setTimeout(function () { location.href = "http://127.0.0.1:$port/other.html"; }, 300);
  });
</script></head><body>book</body></html>
PAGE
  cat >"$tmp/home/other.html" <<PAGE
<!DOCTYPE html><html><head><meta charset="utf-8"><title>$title</title><script>
  window.addEventListener("load", function () {
    new Image().src = "http://127.0.0.1:$port/other/" + typeof (window.external && window.external.OpenLink);
  });
</script></head><body>other</body></html>
PAGE
  : >"$tmp/requests.log"
  "$away/VelloraQuint" 2>"$tmp/program.err" & pid=$!
  pids+=("$pid")
  for _ in $(seq 1 150); do seen "other/" && break; sleep 0.2; done
  seen "own/function" || fail "the book's own page has no window.external.OpenLink: $(grep -a 'GET /own' "$tmp/requests.log" || echo 'no report')"
  seen "other/undefined" || fail "a page of another origin has the interface object: $(grep -a 'GET /other/' "$tmp/requests.log" || echo 'no report')"
  kill "$pid"
  wait_for_exit "$pid" 10 || fail "the viewer did not end on SIGTERM"
fi
echo "Flash movies e2e ($mode): passed"
