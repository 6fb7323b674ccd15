#!/usr/bin/env python3
"""The Biopython peer of bench_analysis: every enzyme on one sequence.

    analysis_peer.py FASTA

Reads the one entry of FASTA, then times Bio.Restriction's
Analysis(AllEnzymes, seq, linear=True).full(), the job bench_analysis times
for Vantrel, and prints "biopython_all_enzymes_s SECONDS cuts N".
"""
import sys
import time

from Bio import SeqIO
from Bio.Restriction import AllEnzymes, Analysis


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    seq = next(SeqIO.parse(sys.argv[1], "fasta")).seq
    start = time.perf_counter()
    found = Analysis(AllEnzymes, seq, linear=True).full()
    seconds = time.perf_counter() - start
    cuts = sum(len(v) for e, v in found.items() if e.fst5 is not None)
    print("biopython_all_enzymes_s %.3f cuts %d" % (seconds, cuts))


if __name__ == "__main__":
    main()
