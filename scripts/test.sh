#!/usr/bin/env bash
# Installs what is missing, builds, and runs every test. With --sanitize the build and
# the tests run under AddressSanitizer and UndefinedBehaviorSanitizer (in build-asan/).
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
"$top/scripts/install-deps.sh"
"$top/scripts/check-includes.sh"

extra=()
build=$top/build
if [ "${1:-}" = "--sanitize" ]; then
  build=$top/build-asan
  extra=(-DTORVELIX_SANITIZE=ON -DTORVELIX_BUILD_BENCH=OFF)
fi
TORVELIX_BUILD_DIR=$build "$top/scripts/build.sh" "${extra[@]}"
export QT_QPA_PLATFORM=offscreen
ctest --test-dir "$build" --output-on-failure --parallel "$(nproc)"
# The Debian package: built, unpacked into a scratch root and its programs run.
[ "$build" = "$top/build-asan" ] || "$top/scripts/check-deb.sh" "$build"
