#!/usr/bin/env bash
# Installs what the browser build needs (only what is missing), builds the page and serves it on
# 127.0.0.1. Open the printed address in a browser; on a phone, reach it through a tunnel or
# serve build/web/app/web/page from any HTTPS host.
set -euo pipefail
cd "$(dirname "$0")/.."
port=${HEXGROVE_WEB_PORT:-8080}
serve=1
while (($#)); do
  case "$1" in
    --port) port=${2:?--port needs a number}; shift 2 ;;
    --build-only) serve=0; shift ;;
    -h|--help)
      echo "usage: scripts/web.sh [--port N] [--build-only]"
      echo "Builds the browser page (emscripten, preset 'web') and serves it on http://127.0.0.1:N/ (default 8080)."
      exit 0 ;;
    *) echo "scripts/web.sh: unknown option '$1' (see --help)" >&2; exit 2 ;;
  esac
done
[[ $port =~ ^[0-9]+$ ]] && ((port > 0 && port < 65536)) || { echo "scripts/web.sh: bad port '$port'" >&2; exit 2; }

HEXGROVE_WITH_WEB=1 scripts/setup.sh
export NODE_PATH=/usr/share/nodejs
cmake --preset web >/dev/null
cmake --build --preset web -j"$(nproc)" --target hexgrove_web
page=build/web/app/web/page
echo "hexgrove: the page is in $page"
((serve)) || exit 0
echo "hexgrove: serving on http://127.0.0.1:$port/ (Ctrl+C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory "$page"
