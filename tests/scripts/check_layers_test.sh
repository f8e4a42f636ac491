#!/usr/bin/env bash
# scripts/check-layers on a small tree of its own: it names exactly the includes that cross the
# layers (in subfolders too, whatever the letter case), and passes this checkout.
set -euo pipefail
check=$1
source_tree=$2
tree=$(mktemp -d)
trap 'rm -rf "$tree"' EXIT

put() { mkdir -p "$tree/$(dirname "$1")"; printf '%s\n' "${@:2}" >"$tree/$1"; }
put common/clock.cpp '#include <chrono>' '#include <unistd.h>'
put xml/dom/node.h '#pragma once' '  #  include <Windows.h>'
put viewer/window.cpp '#include "platform/ui.h"' '#include <gtk/gtk.h>'
put tools/bookpack/pack.cpp '#include <string>' '#include "common/paths.h"' '#include <sys/stat.h>'
put launcher/start.cpp '#include <filesystem>' '#include "launcher/open_book.h"'
put platform/linux/ui.cpp '#include <gtk/gtk.h>' '#include "common/utf8.h"' '#include "viewer/page_bridge.h"'
put platform/win32/ui.cpp '#include <windows.h>' '#include "browser/interface_object.h"'
put common/title.cpp '#include "launcher/page_params.h"'
put interface-library/server.cpp '#include <windows.h>' '#include "platform/viewer_requests.h"'

status=0
found=$("$check" "$tree" 2>&1) || status=$?
expected="check-layers: portable code includes an OS header (reach the OS through platform/):
common/clock.cpp:2: unistd.h
tools/bookpack/pack.cpp:3: sys/stat.h
viewer/window.cpp:2: gtk/gtk.h
xml/dom/node.h:2: Windows.h
check-layers: a port includes a program folder (contracts a port implements live in platform/):
platform/linux/ui.cpp:3: viewer/page_bridge.h
platform/win32/ui.cpp:2: browser/interface_object.h
check-layers: the shared core includes a program folder:
common/title.cpp:1: launcher/page_params.h"
if [ "$status" -ne 1 ] || [ "$found" != "$expected" ]; then
  printf 'expected exit 1 and:\n%s\ngot exit %s and:\n%s\n' "$expected" "$status" "$found" >&2
  exit 1
fi
"$check" "$source_tree"
