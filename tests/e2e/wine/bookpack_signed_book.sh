#!/usr/bin/env bash
# bookpack.exe under Wine, as a Windows publisher runs it: paths with drive letters and "\", a
# folder of books on Z:, --stub windows finding the Launcher.exe of its build. The book is then
# signed (osslsigncode, a self-signed certificate made here), once with a small signature and once
# with a chain long enough to push the package's trailer out of the file's last 8,000 bytes; both
# verify as signed, and the large one still unpacks itself under Wine.
#   bookpack_signed_book.sh BOOKPACK_EXE LAUNCHER_EXE SAMPLE_BOOK_DIR WINE_RUN
set -euo pipefail
bookpack_exe=$1 launcher=$2 samples=$3 wine_run=$4
for tool in osslsigncode openssl; do
  command -v "$tool" >/dev/null || { echo "no $tool: skipped"; exit 77; }
done
. "$(dirname "$0")/../linux/window_helpers.sh"
. "$(dirname "$0")/wine_helpers.sh"
start_display
[ -n "${DISPLAY:-}" ] || { echo "no X display: skipped"; exit 77; }
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"; stop_display' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }
# The Windows form of a Linux path: Wine's Z: drive is the root folder.
windows_path() { printf 'Z:%s' "${1//\//\\}"; }
bookpack() { "$wine_run" "$bookpack_exe" "$@" | tr -d '\r'; }

prefix="$(cd "$(dirname "$launcher")/.." && pwd)/wineprefix-signed"
export WINEPREFIX=$prefix WINEDEBUG=-all
[ -d "$WINEPREFIX/drive_c/windows/system32" ] || "$wine_run" wineboot -i >/dev/null 2>&1 || true

books="$tmp/Books of 2026"
mkdir -p "$books"
book="$books/almanac.exe"
bookpack create "$(windows_path "$samples")" --main start.html --keep --stub windows -o "$(windows_path "$book")" \
  >/dev/null || fail "bookpack.exe create"
cmp -n "$(stat -c %s "$launcher")" "$book" "$launcher" || fail "--stub windows did not take the built Launcher.exe"
id=$(bookpack list "$(windows_path "$book")" | sed -n 's/^book id: //p')
[ -n "$id" ] || fail "bookpack.exe list gave no book id"
bookpack verify "$(windows_path "$book")" | grep -q ": OK, " || fail "bookpack.exe verify"
bookpack extract "$(windows_path "$book")" "$(windows_path "$books/out")" >/dev/null || fail "bookpack.exe extract"
diff -r "$samples" "$books/out/Tessaro/SE/$id" || fail "bookpack.exe extract unpacked other files"

# Signing after appending: the signature goes behind the package, in the PE certificate table.
openssl req -x509 -newkey rsa:2048 -nodes -subj "/CN=Test Publisher" -days 2 \
  -keyout "$tmp/key.pem" -out "$tmp/chain.pem" 2>/dev/null
sign() {
  rm -f "$1"
  osslsigncode sign -certs "$tmp/chain.pem" -key "$tmp/key.pem" -n "Almanac" -in "$book" -out "$1" >/dev/null
}
sign "$books/small.exe"
unsigned=$(stat -c %s "$book")
for _ in $(seq 1 40); do
  sign "$books/large.exe"
  [ $(($(stat -c %s "$books/large.exe") - unsigned)) -ge 8000 ] && break
  openssl req -x509 -newkey rsa:2048 -nodes -subj "/CN=Test Intermediate" -days 2 -keyout /dev/null \
    -out "$tmp/extra.pem" 2>/dev/null
  cat "$tmp/extra.pem" >>"$tmp/chain.pem"
done
[ $(($(stat -c %s "$books/large.exe") - unsigned)) -ge 8000 ] || fail "the signature stayed below 8000 bytes"
for signed in small large; do
  report=$(bookpack verify "$(windows_path "$books/$signed.exe")") || fail "$signed signature: verify failed"
  grep -q ": OK, 8 entries, book id $id, signed (certificate table of " <<<"$report" ||
    fail "$signed signature: verify reported: $report"
done

# Signing first and appending afterwards breaks the signature: bookpack says so.
bookpack create "$(windows_path "$samples")" --main start.html --stub "$(windows_path "$books/small.exe")" \
  -o "$(windows_path "$books/resigned.exe")" 2>&1 >/dev/null | grep -q "sign .*resigned.exe instead" ||
  fail "no word that a signed stub's signature breaks"

folder="$prefix/drive_c/ProgramData/Tessaro/SE/$id"
rm -rf "$folder"
answer_message "$books/large.exe"
[ -d "$folder" ] || fail "the signed book did not unpack itself into $folder"
diff -r "$samples" "$folder" || fail "the signed book unpacked other files"
echo "wine bookpack and signed book e2e: passed"
