#!/usr/bin/env bash
# Installs what is missing, builds, and starts the application in a copy of the example
# shop (examples/shop). The copy lives in $TORVELIX_SHOP (default ~/torvelix-shop) and is
# made once, so the settings you change there are kept from one start to the next.
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/build.sh"

shop=${TORVELIX_SHOP:-$HOME/torvelix-shop}
if [ ! -e "$shop/setup.ini" ]; then
  mkdir -p "$shop"
  cp "$top/examples/shop/setup.ini" "$top/examples/shop/stringer.ini" "$top/examples/shop/shop.ini" "$shop/"
fi
# The example batch job file, for the Batch Process page.
[ -e "$shop/jobs.csv" ] || cp "$top/examples/shop/jobs.csv" "$shop/"
cd "$shop"
if [ -z "${DISPLAY:-}" ] && [ -z "${WAYLAND_DISPLAY:-}" ]; then
  echo "No display found: starting on a virtual one (xvfb-run)."
  exec xvfb-run -a "$top/build/src/gui/torvelix"
fi
exec "$top/build/src/gui/torvelix"
