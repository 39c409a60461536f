#!/usr/bin/env bash
# Writes docs/world<N>-day.png and docs/world<N>-night.png for the four banks:
# each the window at 540x960 after 300 frames of a fresh game with seed 1,
# dated on a day between the seasonal events (so the calendar's event does
# not take the world over) and without bank 1's tutorial, the sale that opens
# 3 s in closed by a tap on its close button, as a player would.
# The night pictures play from a copy of the data whose bank scene starts its
# day at 17:55, so the night has begun by the picture.
# Needs a display (for example Xvfb) and a built build/moneyhall.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
out="${1:-$root/docs}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
cp -r "$root/data" "$tmp/night-data"
printf '240 tap 480 183   # the sale'"'"'s close button\n' >"$tmp/input.txt"
flags=(--seed 1 --date 2026-06-15T06:00 --no-tutorial --frames 300 --size 540x960
    --input "$tmp/input.txt")
for w in 1 2 3 4; do
    sed -i 's/"m_startTime": 410/"m_startTime": 1075/' "$tmp/night-data/scenes/World$w.json"
    "$root/build/moneyhall" --world "$w" "${flags[@]}" --data-dir "$tmp/day$w" \
        --screenshot "$out/world$w-day.png"
    "$root/build/moneyhall" --world "$w" "${flags[@]}" --data-dir "$tmp/night$w" \
        --data-root "$tmp/night-data" --screenshot "$out/world$w-night.png"
done
