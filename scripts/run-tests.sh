#!/usr/bin/env bash
# Runs the test suite in a build folder (make test) and, when tests skipped
# themselves, says how many and why.
#   scripts/run-tests.sh BUILD_DIR JOBS
set -uo pipefail
cd "$1"
log=$(mktemp)
trap 'rm -f "$log"' EXIT
ctest --output-on-failure -j "$2" --timeout 300 2>&1 | tee "$log"
status=${PIPESTATUS[0]}
skipped=$(grep -cE '^[[:space:]]*[0-9]+ - .*\(Skipped\)$' "$log")
if [ "$skipped" -gt 0 ]; then
  if [ -z "${DISPLAY:-}" ]; then
    why="the window tests need a display and DISPLAY is not set"
  else
    why="see each test's output above"
  fi
  echo
  echo "make test: $skipped tests were skipped ($why)."
  echo "  Run them under a virtual display, as CI does (.ci/run):"
  echo "    Xvfb :5 -screen 0 1280x1024x24 -nolisten tcp & DISPLAY=:5 make test"
fi
exit "$status"
