#!/usr/bin/env bash
# Builds the Debian package from a build folder (cpack -G DEB), shows its control data
# (dpkg-deb -I), unpacks it into a scratch root (dpkg -x) and runs the programs from
# there: the package holds what it should, and its programs find every library.
# usage: check-deb.sh [BUILD_DIR]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build=${1:-$top/build}
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT

(cd "$build" && cpack -G DEB -B "$scratch/package" > "$scratch/cpack.log") \
  || { cat "$scratch/cpack.log" >&2; exit 1; }
deb=$(ls "$scratch"/package/torvelix_*.deb)
echo "package: $(basename "$deb")"
dpkg-deb -I "$deb"
depends=$(dpkg-deb -f "$deb" Depends)
for library in libqt6widgets6 libsodium23 libstdc++6; do
  grep -q "$library" <<< "$depends" || { echo "the package does not depend on $library" >&2; exit 1; }
done

root=$scratch/root
dpkg -x "$deb" "$root"
dpkg-deb -c "$deb" | awk '{print $6}' | grep -v '/$'
for program in torvelix torvelix-cli; do
  [ -x "$root/usr/bin/$program" ] || { echo "usr/bin/$program is missing" >&2; exit 1; }
  if ldd "$root/usr/bin/$program" | grep -q 'not found'; then
    echo "$program misses a library:" >&2
    ldd "$root/usr/bin/$program" | grep 'not found' >&2
    exit 1
  fi
done
"$root/usr/bin/torvelix-cli" --version
"$root/usr/bin/torvelix-cli" check-settings --dir "$root/usr/share/torvelix/examples/shop"
echo "Debian package OK"
