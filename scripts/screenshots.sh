#!/usr/bin/env bash
# Writes docs/world<N>-day.png and docs/world<N>-night.png for the four banks:
# each the window at 540x960 after 300 frames of a fresh game with seed 1.
# The night pictures play from a copy of the data whose bank scene starts its
# day at 17:55, so the night has begun by the picture (at 18:00).
# Needs a display (for example Xvfb) and a built build/moneyhall.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/docs}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
cp -r "$root/data" "$tmp/night-data"
for w in 1 2 3 4; do
    sed -i 's/"m_startTime": 410/"m_startTime": 1075/' "$tmp/night-data/scenes/World$w.json"
    "$root/build/moneyhall" --world "$w" --seed 1 --data-dir "$tmp/day$w" \
        --screenshot "$out/world$w-day.png" --frames 300 --size 540x960
    "$root/build/moneyhall" --world "$w" --seed 1 --data-dir "$tmp/night$w" \
        --data-root "$tmp/night-data" --screenshot "$out/world$w-night.png" --frames 300 --size 540x960
done
