#!/usr/bin/env bash
# Sets up, builds and starts the game; without a display it plays a short headless run instead.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
cmake --preset release >/dev/null
cmake --build --preset release -j"$(nproc)" --target hexgrove
if [[ -z "${DISPLAY:-}${WAYLAND_DISPLAY:-}" ]]; then
  echo "hexgrove: no display found; playing three headless matches instead (hexgrove sim)."
  exec build/release/app/hexgrove sim --matches 3
fi
exec build/release/app/hexgrove "$@"
