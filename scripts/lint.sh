#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over the sources that differ from where this branch left main
# (LINT_BASE=COMMIT compares with that commit instead), committed or not, and the sources that
# include a header that differs; with --all over every source the build compiles (slow: tens
# of minutes on two cores, mostly the static analyser over the tests). Reads the compile
# commands of build/ (any configured build folder: scripts/lint.sh [--all] DIR); the build's -Werror
# is lifted, so only the checks of .clang-tidy decide what fails.
set -euo pipefail
cd "$(dirname "$0")/.."
all=0
if [[ ${1:-} == --all ]]; then all=1; shift; fi
build=${1:-build}
command -v run-clang-tidy >/dev/null || { echo "lint: clang-tidy is missing (scripts/install-deps.sh installs it)" >&2; exit 2; }
[[ -f $build/compile_commands.json ]] || { echo "lint: no $build/compile_commands.json; configure $build first" >&2; exit 2; }

# Every source the build compiles, generated ones left out.
mapfile -t sources < <(python3 -c '
import json, os, sys
root = os.getcwd() + "/"
seen = set()
for entry in json.load(open(sys.argv[1])):
    path = os.path.normpath(os.path.join(entry["directory"], entry["file"]))
    if path.startswith(root) and not path.startswith(root + sys.argv[2] + "/") and path not in seen:
        seen.add(path)
        print(path[len(root):])
' "$build/compile_commands.json" "$build")

if ((all)); then
  picked=("${sources[@]}")
else
  # A copy without git history (an unpacked archive) has nothing to compare with: nothing is
  # linted then, and ./check goes on.
  if ! git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
    echo "lint: not a git checkout, so no changed sources to lint; scripts/lint.sh --all lints every source"
    exit 0
  fi
  base=${LINT_BASE:-$(git merge-base HEAD main 2>/dev/null || true)}
  [[ -n $base ]] || { echo "lint: no branch main to compare with; set LINT_BASE or use --all" >&2; exit 2; }
  mapfile -t changed < <({ git diff --name-only "$base" -- '*.cpp' '*.h'; git ls-files --others --exclude-standard -- '*.cpp' '*.h'; } | sort -u)
  picked=()
  for source in "${sources[@]}"; do
    for file in "${changed[@]}"; do
      if [[ $source == "$file" ]] || { [[ $file == *.h ]] && grep -q "#include \"\(.*/\)\?$(basename "$file")\"" "$source"; }; then
        picked+=("$source")
        break
      fi
    done
  done
fi
if ((${#picked[@]} == 0)); then
  echo "lint: no source differs from ${base:0:7}"
  exit 0
fi
echo "lint: ${#picked[@]} of ${#sources[@]} sources"
run-clang-tidy -p "$build" -j 2 -quiet -extra-arg=-Wno-error "${picked[@]/#/$PWD/}" >"$build/lint.log" 2>&1 || { sed 's/\x1b\[[0-9;]*m//g' "$build/lint.log" | grep -vE '^(clang-tidy|[0-9]+ warnings? (and [0-9]+ errors? )?generated|Suppressed|Use -header-filter)' >&2; exit 1; }
