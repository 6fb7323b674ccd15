#!/usr/bin/env python3
"""The Biopython peer of the benchmarks: one conversion or one parse.

    bio_peer.py MODE INPUT [OUTPUT]

MODE:
  fasta-fasta   SeqIO.parse(fasta) + FastaIO.FastaWriter(wrap=100)
  simple-fasta  FastaIO.SimpleFastaParser, written 100 letters to a line
  fasta-embl    SeqIO.parse(fasta) + SeqIO.write(embl)
  embl-embl     SeqIO.parse(embl) + SeqIO.write(embl)
  embl-fasta    SeqIO.parse(embl) + FastaIO.FastaWriter(wrap=100)
  parse-fasta   SeqIO.parse(fasta), every record read, nothing written
  parse-simple  FastaIO.SimpleFastaParser, nothing written
The parse modes print "entries N letters M".
"""
import sys

from Bio import SeqIO
from Bio.SeqIO import FastaIO


def wrapped(seq, width=100):
    return "\n".join(seq[i:i + width] for i in range(0, len(seq), width))


def main():
    if len(sys.argv) < 3:
        sys.exit(__doc__)
    mode, src = sys.argv[1], sys.argv[2]
    dst = sys.argv[3] if len(sys.argv) > 3 else None
    if mode.startswith("parse-"):
        entries = letters = 0
        with open(src) as handle:
            if mode == "parse-fasta":
                for record in SeqIO.parse(handle, "fasta"):
                    entries += 1
                    letters += len(record.seq)
            elif mode == "parse-simple":
                for _title, seq in FastaIO.SimpleFastaParser(handle):
                    entries += 1
                    letters += len(seq)
            else:
                sys.exit("unknown mode " + mode)
        print("entries %d letters %d" % (entries, letters))
        return
    if dst is None:
        sys.exit(__doc__)
    with open(src) as inp, open(dst, "w") as out:
        if mode == "fasta-fasta":
            FastaIO.FastaWriter(out, wrap=100).write_file(SeqIO.parse(inp, "fasta"))
        elif mode == "simple-fasta":
            for title, seq in FastaIO.SimpleFastaParser(inp):
                out.write(">" + title + "\n")
                if seq:
                    out.write(wrapped(seq) + "\n")
        elif mode == "fasta-embl":
            def records():
                for record in SeqIO.parse(inp, "fasta"):
                    record.annotations["molecule_type"] = "DNA"
                    yield record
            SeqIO.write(records(), out, "embl")
        elif mode == "embl-embl":
            SeqIO.write(SeqIO.parse(inp, "embl"), out, "embl")
        elif mode == "embl-fasta":
            FastaIO.FastaWriter(out, wrap=100).write_file(SeqIO.parse(inp, "embl"))
        else:
            sys.exit("unknown mode " + mode)


if __name__ == "__main__":
    main()
