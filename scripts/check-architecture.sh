#!/usr/bin/env bash
# Fails when the link lines that ARCHITECTURE.md draws (its ```links block) differ from those CMake
# has for the product's targets, which a configured build folder (BUILD_DIR, default build/) keeps
# in link-lines.txt (cmake/QeLinkLines.cmake).
set -euo pipefail
root=$(cd "$(dirname "$0")/.." && pwd)
build_dir=${BUILD_DIR:-$root/build}
links="$build_dir/link-lines.txt"
[ -f "$links" ] || { echo "architecture: configure $build_dir first (scripts/build.sh)"; exit 2; }

# The block's lines, "target: public links | private links"; an indented line continues the one
# above, and blank lines and lines beginning with "#" are headings.
diagram() {
  awk '
    /^```links/ { inside = 1; next }
    inside && /^```/ { inside = 0 }
    !inside || /^[[:space:]]*$/ || /^#/ { next }
    /^[[:space:]]/ { line = line " " $0; next }
    { if (line != "") print line; line = $0 }
    END { if (line != "") print line }' "$root/ARCHITECTURE.md"
}

# One line a target, each side's links sorted, the targets sorted.
normalize() {
  awk '
    function sorted(text, items, n, i, j, swap, out) {
      n = split(text, items, " ")
      for (i = 2; i <= n; i++)
        for (j = i; j > 1 && items[j - 1] > items[j]; j--) {
          swap = items[j]; items[j] = items[j - 1]; items[j - 1] = swap
        }
      out = ""
      for (i = 1; i <= n; i++) out = out (i > 1 ? " " : "") items[i]
      return out
    }
    {
      colon = index($0, ":")
      rest = substr($0, colon + 1)
      bar = index(rest, "|")
      if (bar == 0) bar = length(rest) + 1
      printf "%s: %s | %s\n", substr($0, 1, colon - 1), sorted(substr(rest, 1, bar - 1)), sorted(substr(rest, bar + 1))
    }' | sort
}

if ! difference=$(diff <(diagram | normalize) <(normalize <"$links")); then
  echo "$difference" | sed -n -e 's/^< /ARCHITECTURE.md: /p' -e 's/^> /CMake:           /p'
  echo "architecture: ARCHITECTURE.md's link lines differ from CMake's (cmake/QeLinkLines.cmake writes them)"
  exit 1
fi
echo "architecture: ARCHITECTURE.md draws the link lines of $(wc -l <"$links") targets as CMake has them"
