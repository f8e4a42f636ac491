#!/usr/bin/env bash
# The built xmlcheck finds a document's DTD through the XML catalogs named in XML_CATALOG_FILES,
# without the network, the way the system's own checkers do; it says so when it can't, and reads
# no catalog for a document that names no external identifier.
#   xmlcheck_catalog.sh XMLCHECK
set -euo pipefail
xmlcheck=$1
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT
fail() { echo "FAILED: $*" >&2; exit 1; }

mkdir -p "$tmp/dtds"
cat >"$tmp/catalog.xml" <<'XML'
<?xml version="1.0"?>
<!DOCTYPE catalog PUBLIC "-//OASIS//DTD XML Catalogs V1.0//EN" "http://www.oasis-open.org/committees/entity/release/1.0/catalog.dtd">
<catalog xmlns="urn:oasis:names:tc:entity:xmlns:xml:catalog">
  <delegatePublic publicIdStartString="-//Example//DTD Note" catalog="dtds/notes.xml"/>
</catalog>
XML
cat >"$tmp/dtds/notes.xml" <<'XML'
<?xml version="1.0"?>
<catalog xmlns="urn:oasis:names:tc:entity:xmlns:xml:catalog">
  <public publicId="-//Example//DTD Note 1.0//EN" uri="note.dtd"/>
</catalog>
XML
printf '<!ELEMENT note (to, body)>\n<!ELEMENT to (#PCDATA)>\n<!ELEMENT body (#PCDATA)>\n' >"$tmp/dtds/note.dtd"
doctype='<!DOCTYPE note PUBLIC "-//Example//DTD Note 1.0//EN" "http://example.org/dtd/note.dtd">'
printf '%s\n<note><to>A</to><body>B</body></note>\n' "$doctype" >"$tmp/good.xml"
printf '%s\n<note><body>B</body></note>\n' "$doctype" >"$tmp/bad.xml"
printf '<note/>\n' >"$tmp/plain.xml"
echo '<catalog' >"$tmp/broken.xml"

# Through the catalogs, a missing one first: one warning, then the DTD is found.
set +e
out=$(XML_CATALOG_FILES="$tmp/missing.xml $tmp/catalog.xml" "$xmlcheck" --validate --no-internet \
      "$tmp/good.xml" "$tmp/bad.xml" 2>"$tmp/err")
code=$?
set -e
[ "$code" = 1 ] || fail "exit code $code for one good and one bad file"
expected="$tmp/good.xml: ok
$tmp/bad.xml: [Element \"note\"]: Content of the element does not match its declaration."
[ "$out" = "$expected" ] || fail "through the catalogs: $out"
[ "$(grep -c 'missing.xml' "$tmp/err")" = 1 ] || fail "warnings: $(cat "$tmp/err")"

# Without catalogs the DTD is not read, and the first line says why.
set +e
out=$(XML_CATALOG_FILES="$tmp/catalog.xml" "$xmlcheck" --validate --no-internet --no-catalogs "$tmp/good.xml")
code=$?
set -e
[ "$code" = 1 ] || fail "exit code $code without catalogs"
first=$(printf '%s\n' "$out" | head -n 1)
[ "$first" = "$tmp/good.xml: warning: external DTD \"http://example.org/dtd/note.dtd\" was not fetched (--no-internet)" ] ||
  fail "without catalogs: $out"

# A document without external identifiers reads no catalog, so a broken one goes unnoticed.
out=$(XML_CATALOG_FILES="$tmp/broken.xml" "$xmlcheck" "$tmp/plain.xml" 2>"$tmp/err")
[ "$out" = "$tmp/plain.xml: ok" ] || fail "plain document: $out"
[ ! -s "$tmp/err" ] || fail "a catalog was read for a plain document: $(cat "$tmp/err")"
echo "ok"
