#!/usr/bin/env bash
# Autoplays every bank with seeds 1 to 3 for DAYS game days (30 unless given)
# with --stuck-check, three runs at a time, each in a data folder of its own,
# and prints each run's count of characters that stood more than 10 s short of
# their target, with those it lists. Exits 1 when any run had one (or failed).
# Usage: scripts/stuck-runs.sh [DAYS [WORLDS [SEEDS]]], e.g. 90 "4" "1 2 3".
# Needs a built build/moneyhall (or MH_BINARY).
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
bin="${MH_BINARY:-$root/build/moneyhall}"
days="${1:-30}"
worlds="${2:-1 2 3 4}"
seeds="${3:-1 2 3}"
tmp="$(mktemp -d)"
trap 'rm -rf "$tmp"' EXIT
run() {
    local w=$1 s=$2 code=0
    "$bin" --headless --quiet --autoplay --world "$w" --days "$days" --seed "$s" \
        --date 2026-06-15T06:00 --stuck-check --data-dir "$tmp/w$w-s$s" \
        >"$tmp/w$w-s$s.txt" 2>&1 || code=$?
    echo "exit $code" >>"$tmp/w$w-s$s.txt"
}
export -f run
export bin days tmp
for w in $worlds; do for s in $seeds; do echo "$w $s"; done; done |
    xargs -P 3 -n 2 bash -c 'run "$0" "$1"'
bad=0
for w in $worlds; do
    for s in $seeds; do
        f="$tmp/w$w-s$s.txt"
        count="$(sed -n 's/^characters stuck more than 10 s short of their target: //p' "$f")"
        echo "bank $w seed $s, $days days: ${count:-no count} stuck ($(tail -n 1 "$f"))"
        grep '^  ' "$f" || true
        [ "${count:-x}" = 0 ] && [ "$(tail -n 1 "$f")" = "exit 0" ] || bad=1
    done
done
exit "$bad"
