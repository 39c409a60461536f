#!/usr/bin/env bash
# Fails when a source file is not formatted as .clang-format says.
set -euo pipefail
cd "$(dirname "$0")/.."
if ! command -v clang-format >/dev/null 2>&1; then
  echo "check-format: clang-format is not installed; run 'make setup' (scripts/setup.sh installs it)" >&2
  exit 1
fi
files=$(find src tests bench $( [ -d tools ] && echo tools ) -name '*.cpp' -o -name '*.h' 2>/dev/null)
[ -z "$files" ] && exit 0
if ! clang-format --dry-run -Werror $files 2>/tmp/mh-format.log; then
  head -40 /tmp/mh-format.log
  echo "check-format: run 'make format' to fix the files above"
  exit 1
fi
