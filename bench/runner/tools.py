"""The tools: Vantrel and its peers, how each is called and how its result is
checked, and the jobs that run them side by side."""
import os
import re

from .common import BENCH_BIN, BIO, VANTREL


class Tool:
    """One program of a job. `argv(inp, out)` gives the command; `check`
    says how its result is checked: "letters" (the output file's letters
    equal the input's), or a function of (stdout, out, ref) giving an error
    text or None."""

    def __init__(self, name, argv, shown, check="letters", vantrel=False, output=True, slow=False):
        self.slow = slow  # timed at most SLOW_RUNS times
        self.name = name
        self.argv = argv
        self.shown = shown
        self.check = check
        self.vantrel = vantrel
        self.output = output


def shell_cat(inp, out):
    return ["sh", "-c", 'cat "$0" > "$1"', inp, out]


def counts_check(pattern):
    def check(stdout, out, ref):
        text = stdout
        if out and os.path.exists(out):
            with open(out, errors="replace") as f:
                text += "\n" + f.read(4096)
        m = re.search(pattern, text, re.M)
        if not m:
            return "no count in its output"
        got = [int(g.replace(",", "")) for g in m.groups()]
        want = [ref[0], ref[1]][:len(got)]
        if got != want:
            return "counted %s, the file holds %s" % (got, want)
        return None
    return check


def vantrel_convert(fmt):
    return Tool("vantrel", lambda i, o: [VANTREL, "--convert", fmt, o, i],
                "build-bench/src/app/vantrel --convert %s OUT IN" % fmt, vantrel=True)


# The same conversion onto an output that exists already (made empty first,
# outside Vantrel): replacing a file, Vantrel forces the new bytes onto the
# disk before the name moves over, which a new file needs not.
VANTREL_REPLACING = Tool("vantrel, replacing the output",
                         lambda i, o: ["sh", "-c", ': > "$1" && exec "$2" --convert fasta "$1" "$0"', i, o, VANTREL],
                         ": > OUT; build-bench/src/app/vantrel --convert fasta OUT IN")


SEQKIT_W100 = Tool("seqkit seq -w 100", lambda i, o: ["seqkit", "seq", "-w", "100", i, "-o", o],
                   "seqkit seq -w 100 IN -o OUT")
SEQRET_FASTA = Tool("seqret fasta", lambda i, o: ["seqret", "-auto", "-sequence", i, "-outseq", o,
                                                 "-osformat", "fasta"],
                    "seqret -auto -sequence IN -outseq OUT -osformat fasta")
SEQRET_EMBL = Tool("seqret embl", lambda i, o: ["seqret", "-auto", "-sequence", i, "-outseq", o,
                                               "-osformat", "embl"],
                   "seqret -auto -sequence IN -outseq OUT -osformat embl")
SEQRET_FEATURE = Tool("seqret -feature embl", lambda i, o: ["seqret", "-auto", "-feature", "-sequence", i,
                                                           "-outseq", o, "-osformat", "embl"],
                      "seqret -auto -feature -sequence IN -outseq OUT -osformat embl")
CAT = Tool("cat", shell_cat, "cat IN > OUT")


def bio(mode, output=True, check="letters"):
    return Tool("biopython " + mode, lambda i, o: BIO + [mode, i] + ([o] if output else []),
                "python3 bench/bio_peer.py %s IN%s" % (mode, " OUT" if output else ""),
                check=check, output=output, slow=True)


LOAD_COUNT = r"entries (\d+) letters (\d+)"
LOAD_UNCOMPRESSED = "vantrel load, uncompressed"


VANTREL_LOAD = Tool("vantrel load", lambda i, o: [os.path.join(BENCH_BIN, "bench_load"), i],
                    "build-bench/bench/bench_load IN", check=counts_check(LOAD_COUNT), vantrel=True, output=False)
SEQKIT_STATS = Tool("seqkit stats", lambda i, o: ["seqkit", "stats", "-T", i], "seqkit stats -T IN",
                    check=counts_check(r"^\S+\tFASTA\tDNA\t(\d+)\t(\d+)"), output=False)


