#!/usr/bin/env bash
# Checks that the C++ files that git tracks are as clang-format (Debian's, with the project's
# .clang-format) writes them, and names those that are not; with --fix it formats them.
#   scripts/check-format.sh [--fix] [FILE]...      (default: every tracked .cpp and .h)
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/setup.sh
kr_ensure_packages clang-format

fix=0
if [ "${1:-}" = --fix ]; then
  fix=1
  shift
fi
if [ $# -gt 0 ]; then
  # Only C++ files: clang-format would rewrite any other file it is given as C++.
  files=()
  for file in "$@"; do
    case $file in *.cpp | *.h) files+=("$file") ;; esac
  done
else
  mapfile -t files < <(git ls-files '*.cpp' '*.h')
fi
[ ${#files[@]} -gt 0 ] || exit 0

if [ "$fix" = 1 ]; then
  clang-format -i "${files[@]}"
  exit 0
fi
if ! clang-format --dry-run --Werror "${files[@]}"; then
  echo "check-format.sh: the files above differ from .clang-format; scripts/check-format.sh --fix FILE... formats them" >&2
  exit 1
fi
