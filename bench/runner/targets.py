"""The targets and how each is judged from what the run measured."""
import os
import statistics

from .common import fmt_r, fmt_s, ratio, vt_of
from .measure import program_line
from .tools import LOAD_UNCOMPRESSED


# Every target, judged from one table. The kinds:
#   time       Vantrel's median wall time within `limit` x the peer's, same job
#   memory     Vantrel's peak within `limit` x the input, for `job`, or for
#              every job but `except` when `job` is "*" (label: "%s" is the title)
#   sum        Vantrel's median wall time within `limit` x the sum of the
#              peers' times, each weighted (`terms`: peer, factor), same job
#   growth     each growth row: s/100MB at the last scale within `limit` x the first
#   allocations  bench_convert's allocations per entry in the steady state of
#              FASTA to FASTA on big.fasta, at most `limit`
#   window     a window measure under `limit` ms; a measure in variants
#              ("Save, edited text") holds when its slowest does
#   editor-memory  the editor's peak resident memory holding many.fasta
#              minus its peak holding one entry, over the file's size, at
#              most `limit` (bench_windows --rss)
#   program    the median figure on the line `line` of the output of the
#              bench program `program` (tools.PROGRAMS) under `limit` ms; not
#              measured yet (neither holding nor failing) while the program
#              is not built
# A label may name {entries} and {letters}, the sizes at the run's scale.
TARGETS = [
    dict(kind="time", job="fasta-big", peer="seqkit seq -w 100", limit=0.8,
         label="FASTA to FASTA, big.fasta into a new file: at most 0.8 x seqkit seq -w 100"),
    dict(kind="time", job="fasta-big", peer="cat", limit=3.0, label="FASTA to FASTA, big.fasta: at most 3 x cat"),
    dict(kind="time", job="load-big", peer="seqkit stats", limit=0.8,
         label="Load only, big.fasta: at most 0.8 x seqkit stats"),
    dict(kind="memory", job="load-big", limit=1.1, label="Load only, big.fasta: peak memory at most 1.1 x the file"),
    dict(kind="time", job="load-many", peer="seqkit stats", limit=1.0,
         label="Load only, many.fasta: at most the time of seqkit stats"),
    dict(kind="memory", job="*", exclude="load-big", limit=1.5, label="%s: peak memory at most 1.5 x the input"),
    dict(kind="sum", job="load-gz", terms=[("zcat", 1.3), (LOAD_UNCOMPRESSED, 1.0)], limit=1.0,
         label="Load only, big.fasta.gz: at most 1.3 x zcat + the uncompressed load"),
    dict(kind="time", job="genome-fasta", peer="seqkit seq -w 100", limit=0.5,
         label="FASTA to FASTA, genome.fasta: at most 0.5 x seqkit"),
    dict(kind="time", job="genome-embl", peer="seqkit seq -w 100", limit=0.5,
         label="FASTA to EMBL, genome.fasta: at most 0.5 x seqkit (seqkit writing FASTA)"),
    dict(kind="time", job="embl-embl", peer="seqret -feature embl", limit=0.15,
         label="EMBL to EMBL, big.embl: at most 0.15 x seqret -feature"),
    dict(kind="time", job="embl-fasta", peer="seqret fasta", limit=0.25,
         label="EMBL to FASTA, big.embl: at most 0.25 x seqret"),
    dict(kind="allocations", limit=0.01,
         label="FASTA to FASTA, big.fasta: allocations per entry once under way: at most 0.01"),
    dict(kind="growth", limit=1.2, label="Growth, %s: s/100MB at scale %g within 1.2 x scale %g"),
    dict(kind="window", measure="grid_refresh_scroll_ms", limit=100,
         label="Grid first shows the {entries} rows of many.fasta (first RefreshGrid and scroll to the end): "
               "under 0.1 s"),
    dict(kind="editor-memory", limit=1.5,
         label="The editor holding many.fasta ({entries} entries): at most 1.5 x the file above the editor "
               "holding one entry"),
    dict(kind="window", measure="grid_again_ms", limit=500,
         label="Grid rebuild again (later RefreshGrid) and scroll to the end: under 0.5 s"),
    dict(kind="window", measure="EditEntry shows the window", limit=1000,
         label="EditEntry on the {letters}-letter entry until shown: under 1 s"),
    dict(kind="window", measure="keystroke 'a', counter right: start", limit=16,
         label="Keystroke to counter, start of the text: under 16 ms"),
    dict(kind="window", measure="keystroke 'a', counter right: middle", limit=16,
         label="Keystroke to counter, middle of the text: under 16 ms"),
    dict(kind="window", measure="keystroke 'a', counter right: end", limit=16,
         label="Keystroke to counter, end of the text: under 16 ms"),
    dict(kind="window", measure="readout after a caret move: start", limit=16,
         label="Sequence tools, readout after a caret move, start of the text: under 16 ms"),
    dict(kind="window", measure="readout after a caret move: middle", limit=16,
         label="Sequence tools, readout after a caret move, middle of the text: under 16 ms"),
    dict(kind="window", measure="readout after a caret move: end", limit=16,
         label="Sequence tools, readout after a caret move, end of the text: under 16 ms"),
    dict(kind="window", measure="Find", limit=200,
         label="Sequence tools, Find over the whole {letters}-letter sequence: under 0.2 s"),
    dict(kind="window", measure="Save", limit=500, label="\"Save\" in the edit window: under 0.5 s"),
    dict(kind="window", measure="Invers sequence", limit=500, label="\"Invers sequence\": under 0.5 s"),
    dict(kind="program", program="bench_features", line="keystroke_features_ms", limit=16,
         label="Keystroke to counter with the features shown, {letters}-letter entry: under 16 ms"),
    dict(kind="program", program="bench_features", line="feature_refresh_ms", limit=2,
         label="Features view made again after the pause, after 1 or 100 keystrokes, {letters}-letter entry: "
               "at most 2 ms"),
    dict(kind="program", program="bench_features", line="feature_table_fill_ms", limit=100,
         label="Features view, the table of a 259-feature entry filled: under 0.1 s"),
    dict(kind="program", program="bench_features", line="check_over_load", limit=1.5, unit="x",
         label="--check of a {check_mb} MB EMBL-style file with features: about the time of reading it, at most 1.5 x"),
    dict(kind="program", program="bench_featureedits", line="feature_edit_ms", limit=50,
         label="A feature added, edited or deleted by hand, {letters}-letter entry with 5,000 features, the view redrawn: under 50 ms"),
    dict(kind="program", program="bench_analysis", line="sites_sold_plasmid_ms", limit=20,
         label="Sites of the 623 sold enzymes on a 10 kb circular plasmid: under 20 ms"),
    dict(kind="program", program="bench_analysis", line="sites_all_genome_ms", limit=1000,
         label="Sites of all 1,065 enzymes on a 5 Mb genome: under 1 s"),
    dict(kind="program", program="bench_analysis", line="sites_all_over_biopython", limit=0.1, unit="x",
         label="Sites of all 1,065 enzymes on a 5 Mb genome: at most 0.1 x Biopython's Analysis, same run"),
    dict(kind="program", program="bench_analysis", line="orfs_genome_ms", limit=300,
         label="ORFs in six frames of a 5 Mb genome: under 0.3 s"),
    dict(kind="program", program="bench_list", line="find_keystroke_ms", limit=50,
         label="Find entries, the answer to a keystroke on many.fasta ({entries} entries): under 50 ms"),
    dict(kind="program", program="bench_list", line="mark_all_ms", limit=50,
         label="Find entries, \"Mark all\" of the matches on many.fasta: under 50 ms"),
    dict(kind="program", program="bench_list", line="sort_identifier_ms", limit=1000,
         label="Sort by identifier, {entries} entries: under 1 s"),
    dict(kind="program", program="bench_list", line="copy_fasta_ms", limit=1000,
         label="Copy as FASTA, {copy_entries} marked entries: under 1 s"),
]


