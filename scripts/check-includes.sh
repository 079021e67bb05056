#!/usr/bin/env bash
# Checks that the core's includes run one way, lowest first:
#   util -> settings -> preview -> gcode -> check | stair | drawing -> job -> Session | translate
#   -> shared -> stringers -> batch -> pages
# A file may include its own folder and any folder below it, never one above it nor a
# neighbour on its own level (check, stair and drawing use only what lies below them).
# Session.h holds the shop and the machinery only; the pages' state builds on it in
# shared/PageSession.h; the batch page's state (batch/BatchSession.h) and the window's
# calls (batch/WindowCalls.h) live in batch. No file is let through, and no core file
# includes Qt.
set -euo pipefail
core=$(cd "$(dirname "$0")/../src/core" && pwd)
cd "$core"

find . -type f \( -name '*.h' -o -name '*.cpp' \) | sed 's|^\./||' | sort \
  | xargs grep -H -E '^[[:space:]]*#[[:space:]]*include[[:space:]]*[<"]' /dev/null \
  | awk '
BEGIN {
  split("util settings preview gcode check stair drawing job Session translate shared stringers batch pages", names, " ")
  split("0 1 2 3 4 4 4 5 6 6 7 8 9 10", levels, " ")
  for (i in names) level[names[i]] = levels[i]
  faults = 0
}
{
  file = $0; sub(/:.*/, "", file)
  line = substr($0, length(file) + 2)
  folder = (index(file, "/") ? substr(file, 1, index(file, "/") - 1) : "Session")
  if (!(folder in level)) {
    if (!(file in named)) { print "include order: " file " is in a folder the order does not name" > "/dev/stderr"; faults++ }
    named[file] = 1
    next
  }
  if (line ~ /<Q/) { print "include order: " file " includes Qt" > "/dev/stderr"; faults++; next }
  if (line !~ /"/) next
  included = line; sub(/^[^"]*"/, "", included); sub(/".*/, "", included)
  if (included == "Session.h") target = "Session"
  else if (index(included, "/")) target = substr(included, 1, index(included, "/") - 1)
  else next
  if (!(target in level)) next
  if (level[target] > level[folder] || (level[target] == level[folder] && target != folder)) {
    print "include order: " file " includes " included > "/dev/stderr"; faults++
  }
}
END {
  if (faults > 0) { print "include order: " faults " include(s) reach upward" > "/dev/stderr"; exit 1 }
  print "include order: core includes run one way"
}'
