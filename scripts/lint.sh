#!/usr/bin/env bash
# Runs clang-tidy (.clang-tidy) over the sources changed since the last commit whose whole tree
# passed it, recorded in scripts/lint-base, committed or not, and the sources that include a
# changed header; every source when .clang-tidy itself changed. So ./check lints what a
# submission adds on a clean clone of main as on a branch. LINT_BASE=COMMIT compares with that
# commit instead.
#   scripts/lint.sh [DIR]            the changed sources (./check)
#   scripts/lint.sh --all [DIR]      every source the build compiles (see README for the time)
#   scripts/lint.sh --record [DIR]   every source, and on success with nothing uncommitted writes
#                                    HEAD to scripts/lint-base, to be committed
# Reads the compile commands of DIR (default build/, any configured build folder); the build's
# -Werror is lifted, so only the checks of .clang-tidy decide what fails.
set -euo pipefail
cd "$(dirname "$0")/.."
mode=changed
case ${1:-} in
  --all) mode=all; shift ;;
  --record) mode=record; shift ;;
esac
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

in_git=0
git rev-parse --is-inside-work-tree >/dev/null 2>&1 && in_git=1
if [[ $mode == record ]]; then
  ((in_git)) || { echo "lint: --record needs a git checkout" >&2; exit 2; }
  [[ -z $(git status --porcelain --untracked-files=normal -- '*.cpp' '*.h' .clang-tidy) ]] ||
    { echo "lint: --record needs every source committed: HEAD is what it records" >&2; exit 2; }
fi

picked=()
if [[ $mode != changed ]]; then
  picked=("${sources[@]}")
else
  # A copy without git history (an unpacked archive) has nothing to compare with: nothing is
  # linted then, and ./check goes on.
  if ((!in_git)); then
    echo "lint: not a git checkout, so no changed sources to lint; scripts/lint.sh --all lints every source"
    exit 0
  fi
  base=${LINT_BASE:-$(cat scripts/lint-base 2>/dev/null || true)}
  if [[ -z $base ]] || ! git cat-file -e "$base^{commit}" 2>/dev/null; then
    # A shallow clone lacks the recorded commit: every source is linted, which takes longer.
    echo "lint: the base commit ${base:-(none)} is not in this history, so every source is linted"
    picked=("${sources[@]}")
  elif git diff "$base" -- .clang-tidy | grep -qE '^[-+][^-+#]'; then  # a change beyond its comments
    echo "lint: .clang-tidy changed since ${base:0:7}, so every source is linted"
    picked=("${sources[@]}")
  else
    mapfile -t changed < <({ git diff --name-only "$base" -- '*.cpp' '*.h'; git ls-files --others --exclude-standard -- '*.cpp' '*.h'; } | sort -u)
    for source in "${sources[@]}"; do
      for file in "${changed[@]}"; do
        if [[ $source == "$file" ]] || { [[ $file == *.h ]] && grep -q "#include \"\(.*/\)\?$(basename "$file")\"" "$source"; }; then
          picked+=("$source")
          break
        fi
      done
    done
    if ((${#picked[@]} == 0)); then
      echo "lint: no source changed since ${base:0:7}"
      exit 0
    fi
  fi
fi
echo "lint: ${#picked[@]} of ${#sources[@]} sources"
run-clang-tidy -p "$build" -j "${LINT_JOBS:-2}" -quiet -extra-arg=-Wno-error "${picked[@]/#/$PWD/}" >"$build/lint.log" 2>&1 || { sed 's/\x1b\[[0-9;]*m//g' "$build/lint.log" | grep -vE '^(clang-tidy|[0-9]+ warnings? (and [0-9]+ errors? )?generated|Suppressed|Use -header-filter)' >&2; exit 1; }
if [[ $mode == record ]]; then
  git rev-parse HEAD >scripts/lint-base
  echo "lint: every source passes at $(git rev-parse --short HEAD); scripts/lint-base now names it: commit it"
fi
