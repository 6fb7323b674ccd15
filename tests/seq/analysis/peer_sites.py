#!/usr/bin/python3
"""Every cut of every enzyme against Biopython's search().

    peer_sites.py VANTREL FIXTURE...

Runs `VANTREL --sites --enzymes all` on the FIXTUREs (written here by hand:
tests/seq/analysis/) and on random sequences (a fixed seed), written as a
linear FASTA file and as circular EMBL-style entries, and compares the cuts
of each entry and enzyme with Bio.Restriction's search(seq, linear=...).

Where Biopython 1.80 (Debian bookworm) is known to be wrong, its answer is
put right in the way named below before comparing, and only there:
  - UNSORTED: the palindromic enzymes that cut twice (AlfI, BcgI, ...) skip
    the sort before dropping the cuts outside the sequence, so on a linear
    sequence cuts after a dropped one are lost, and on a circle cuts are left
    below 1 or above the length. Put right: Biopython's own cuts of its own
    sites, sorted, then dropped (linear) or taken round the circle.
  - EDGE: on a linear sequence a cut is kept when the upper strand's cut lies
    within it, even where the lower strand's cut (upper - ovhg) falls outside
    (Biopython issue 4604, fixed after 1.80). Put right: those cuts dropped.
  - ONE-STRAND: a palindromic site with an asymmetric cut (HauII, SgeI) is
    looked for on the upper strand only, so the cuts that the enzyme makes
    when bound to the lower strand are missing. Put right: for each of
    Biopython's sites the lower-strand cuts (site - fst3, site - scd3) added.
  - SAME-START: a site and its reverse complement that begin at the same
    letter (possible for ambiguous sites such as MspJI's CNNR, where CCGG
    reads as both): Biopython's one regex with two alternatives reports the
    first alone, so the lower strand's cuts there are missing. Put right: the
    lower-strand cuts of the reverse alternative's hits at those letters added.
  - NO-CUT: an enzyme whose cut is not known gives the site's start as its
    "cut"; Vantrel prints no line for it. Left out of the comparison.
Exit status 0 when all agree, 1 when not, 77 when Biopython is missing.
"""
import os
import random
import re
import subprocess
import sys
import tempfile

try:
    from Bio.Restriction import AllEnzymes
    from Bio.Restriction.Restriction import FormattedSeq
    from Bio.Seq import Seq
    from Bio import SeqIO
except ImportError:
    print("Biopython is not installed")
    sys.exit(77)

UNSORTED = {"AlfI", "BcgI", "BdaI", "BplI", "FalI", "NmeDI", "RdeGBIII", "UcoMSI"}
ONE_STRAND = {"HauII", "SgeI"}


def vantrel_cuts(vantrel, path):
    out = subprocess.run([vantrel, "--sites", "--enzymes", "all", path], check=True, capture_output=True, text=True)
    cuts = {}
    for line in out.stdout.splitlines():
        entry, enzyme, site, count, positions = line.split("\t")
        numbers = [int(p) for p in positions.split(",")]
        if int(count) != len(numbers) or numbers != sorted(set(numbers)):
            raise SystemExit("count or order wrong: " + line)
        cuts[(entry, enzyme)] = numbers
    return cuts


def biopython_cuts(enzyme, seq, linear):
    """Biopython's cuts, put right where it is known to be wrong."""
    n = len(seq)
    found = enzyme.search(seq, linear=linear)
    name = str(enzyme)
    if enzyme.fst5 is None:
        return None  # NO-CUT
    if name in UNSORTED or name in ONE_STRAND:
        dna = FormattedSeq(seq, linear)
        sites = [s for s, _ in dna.finditer(enzyme.compsite, enzyme.size)]
        raw = [c for s in sites for c in enzyme._modify(s)]
        if name in ONE_STRAND:
            raw += [c for s in sites for c in enzyme._rev_modify(s)]
        found = raw
    if not enzyme.is_palindromic():
        # SAME-START
        dna = FormattedSeq(seq, linear)
        data = dna.data if linear else dna.data + dna.data[1 : enzyme.size]
        shown, reverse = enzyme.compsite.pattern.split("|")
        both = {m.start() for m in re.finditer(shown, data)} & {m.start() for m in re.finditer(reverse, data)}
        found = list(found) + [c for s in sorted(both) for c in enzyme._rev_modify(s)]
    if linear:
        found = [c for c in found if 1 < c <= n]
    if linear:
        # EDGE: the lower strand's cut must lie within too.
        return sorted({c for c in found if 1 < c - enzyme.ovhg <= n})
    return sorted({(c - 1) % n + 1 for c in found})


