#!/usr/bin/env bash
# The .deb as a publisher gets it: made by cpack from the build, unpacked with dpkg-deb, its
# bookpack makes a book from its own Launcher, and that book unpacks itself on an X display. Its
# dependencies are the Debian packages of the libraries the programs link.
#   installed_package.sh BUILD_DIR SAMPLE_BOOK_DIR
set -euo pipefail
build=$1 sample=$2
. "$(dirname "$0")/window_helpers.sh"
command -v dpkg-deb >/dev/null || { echo "SKIPPED: no dpkg-deb" >&2; exit 77; }
start_display
[ -n "${DISPLAY:-}" ] || { echo "SKIPPED: no X display" >&2; exit 77; }
tmp=$(mktemp -d)
trap 'remove_tree "$tmp"; stop_display' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

cpack --config "$build/CPackConfig.cmake" -B "$tmp/packages" >"$tmp/cpack.log" 2>&1 || { cat "$tmp/cpack.log" >&2; fail "cpack"; }
deb=$(ls "$tmp"/packages/*.deb)

# Dependencies: the runtime libraries, found by dpkg-shlibdeps from what the programs link.
depends=$(dpkg-deb -f "$deb" Depends)
for library in libgtk-3-0 libwebkit2gtk-4.1-0 libcurl4 libssl3; do
  grep -q "$library" <<<"$depends" || fail "Depends lacks $library: $depends"
done

root="$tmp/root"
dpkg-deb -x "$deb" "$root"
for file in bin/bookpack bin/xmlcheck bin/Launcher bin/VelloraQuint share/man/man1/bookpack.1 share/man/man1/xmlcheck.1; do
  [ -f "$root/usr/$file" ] || fail "the package has no /usr/$file"
done

export XDG_CACHE_HOME="$tmp/cache" XDG_DATA_HOME="$tmp/data" TMPDIR="$tmp/tmp" HOME="$tmp/home"
mkdir -p "$XDG_CACHE_HOME" "$XDG_DATA_HOME" "$TMPDIR" "$HOME"
# The unpacked launcher finds the Flash runtime the package carries, beside its bin/ folder.
unset TESSARO_FLASH_RUNTIME
[ -f "$root/usr/share/tessaro/ruffle/ruffle.js" ] || fail "the package has no Flash runtime"
samples="$tmp/sample"
full_screen_copy "$sample" "$samples"

bookpack="$root/usr/bin/bookpack"
"$bookpack" create "$samples" --main start.html --keep --stub linux -o "$tmp/book" >/dev/null
cmp -n "$(stat -c %s "$root/usr/bin/Launcher")" "$tmp/book" "$root/usr/bin/Launcher" ||
  fail "--stub linux did not take the unpacked Launcher"
"$bookpack" verify "$tmp/book" >/dev/null || fail "the book does not verify"
id=$("$bookpack" list "$tmp/book" | sed -n 's/^book id: //p')
run_and_close "The Lighthouse Almanac" "$tmp/book"
diff -r "$samples" "$XDG_CACHE_HOME/Tessaro/SE/$id" || fail "the book did not unpack itself"

# A package made with the Windows programs carries them; bookpack then makes Windows books too.
if [ -f "$root/usr/share/tessaro/windows/Launcher.exe" ]; then
  [ -f "$root/usr/share/tessaro/windows/VelloraQuintSystem/VRInterface.dll" ] || fail "no VRInterface.dll"
  "$bookpack" create "$samples" --main start.html --stub windows -o "$tmp/book.exe" >/dev/null
  "$bookpack" verify "$tmp/book.exe" >/dev/null || fail "the Windows book does not verify"
fi
echo "installed package e2e: passed"
