"""Compares a reverse-complemented output with Biopython's own flip.

Usage: flip_peer.py INPUT INFORMAT OUTPUT OUTFORMAT

Reads INPUT, flips each feature with feature.location._flip(len(record)) (what
SeqRecord.reverse_complement(features=True) does before it sorts them) and
compares, feature by feature in the entry's order, the parts, strands,
partial ends and order with what OUTPUT holds; the letters must be the
reverse complement. Prints one line per difference; exit 1 when there is one.
"""
import io
import re
import sys
import warnings

from Bio import BiopythonWarning, SeqIO

warnings.simplefilter("ignore", BiopythonWarning)


def parts(location):
    return [
        (type(p.start).__name__, int(p.start), type(p.end).__name__, int(p.end), p.strand, p.ref)
        for p in location.parts
    ]


def read(path, fmt):
    with open(path, newline="") as f:
        text = f.read().replace("\r\n", "\n")
    if fmt == "embl":
        # The EMBL-style layout puts two blanks after "ID"; Biopython wants three.
        text = re.sub(r"(?m)^ID  (?=\S)", "ID   ", text)
    return list(SeqIO.parse(io.StringIO(text), fmt))


def main(source, source_format, output, output_format):
    before = read(source, source_format)
    after = read(output, output_format)
    problems = []
    if len(before) != len(after):
        problems.append("entries: %d read, %d written" % (len(before), len(after)))
    for old, new in zip(before, after):
        if str(new.seq) != str(old.seq.reverse_complement()):
            problems.append("%s: letters are not the reverse complement" % old.id)
        if len(old.features) != len(new.features):
            problems.append("%s: %d features, %d written" % (old.id, len(old.features), len(new.features)))
        for i, (f, g) in enumerate(zip(old.features, new.features)):
            want = parts(f.location._flip(len(old)))
            got = parts(g.location)
            if f.type != g.type or want != got:
                problems.append("%s: feature %d %s: %s, Biopython flips it to %s" % (old.id, i + 1, f.type, got, want))
    for p in problems:
        print(p)
    return 1 if problems else 0


if __name__ == "__main__":
    sys.exit(main(*sys.argv[1:5]))