def write_fasta(path, records):
    with open(path, "w") as out:
        for name, letters in records:
            out.write(">%s\n%s\n" % (name, letters))


def write_circular_embl(path, records):
    with open(path, "w") as out:
        for name, letters in records:
            out.write("ID   %s; SV 1; circular; DNA; STD; SYN; %d BP.\nXX\n" % (name, len(letters)))
            out.write("SQ   Sequence %d BP;\n" % len(letters))
            for i in range(0, len(letters), 60):
                out.write("     %s\n" % letters[i : i + 60])
            out.write("//\n")


def main():
    if len(sys.argv) < 2:
        raise SystemExit(__doc__)
    vantrel = sys.argv[1]
    rng = random.Random(1065)
    randoms = [("R%d" % i, "".join(rng.choice("ACGT") for _ in range(size)))
               for i, size in enumerate([64, 97, 150, 400, 1000, 3000, 3001, 3002])]
    # Sequences rich in the sites of enzymes that cut twice or on both sides.
    rich = "".join(rng.choice(["GCANNNNNNTGC", "ACNNNNGTAYC", "TGGCCA", "GAGCTC", "CCGG", "GGTCTC", "GAAGAC"])
                   .replace("N", rng.choice("ACGT")).replace("Y", "C") + "".join(rng.choice("ACGT") for _ in range(7))
                   for _ in range(60))
    randoms.append(("RICH", rich))
    failures = []
    checked = 0
    with tempfile.TemporaryDirectory() as folder:
        cases = []  # (file, entry, letters, linear)
        linear_file = os.path.join(folder, "random.fasta")
        circular_file = os.path.join(folder, "random.embl")
        write_fasta(linear_file, randoms)
        write_circular_embl(circular_file, randoms)
        cases += [(linear_file, name, letters, True) for name, letters in randoms]
        cases += [(circular_file, name, letters, False) for name, letters in randoms]
        for fixture in sys.argv[2:]:
            layout = "genbank" if fixture.endswith(".gb") else "embl"
            for record in SeqIO.parse(fixture, layout):
                circular = record.annotations.get("topology") == "circular" or (
                    layout == "embl" and "; circular;" in open(fixture).readline())
                cases.append((fixture, record.name.split(".")[0], str(record.seq).upper(), not circular))
                print("%s: %s, %s" % (fixture, record.name, "circular" if circular else "linear"))
        ours = {}
        for path in sorted({c[0] for c in cases}):
            for (entry, enzyme), cuts in vantrel_cuts(vantrel, path).items():
                ours[(path, entry, enzyme)] = cuts
        for path, entry, letters, linear in cases:
            seq = Seq(letters)
            for enzyme in sorted(AllEnzymes, key=str):
                expected = biopython_cuts(enzyme, seq, linear)
                if expected is None:
                    if (path, entry, str(enzyme)) in ours:
                        failures.append("%s %s: an enzyme of unknown cut printed" % (entry, enzyme))
                    continue
                got = ours.get((path, entry, str(enzyme)), [])
                checked += 1
                if got != expected:
                    failures.append("%s (%s) %s: vantrel %s, Biopython %s"
                                    % (entry, "linear" if linear else "circular", enzyme, got, expected))
    for f in failures[:40]:
        print(f[:300])
    print("%d enzyme searches compared, %d differ" % (checked, len(failures)))
    return 1 if failures else 0


if __name__ == "__main__":
    sys.exit(main())
