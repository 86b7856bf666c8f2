#!/usr/bin/env bash
# Formats the project's own C++ (dsp, plugin, ui, tests, bench; the one C
# file, a JACK probe in its own C style, is left as it is) with
# clang-format and the house style in .clang-format.
#   bash scripts/format.sh          formats every file in place
#   bash scripts/format.sh --check  changes nothing; names the files that are
#                                   not formatted and fails when there are any
set -euo pipefail
cd "$(dirname "$0")/.."

FOLDERS=(dsp plugin ui tests bench)
if git rev-parse --is-inside-work-tree >/dev/null 2>&1; then
  mapfile -t files < <(git ls-files -- "${FOLDERS[@]}" | grep -E '\.(h|hpp|cc|cpp)$')
else
  mapfile -t files < <(find "${FOLDERS[@]}" -type f -regex '.*\.\(h\|hpp\|cc\|cpp\)$' | sort)
fi

if [ "${1:-}" != "--check" ]; then
  clang-format -i --style=file "${files[@]}"
  exit 0
fi

# One run over every file; its messages name each file that differs.
if ! report="$(clang-format --dry-run --Werror --style=file "${files[@]}" 2>&1)"; then
  echo "These files are not formatted in the house style (.clang-format):" >&2
  printf '%s\n' "$report" | grep -E '^[^ ]+:[0-9]+:[0-9]+: ' | cut -d: -f1 | sort -u | sed 's/^/  /' >&2
  echo "Format them with: bash scripts/format.sh" >&2
  exit 1
fi
echo "Formatting: ${#files[@]} files in the house style."