def jobs_for(folder):
    big_fasta = os.path.join(folder, "big.fasta")
    big_embl = os.path.join(folder, "big.embl")
    genome = os.path.join(folder, "genome.fasta")
    many = os.path.join(folder, "many.fasta")
    # growth=False: not timed at the smaller scales (only the main data has the file).
    return [
        dict(id="fasta-big", title="FASTA to FASTA, big.fasta", input=big_fasta, ext="fasta",
             tools=[vantrel_convert("fasta"), SEQKIT_W100, VANTREL_REPLACING, SEQRET_FASTA, bio("fasta-fasta"),
                    bio("simple-fasta"), CAT]),
        dict(id="load-big", title="Load only, big.fasta", input=big_fasta, ext="txt",
             tools=[VANTREL_LOAD, SEQKIT_STATS,
                    Tool("seqcount", lambda i, o: ["seqcount", "-auto", "-sequence", i, "-outfile", o],
                         "seqcount -auto -sequence IN -outfile OUT", check=counts_check(r"^(\d+)\s*$")),
                    bio("parse-fasta", output=False, check=counts_check(LOAD_COUNT)),
                    bio("parse-simple", output=False, check=counts_check(LOAD_COUNT))]),
        # big.fasta compressed by gzip (made by gzipped()), loaded; zcat alone
        # and the uncompressed load are what its time is judged against.
        dict(id="load-gz", title="Load only, big.fasta.gz", input=big_fasta + ".gz", ext="txt", growth=False,
             memory=False,
             tools=[Tool("vantrel load", lambda i, o: [os.path.join(BENCH_BIN, "bench_load"), i],
                         "build-bench/bench/bench_load IN", check=counts_check(LOAD_COUNT),
                         vantrel=True, output=False),
                    Tool("zcat", lambda i, o: ["sh", "-c", 'zcat "$0" > /dev/null', i], "zcat IN > /dev/null",
                         check=lambda stdout, out, ref: None, output=False),
                    Tool(LOAD_UNCOMPRESSED, lambda i, o: [os.path.join(BENCH_BIN, "bench_load"), i[:-3]],
                         "build-bench/bench/bench_load big.fasta", check=counts_check(LOAD_COUNT),
                         output=False)]),
        dict(id="load-many", title="Load only, many.fasta", input=many, ext="txt", growth=False,
             tools=[VANTREL_LOAD, SEQKIT_STATS]),
        dict(id="genome-fasta", title="FASTA to FASTA, genome.fasta", input=genome, ext="fasta",
             tools=[vantrel_convert("fasta"), SEQKIT_W100, SEQRET_FASTA, bio("fasta-fasta"), CAT]),
        dict(id="genome-embl", title="FASTA to EMBL, genome.fasta", input=genome, ext="embl",
             tools=[vantrel_convert("embl"), SEQKIT_W100, SEQRET_EMBL, bio("fasta-embl"), CAT]),
        dict(id="embl-embl", title="EMBL to EMBL, big.embl", input=big_embl, ext="embl",
             tools=[vantrel_convert("embl"), SEQRET_FEATURE, bio("embl-embl"), CAT]),
        dict(id="embl-fasta", title="EMBL to FASTA, big.embl", input=big_embl, ext="fasta",
             tools=[vantrel_convert("fasta"), SEQRET_FASTA, bio("embl-fasta"), CAT]),
    ]


# Bench programs run once each (with their own repetitions) and judged by the
# targets of kind "program", which name the line of the output holding each
# measure. Arguments may name {runs}, {folder} (the data at the run's scale),
# {letters} (10,000,000 at scale 1), {entries} (1,000,000),
# {copy_entries} (100,000) and {check_mb} (100). A program that
# bench/CMakeLists.txt does not make yet is left out, and its targets say so
# without failing the run.
PROGRAMS = {
    # The sequence tools' features view, on an entry of {letters} letters
    # with a feature table, and on a 259-feature entry it makes itself; the
    # check of an EMBL-style file of {check_mb} MB it writes, against its read.
    "bench_features": ["--runs", "{runs}", "--letters", "{letters}", "--check", "{check_mb}"],
    # Features added, edited and deleted by hand on an entry of {letters}
    # letters and 5,000 features it makes itself, the features view shown.
    "bench_featureedits": ["--runs", "{runs}", "--letters", "{letters}"],
    # The main window's find window, marks, sorting and clipboard, on
    # many.fasta; copy as FASTA of {copy_entries} marked entries.
    "bench_list": ["--runs", "{runs}", "--copy", "{copy_entries}", "{folder}/many.fasta"],
    # The 623 sold enzymes on a 10 kb plasmid, all 1,065 and the ORFs on a
    # 5 Mb genome, beside Biopython's Analysis on the same letters.
    "bench_analysis": ["--runs", "{runs}"],
}
