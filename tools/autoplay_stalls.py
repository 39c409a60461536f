#!/usr/bin/env python3
"""Finds the stalls of an autoplayed run in its day report (--report FILE).

A stall is a stretch of more than MAX_DAYS game days in which the autoplayer
bought nothing (no level, hire or unlock) while, at the end of each of those
days, the cash covered a purchase that raises income. Prints one line per
world report and each stall found; exits 1 when any report has a stall.

    tools/autoplay_stalls.py [--max-days N] REPORT.jsonl...
"""
import argparse
import json
import sys


def stalls(days, max_days):
    """(first day, last day) of each stall in a list of day objects."""
    found, start, last = [], None, None
    for d in days:
        bought = len(d.get("purchases", [])) + len(d.get("hires", []))
        waiting = bought == 0 and d.get("affordable_paying", 0) > 0
        if waiting:
            start = d["day"] if start is None else start
            last = d["day"]
        else:
            if start is not None and last - start + 1 > max_days:
                found.append((start, last))
            start = None
    if start is not None and last - start + 1 > max_days:
        found.append((start, last))
    return found


def main():
    ap = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    ap.add_argument("--max-days", type=int, default=3)
    ap.add_argument("reports", nargs="+")
    args = ap.parse_args()
    bad = False
    for path in args.reports:
        with open(path) as f:
            days = [json.loads(line) for line in f if line.strip()]
        if not days:
            print(f"{path}: no days")
            bad = True
            continue
        idle = [d for d in days if not d.get("purchases") and not d.get("hires")]
        longest, run = 0, 0
        for d in days:
            run = run + 1 if not d.get("purchases") and not d.get("hires") else 0
            longest = max(longest, run)
        found = stalls(days, args.max_days)
        bought = sum(len(d.get("purchases", [])) + len(d.get("hires", [])) for d in days)
        print(f"{path}: world {days[0].get('world')}, days {days[0]['day']}-{days[-1]['day']}, "
              f"{bought} purchases, {len(idle)} days without one (longest run {longest}), "
              f"{len(found)} stalls over {args.max_days} days")
        for a, b in found:
            print(f"  stall: days {a}-{b} bought nothing while something paying was affordable")
        bad = bad or bool(found)
    return 1 if bad else 0


if __name__ == "__main__":
    sys.exit(main())
