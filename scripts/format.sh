#!/usr/bin/env bash
# The layout of every C and C++ source of the tree (.clang-format), committed or new.
#   scripts/format.sh --check   changes nothing; names each place that is not laid out so and
#                               fails (./check runs it once the tree has been formatted)
#   scripts/format.sh --apply   lays every source out so, and writes scripts/.formatted, the
#                               mark that tells ./check to hold the tree to it from then on
# Further arguments name the files to take instead of every source.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=${1:-}
shift || true
if [[ $mode != --check && $mode != --apply ]]; then
  echo "usage: scripts/format.sh --check|--apply [FILE...]" >&2
  exit 2
fi
command -v clang-format >/dev/null || { echo "format: clang-format is missing (scripts/install-deps.sh installs it)" >&2; exit 2; }

if (($# > 0)); then
  files=("$@")
else
  if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    mapfile -t files < <(git ls-files --cached --others --exclude-standard -- '*.cpp' '*.h' '*.c' | sort -u |
      while read -r f; do [[ -f $f ]] && echo "$f"; done)
  else
    # An unpacked archive: the source folders, build folders left out.
    mapfile -t files < <(find src tools tests bench fuzz web \( -name '*.cpp' -o -name '*.h' -o -name '*.c' \) -type f 2>/dev/null | sort)
  fi
fi
if ((${#files[@]} == 0)); then
  echo "format: no sources found" >&2
  exit 2
fi
if [[ $mode == --check ]]; then
  # --dry-run prints a warning for each place; xargs exits non-zero when any file differs.
  if ! printf '%s\0' "${files[@]}" | xargs -0 -n 50 clang-format --dry-run --Werror; then
    echo "format: the sources above differ from .clang-format; scripts/format.sh --apply lays them out" >&2
    exit 1
  fi
else
  printf '%s\0' "${files[@]}" | xargs -0 -n 50 clang-format -i
  if (($# == 0)); then
    cat >scripts/.formatted <<'EOF'
The whole tree was laid out by scripts/format.sh --apply: ./check now holds every source to .clang-format.
EOF
    echo "format: ${#files[@]} sources laid out; scripts/.formatted written (commit it with them)"
  fi
fi