def judge(target, run):
    """The rows (label, measured, holds, job id to profile) of one target."""
    byid = run.byid()
    kind, limit = target["kind"], target["limit"]
    label = target["label"].format(entries="{:,}".format(int(1000000 * run.base)),
                                   letters="{:,}".format(int(10000000 * run.base)),
                                   copy_entries="{:,}".format(int(100000 * run.base)),
                                   check_mb=max(1, int(100 * run.base)))
    if kind == "time":
        if target["job"] not in byid:
            return []
        job, res = byid[target["job"]]
        p = res.get(target["peer"])
        q = ratio(vt_of(res)["wall"], p["wall"] if p else None)
        return [(label, "%s x" % fmt_r(q), q is not None and q <= limit, target["job"])]
    if kind == "memory":
        if target["job"] == "*":
            jobs = [(job, res) for job, res in run.job_results
                if job["id"] != target["exclude"] and job.get("memory", True)]
        else:
            jobs = [byid[target["job"]]] if target["job"] in byid else []
        rows = []
        for job, res in jobs:
            v = vt_of(res)
            q = v["peak"] / os.path.getsize(job["input"]) if v["peak"] else None
            rows.append((label % job["title"] if target["job"] == "*" else label, "%s x" % fmt_r(q),
                         q is not None and q <= limit, None))
        return rows
    if kind == "sum":
        if target["job"] not in byid:
            return []
        job, res = byid[target["job"]]
        walls = [res[peer]["wall"] if peer in res else None for peer, _ in target["terms"]]
        bound = None if None in walls else sum(w * f for w, (_, f) in zip(walls, target["terms"]))
        q = ratio(vt_of(res)["wall"], bound)
        shown = "%s x the sum (%s s against %s s)" % (fmt_r(q), fmt_s(vt_of(res)["wall"]), fmt_s(bound))
        return [(label, shown, q is not None and q <= limit, target["job"])]
    if kind == "growth":
        first, last = run.growth_scales[0], run.growth_scales[-1]
        rows = []
        for template, growth_rows in run.growth:
            q = growth_rows[last]["per100"] / growth_rows[first]["per100"]
            rows.append((label % (template["id"], last, first), "%s x" % fmt_r(q), q <= limit, None))
        return rows
    if kind == "allocations":
        if run.allocations is None:
            return []
        q = run.allocations[0]
        return [(label, "%.4f" % q if q is not None else "not measured", q is not None and q <= limit, None)]
    if kind == "window":
        if not run.wanted("windows"):
            return []
        name = target["measure"]
        found = [(med, n) for n, med, mx, line in run.win_metrics if n == name or n.startswith(name + ",")]
        if not found:
            return [(label, "not measured", False, None)]
        med, n = max(found)
        return [(label, "%.1f ms" % med + ("" if n == name else " (%s)" % n), med < limit, None)]
    if kind == "editor-memory":
        if not run.wanted("editor-memory"):
            return []
        q = editor_memory_ratio(run.editor_memory)
        return [(label, "not measured" if q is None else "%s x" % fmt_r(q), q is not None and q <= limit, None)]
    if kind == "program":
        if not run.wanted("programs"):
            return []
        r = run.programs.get(target["program"])
        if r is None:
            return [(label, "not measured: %s is not built yet" % target["program"], None, None)]
        cmd, rc, out, err = r
        found = program_line(out, target["line"])
        if rc != 0 or found is None:
            shown = ("%s failed with exit code %d" % (target["program"], rc) if rc != 0 else
                     "not measured: no line %s from %s" % (target["line"], target["program"]))
            return [(label, shown, False, None)]
        med, worst, line = found
        if target.get("unit") == "x":
            return [(label, "%.2f x" % med, med <= limit, None)]
        return [(label, "%.1f ms" % med, med < limit, None)]
    raise ValueError("unknown kind of target: %s" % kind)


def judge_targets(run):
    run.targets = [row for target in TARGETS for row in judge(target, run)]


def editor_memory_ratio(figures, key="peak"):
    """(median `key` KB holding many.fasta - that holding one entry) * 1024
    over the size of many.fasta, or None."""
    if not figures or not figures.get("many.fasta") or not figures.get("one.fasta"):
        return None
    many, one = figures["many.fasta"], figures["one.fasta"]
    return (statistics.median(many[key]) - statistics.median(one[key])) * 1024 / many["size"]
