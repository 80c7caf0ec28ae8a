#!/bin/sh
# A headless match must not load the window, sound or offscreen GL libraries: the dynamic
# linker's own log lists every library a run loads, at start or later by name.
# Usage: headless_run_libraries.sh path/to/hexgrove
log=$(LD_DEBUG=files "$1" sim --board 5 --matches 1 2>&1 >/dev/null) || { echo "the sim run failed"; exit 1; }
echo "$log" | grep -q 'file=libc\.so' || { echo "no loader log (LD_DEBUG ignored?)"; exit 1; }
found=$(echo "$log" | grep -oE 'file=(libSDL2|libopenal|libEGL)[^ ]*' | sort -u)
[ -z "$found" ] || { echo "a headless run loaded: $found"; exit 1; }
echo "a headless run loads neither SDL2, OpenAL nor EGL"
