#!/usr/bin/env bash
# Installs a build into a temporary prefix and checks the tree: every file in place, the
# programs runnable, the desktop entry and the AppStream file valid, and the installed
# torvelix-cli telling the project's version.
# usage: check-install.sh BUILD_DIR VERSION
set -euo pipefail
build=$1
version=$2
prefix=$(mktemp -d)
trap 'rm -rf "$prefix"' EXIT

cmake --install "$build" --prefix "$prefix" > /dev/null
echo "installed into $prefix:"
(cd "$prefix" && find . -type f -o -type l | sort)

faults=0
fault() { echo "FAULT: $*" >&2; faults=$((faults + 1)); }

gui=1
[ -e "$prefix/bin/torvelix" ] || gui=0
programs=(bin/torvelix-cli)
files=(share/man/man1/torvelix-cli.1.gz
       share/torvelix/examples/shop/setup.ini
       share/torvelix/examples/shop/stringer.ini
       share/torvelix/examples/shop/shop.ini
       share/torvelix/examples/shop/jobs.csv
       share/torvelix/controllers/native.ini
       share/torvelix/controllers/linuxcnc.ini
       share/torvelix/controllers/mach.ini
       share/torvelix/controllers/grbl.ini)
if [ "$gui" = 1 ]; then
  programs+=(bin/torvelix)
  files+=(share/applications/org.torvelix.Torvelix.desktop
          share/metainfo/org.torvelix.Torvelix.metainfo.xml
          share/icons/hicolor/scalable/apps/torvelix.svg)
  for size in 16 24 32 48 64 128 256; do
    files+=("share/icons/hicolor/${size}x${size}/apps/torvelix.png")
  done
fi
for program in "${programs[@]}"; do
  [ -f "$prefix/$program" ] && [ -x "$prefix/$program" ] || fault "$program is missing or not runnable"
done
for file in "${files[@]}"; do
  [ -s "$prefix/$file" ] || fault "$file is missing or empty"
  [ ! -x "$prefix/$file" ] || fault "$file should not be runnable"
done

if [ "$gui" = 1 ]; then
  desktop-file-validate "$prefix/share/applications/org.torvelix.Torvelix.desktop" \
    || fault "the desktop entry is not valid"
  grep -qx 'Exec=torvelix' "$prefix/share/applications/org.torvelix.Torvelix.desktop" \
    || fault "the desktop entry does not start torvelix"
  appstreamcli validate --no-net "$prefix/share/metainfo/org.torvelix.Torvelix.metainfo.xml" \
    || fault "the AppStream file is not valid"
  grep -q "<release version=\"$version\"" "$prefix/share/metainfo/org.torvelix.Torvelix.metainfo.xml" \
    || fault "the AppStream file does not name version $version"
  for size in 16 48 256; do
    png="$prefix/share/icons/hicolor/${size}x${size}/apps/torvelix.png"
    # The PNG header: the signature, then the IHDR chunk's width and height.
    header=$(od -An -tx1 -N24 "$png" | tr -d ' \n')
    expected=$(printf '89504e470d0a1a0a0000000d49484452%08x%08x' "$size" "$size")
    [ "$header" = "$expected" ] || fault "torvelix.png at ${size}x${size} is not a ${size} pixel PNG"
  done
fi

# The manual page names every command and every option of the usage.
manual=$(gzip -dc "$prefix/share/man/man1/torvelix-cli.1.gz" | sed 's/\\-/-/g; s/\\f[BIRP]//g')
usage=$("$prefix/bin/torvelix-cli" --help)
for word in $(grep -oE '(^|[ [|])--?[a-z][a-z-]*' <<< "$usage" | tr -d ' [|' | sort -u) \
            check-settings open box miterrise openrise lengths batch check stair; do
  grep -qE -- "(^|[^a-z-])${word}([^a-z-]|$)" <<< "$manual" || fault "the manual page does not name $word"
done

out=$("$prefix/bin/torvelix-cli" --version)
[ "$out" = "torvelix-cli $version" ] || fault "the installed torvelix-cli --version says '$out'"
"$prefix/bin/torvelix-cli" --dir "$prefix/share/torvelix/examples/shop" check-settings > /dev/null \
  || fault "the installed example shop's settings do not read"

if [ "$faults" -gt 0 ]; then
  echo "$faults fault(s) in the install tree" >&2
  exit 1
fi
echo "install tree OK"
