"""Moves locations as Biopython moves them, for the peer test of the edits.

Usage: move_peer.py LENGTH AT COUNT < LOCATIONS

Reads each location (one a line) on a circular record of LENGTH letters,
as Biopython reads it there (a range over the origin becomes two parts),
and prints two lines for it: "shift: PARTS", its parts after COUNT letters
are inserted after the first AT (each part wholly after them moved by
SimpleLocation._shift, the others kept), and "flip: PARTS", the location
after Location._flip(LENGTH). PARTS is each part as [START:END](STRAND),
START counted from 0 and END from 1 as Biopython counts them, a partial
end with its < or >, one-of(a,b) with its choices and (a.b) with its two
ends.
"""
import sys
import warnings

from Bio import BiopythonWarning
from Bio.SeqFeature import (
    AfterPosition,
    BeforePosition,
    Location,
    OneOfPosition,
    WithinPosition,
)

warnings.simplefilter("ignore", BiopythonWarning)


def position(p):
    if isinstance(p, OneOfPosition):
        return "one-of(%s)" % ",".join(str(int(c)) for c in p.position_choices)
    if isinstance(p, WithinPosition):
        return "(%d.%d)" % (p._left, p._right)
    if isinstance(p, BeforePosition):
        return "<%d" % int(p)
    if isinstance(p, AfterPosition):
        return ">%d" % int(p)
    return "%d" % int(p)


def parts(location):
    return ",".join(
        "[%s:%s](%s)" % (position(p.start), position(p.end), "+" if p.strand == 1 else "-")
        for p in location.parts
    )


def lowest(p):
    if isinstance(p, OneOfPosition):
        return min(int(c) for c in p.position_choices)
    if isinstance(p, WithinPosition):
        return p._left
    return int(p)


def main(length, at, count):
    for line in sys.stdin:
        text = line.strip()
        if not text:
            continue
        location = Location.fromstring(text, length, True)
        shifted = [p._shift(count) if lowest(p.start) >= at else p for p in location.parts]
        print("shift: " + parts(type("L", (), {"parts": shifted})))
        print("flip: " + parts(location._flip(length)))
    return 0


if __name__ == "__main__":
    sys.exit(main(int(sys.argv[1]), int(sys.argv[2]), int(sys.argv[3])))
