#!/usr/bin/env bash
# Checks that the core's includes run one way, lowest first:
#   util -> settings -> preview -> gcode -> check | stair | drawing -> Session -> pages
#   -> stringers -> batch
# A file may include its own folder and any folder below it, never one above it nor a
# neighbour on its own level (check, stair and drawing use only what lies below them).
# Session.h holds the records of the pages, the box stringer and the batch, so its own
# includes of those are the one allowance. No core file includes Qt.
set -euo pipefail
core=$(cd "$(dirname "$0")/../src/core" && pwd)

level() {
  case "$1" in
    util) echo 0 ;; settings) echo 1 ;; preview) echo 2 ;; gcode) echo 3 ;;
    check|stair|drawing) echo 4 ;; Session) echo 5 ;; pages) echo 6 ;;
    stringers) echo 7 ;; batch) echo 8 ;; *) echo -1 ;;
  esac
}

faults=0
while IFS= read -r file; do
  relative=${file#"$core"/}
  case "$relative" in
    */*) folder=${relative%%/*} ;;
    *) folder=Session ;;
  esac
  own=$(level "$folder")
  if [ "$own" -lt 0 ]; then
    echo "include order: $relative is in a folder the order does not name" >&2
    faults=$((faults + 1))
    continue
  fi
  while IFS= read -r included; do
    case "$included" in
      */*) target=${included%%/*} ;;
      Session.h) target=Session ;;
      *) continue ;; # a header of the standard library or of a package
    esac
    [ "$relative" = Session.h ] && [ "$(level "$target")" -gt 5 ] && continue
    theirs=$(level "$target")
    if [ "$theirs" -gt "$own" ] || { [ "$theirs" -eq "$own" ] && [ "$target" != "$folder" ]; }; then
      echo "include order: $relative includes $included" >&2
      faults=$((faults + 1))
    fi
  done < <(sed -n 's/^[[:space:]]*#[[:space:]]*include[[:space:]]*"\([^"]*\)".*/\1/p' "$file")
  if grep -Eq '^[[:space:]]*#[[:space:]]*include[[:space:]]*<Q' "$file"; then
    echo "include order: $relative includes Qt" >&2
    faults=$((faults + 1))
  fi
done < <(find "$core" -type f \( -name '*.h' -o -name '*.cpp' \) | sort)

if [ "$faults" -gt 0 ]; then
  echo "include order: $faults include(s) reach upward" >&2
  exit 1
fi
echo "include order: core includes run one way"
