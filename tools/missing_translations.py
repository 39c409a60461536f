#!/usr/bin/env python3
"""Lists, per language, the English text ids its file lacks.

    python3 tools/missing_translations.py            every language folder
    python3 tools/missing_translations.py DE JP      only these languages
    python3 tools/missing_translations.py --lines    the English lines to translate

Reads data/Translated/<code>/LocalizationText.txt as the game does: "<,>" is a
protected comma, the id is the trimmed text before the first comma, and a line
without a comma or with an empty id holds no text. A language without a file
is listed as missing whole. Exits 1 when some language lacks an id, 0 otherwise.
"""

import argparse
import os
import sys

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))
TRANSLATED = os.path.join(ROOT, "data", "Translated")
CODES = ["EN", "CNS", "CNT", "DA", "NL", "FR", "DE", "ID", "IT", "JP", "KR", "PL", "PT", "RU",
         "ES", "TR"]


def read_lines(code):
    path = os.path.join(TRANSLATED, code, "LocalizationText.txt")
    if not os.path.exists(path):
        return None
    with open(path, encoding="utf-8-sig") as f:
        return f.read().splitlines()


def ids_of(lines):
    """(id, line) of every line that holds a text, in file order."""
    out = []
    for line in lines:
        protected = line.replace("<,>", "\x1f")
        if "," not in protected:
            continue
        key = protected.split(",", 1)[0].strip()
        if key:
            out.append((key.replace("\x1f", ","), line))
    return out


def main():
    ap = argparse.ArgumentParser(description=__doc__.split("\n")[0])
    ap.add_argument("codes", nargs="*", help="language codes (default: all but EN)")
    ap.add_argument("--lines", action="store_true",
                    help="print the English lines of the missing ids, ready to translate")
    args = ap.parse_args()
    english = read_lines("EN")
    if english is None:
        sys.exit("no English file under " + TRANSLATED)
    en = ids_of(english)
    codes = [c.upper() for c in args.codes] or [c for c in CODES if c != "EN"]
    unknown = [c for c in codes if c not in CODES]
    if unknown:
        sys.exit("unknown language code(s) " + " ".join(unknown) + "; the codes are " +
                 " ".join(CODES))
    lacking = False
    for code in codes:
        lines = read_lines(code)
        if lines is None:
            print(f"{code}: no file ({len(en)} ids missing)")
            lacking = True
            continue
        have = {key for key, _ in ids_of(lines)}
        missing = [(key, line) for key, line in en if key not in have]
        print(f"{code}: {len(missing)} of {len(en)} ids missing")
        for key, line in missing:
            print("  " + (line if args.lines else key))
        lacking = lacking or bool(missing)
    return 1 if lacking else 0


if __name__ == "__main__":
    sys.exit(main())
