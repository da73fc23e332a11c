#!/usr/bin/env python3
"""Sets the "out" of every program in the factory-program table from a loudness report.

    apply_levels.py <table> <bank-loudness.txt> [guitar dBFS bass dBFS]

vantor_bank_loudness writes the report: each program's output RMS, peak and current "out".
Without targets each program moves onto its bank's median; with them, every program of a guitar
or bass bank moves to that RMS. A program whose peak would then reach -1.5 dBFS stays that much
lower. The output gain is linear after every stage, so one pass lands each program where it is
sent (within the rounding of "out" to three decimals, and "out" tops out at 1).
"""

import math
import re
import sys

BANK = re.compile(r"^bank (.+?): \d+ programs, median (-?[0-9.]+) dBFS")
PROGRAM = re.compile(r"^  (?:ok |OFF) (.+?)\s+rms\s+(-?[0-9.]+)\s+peak\s+(-?[0-9.]+)\s+\S+ dB\s+out ([0-9.]+)")


def read_report(path, targets):
    levels = {}
    bank = None
    centre = None
    with open(path, encoding="utf-8") as report:
        for line in report:
            m = BANK.match(line)
            if m:
                bank, centre = m.group(1), float(m.group(2))
                continue
            m = PROGRAM.match(line)
            if m and bank is not None:
                rms, peak, out = float(m.group(2)), float(m.group(3)), float(m.group(4))
                goal = centre if targets is None else targets["Bass" in bank]
                goal = min(goal, rms + (-1.5 - peak))
                levels[(bank, m.group(1))] = min(1.0, out * math.pow(10.0, (goal - rms) / 20.0))
    return levels


def main(argv):
    if len(argv) not in (3, 5):
        sys.stderr.write(__doc__)
        return 2
    targets = {False: float(argv[3]), True: float(argv[4])} if len(argv) == 5 else None
    levels = read_report(argv[2], targets)
    lines = open(argv[1], encoding="ascii").read().split("\n")
    bank = None
    changed = 0
    for i, line in enumerate(lines):
        if line.startswith("bank:"):
            bank = line[5:].split("#")[0].strip()
        elif "|" in line and not line.startswith("#") and bank is not None:
            name = line.split("|")[0].strip()
            if (bank, name) in levels:
                new = re.sub(r"\bout [0-9.]+", "out %.3f" % levels[(bank, name)], line)
                if new != line:
                    lines[i] = new
                    changed += 1
    with open(argv[1], "w", encoding="ascii", newline="") as table:
        table.write("\n".join(lines))
    print("%d programs changed" % changed)
    return 0


if __name__ == "__main__":
    sys.exit(main(sys.argv))
