#include "CommandLine.h"

#include <QCommandLineOption>
#include <QCommandLineParser>
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>
#include <cstring>
#include <functional>
#include <mutex>
#include <utility>
#include <string_view>

#include <unistd.h>

#include "AnalysisCommands.h"
#include "ArgumentText.h"
#include "TerminalProgress.h"
#include "seq/Convert.h"
#include "seq/FileName.h"
#include "seq/Reader.h"
#include "seq/features/FileCheck.h"
#include "seq/features/ReverseEntry.h"

namespace cli {

namespace {
const char kUsage[] =
    "Usage: vantrel [FILE...]\n"
    "       vantrel --convert FORMAT OUTPUT INPUT...\n"
    "       vantrel --convert FORMAT OUTPUT --reverse-complement INPUT...\n"
    "       vantrel --check FILE...\n"
    "       vantrel --sites [--enzymes NAME,NAME,...|sold|all] FILE...\n"
    "       vantrel --digest NAME[,NAME...] FILE...\n"
    "       vantrel --orfs [--min-length N] [--table N] [--alternative-starts] [--nested] FILE...\n"
    "       vantrel --map OUT.svg|OUT.png [--linear|--circular] [--entry NAME] [--width PX] FILE\n"
    "       vantrel --help | --version\n";

const char kHelp[] =
    "Vantrel, an editor for nucleotide sequence files.\n"
    "\n"
    "Usage: vantrel [FILE...]\n"
    "       vantrel --convert FORMAT OUTPUT INPUT...\n"
    "       vantrel --convert FORMAT OUTPUT --reverse-complement INPUT...\n"
    "       vantrel --check FILE...\n"
    "       vantrel --sites [--enzymes NAME,NAME,...|sold|all] FILE...\n"
    "       vantrel --digest NAME[,NAME...] FILE...\n"
    "       vantrel --orfs [--min-length N] [--table N] [--alternative-starts] [--nested] FILE...\n"
    "       vantrel --map OUT.svg|OUT.png [--linear|--circular] [--entry NAME] [--width PX] FILE\n"
    "\n"
    "Without options, starts the editor with each FILE added in order, as\n"
    "\"Add file\" adds it.\n"
    "\n"
    "With --convert, runs without a window: adds each INPUT as \"Add file\" does,\n"
    "then saves every entry into OUTPUT as \"Save\", \"All\" does.\n"
    "\n"
    "  --convert FORMAT  the layout to save in:\n"
    "                      embl    (or 1) EMBL-style\n"
    "                      seq     (or 2) seq\n"
    "                      fasta   (or 3) FASTA\n"
    "                      source  (or 4) each entry in the layout of the file\n"
    "                                     it came from (an entry begun by\n"
    "                                     LOCUS as GenBank)\n"
    "                      genbank        every entry as a GenBank record\n"
    "  OUTPUT            the file to write, exactly as named (no extension is\n"
    "                    added); \"-\" writes to standard output; a name ending\n"
    "                    in .gz is written compressed with gzip\n"
    "  INPUT             a file of entries; one compressed with gzip is read\n"
    "                    as what it holds, and \"x.fasta.gz\" counts as FASTA\n"
    "  --reverse-complement\n"
    "                    writes every entry as its reverse complement, its\n"
    "                    feature locations, lengths and counts moved to match;\n"
    "                    a location that cannot be moved is left as written and\n"
    "                    said as FILE: NAME: KEY LOCATION: left as written\n"
    "\n"
    "With --map, draws the map of the first entry of FILE (or of the one\n"
    "named by --entry) into OUT, SVG or PNG by its name, offscreen: circular\n"
    "for a circular entry, linear otherwise, unless --linear or --circular\n"
    "says; --width gives its width in pixels (1000 unless given).\n"
    "\n"
    "With --check, reads each FILE and reports what disagrees with the letters,\n"
    "one line each, as FILE: NAME: finding: feature locations that do not read\n"
    "or reach past the letters, CDS whose translation differs from their\n"
    "/translation, ID or LOCUS lengths, SQ counts and BASE COUNT lines.\n"
    "\n"
    "With --sites, prints for each entry every enzyme that cuts it, one\n"
    "tab-separated line each: ENTRY, ENZYME, SITE, the number of cuts and the\n"
    "cuts joined by commas, each the number of the first letter after the cut\n"
    "on the upper strand. --enzymes names the enzymes (default: sold, the\n"
    "enzymes a supplier sells; all: every enzyme of the table). An entry whose\n"
    "ID line has \"; circular;\" or whose LOCUS line says circular is a circle.\n"
    "\n"
    "With --digest, prints the fragments the enzymes NAME,... cut each entry\n"
    "into: ENTRY, start, end, length, the enzymes at the left end and at the\n"
    "right end (empty at the end of a linear entry).\n"
    "\n"
    "With --orfs, prints the open reading frames of each entry in six frames:\n"
    "ENTRY, location, frame (+1 to -3), length in amino acids and translation.\n"
    "  --min-length N    the fewest letters, the stop included (default 75)\n"
    "  --table N         the genetic code (default: the one the entry's CDS\n"
    "                    features agree on, else 1)\n"
    "  --alternative-starts  every start codon of the code, not ATG alone\n"
    "  --nested          also the shorter ORFs that share a stop\n"
    "\n"
    "  -h, --help        shows this help\n"
    "  -v, --version     shows the version\n"
    "\n"
    "Exit status: 0 done; 1 an INPUT could not be read completely or OUTPUT\n"
    "could not be written (OUTPUT is then left as it was), or a location was\n"
    "left as written; 2 wrong usage.\n"
    "With --check: 0 nothing found; 1 something found or a FILE could not be\n"
    "read; 2 wrong usage.\n"
    "With --sites, --digest and --orfs: 0 done; 1 a FILE could not be read;\n"
    "2 wrong usage (an unknown enzyme, a table that is no genetic code).\n";

int usageError(const std::string& reason)
{
    return UsageError(kUsage, reason);
}

// The name an entry is reported by: the first word of its identifier.
std::string_view shownName(std::string_view name)
{
    const std::size_t end = name.find_first_of(" \t");
    name = name.substr(0, end);
    while (!name.empty() && name.back() == ';')
        name.remove_suffix(1);
    return name;
}

int runCheck(const QStringList& files)
{
    bool found = false;
    for (const QString& file : files) {
        const std::string path = ArgBytes(file);
        const seq::features::FileCheckResult checked =
            seq::features::CheckFile(path, seq::FormatCodeForPath(path), [&](const seq::features::EntryFindings& entry) {
                std::string out;
                for (const std::string& finding : entry.findings)
                    out.append(path).append(": ").append(shownName(entry.name)).append(": ").append(finding).append("\n");
                std::fwrite(out.data(), 1, out.size(), stdout);
            });
        found = found || checked.findings > 0;
        if (!checked.read.Complete()) {
            found = true;
            std::fflush(stdout);
            const std::string& reason = checked.read.reason;
            WriteErr("Cannot read file correctly: " + path + (reason.empty() ? "" : ": " + reason) + "\n");
        }
    }
    if (std::fflush(stdout) != 0)
        return ExitFileError;
    return found ? ExitFileError : ExitOk;
}
}  // namespace

bool WantsCommandLine(int argc, char** argv)
{
    for (int i = 1; i < argc; ++i) {
        const char* a = argv[i];
        if (std::strcmp(a, "--") == 0)
            return false;
        if (std::strncmp(a, "--", 2) == 0)
            return true;
        if (std::strcmp(a, "-h") == 0 || std::strcmp(a, "-?") == 0 || std::strcmp(a, "-v") == 0)
            return true;
    }
    return false;
}

std::optional<seq::SaveChoice> ChoiceForFormat(const std::string& format)
{
    using seq::SaveChoice;
    static const struct {
        const char* name;
        SaveChoice choice;
    } kFormats[] = {
        {"embl", SaveChoice::Embl},     {"1", SaveChoice::Embl},  {"seq", SaveChoice::Seq},
        {"2", SaveChoice::Seq},         {"fasta", SaveChoice::Fasta}, {"3", SaveChoice::Fasta},
        {"source", SaveChoice::Source}, {"4", SaveChoice::Source}, {"genbank", SaveChoice::GenBank},
    };
    for (const auto& f : kFormats)
        if (format == f.name)
            return f.choice;
    return std::nullopt;
}

int RunCommandLine(const std::vector<std::string>& args)
{
    QCommandLineParser parser;
    parser.setSingleDashWordOptionMode(QCommandLineParser::ParseAsLongOptions);
    const QCommandLineOption help(QStringList{QStringLiteral("h"), QStringLiteral("?"), QStringLiteral("help")});
    const QCommandLineOption version(QStringList{QStringLiteral("v"), QStringLiteral("version")});
    const QCommandLineOption convert(QStringLiteral("convert"), QString(), QStringLiteral("FORMAT"));
    const QCommandLineOption reverse(QStringLiteral("reverse-complement"));
    const QCommandLineOption check(QStringLiteral("check"));
    parser.addOption(help);
    parser.addOption(version);
    parser.addOption(convert);
    parser.addOption(reverse);
    parser.addOption(check);
    // Restriction sites, digests and ORFs (AnalysisCommands.cpp).
    const AnalysisOptions analysis;
    analysis.AddTo(parser);

    if (!ParseArguments(parser, args))
        return usageError(ArgBytes(parser.errorText()));

    if (parser.isSet(help)) {
        std::fputs(kHelp, stdout);
        return std::fflush(stdout) == 0 ? ExitOk : ExitFileError;
    }
    if (parser.isSet(version)) {
        std::fputs("Vantrel " VANTREL_VERSION "\n", stdout);
        return std::fflush(stdout) == 0 ? ExitOk : ExitFileError;
    }
    if (analysis.Asked(parser)) {
        if (parser.isSet(convert) || parser.isSet(reverse) || parser.isSet(check))
            return usageError("--sites, --digest and --orfs take no --convert or --check");
        return RunAnalysis(parser, analysis, usageError);
    }
    if (parser.isSet(check)) {
        if (parser.isSet(convert) || parser.isSet(reverse))
            return usageError("--check takes no other option");
        if (parser.positionalArguments().isEmpty())
            return usageError("--check needs at least one FILE");
        return runCheck(parser.positionalArguments());
    }
    if (!parser.isSet(convert))
        return usageError(parser.isSet(reverse) ? "--reverse-complement goes with --convert" : "nothing to do");

    const QStringList formats = parser.values(convert);
    if (formats.size() > 1)
        return usageError("--convert is given more than once");
    const std::string format = ArgBytes(formats.front());
    const std::optional<seq::SaveChoice> choice = ChoiceForFormat(format);
    if (!choice)
        return usageError("unknown FORMAT '" + format + "': use embl, seq, fasta, source, genbank or 1 to 4");
    const QStringList positional = parser.positionalArguments();
    if (positional.size() < 2)
        return usageError(positional.isEmpty() ? "--convert needs OUTPUT and at least one INPUT"
                                               : "--convert needs at least one INPUT after OUTPUT");
    std::vector<std::string> inputs;
    for (qsizetype i = 1; i < positional.size(); ++i)
        inputs.push_back(ArgBytes(positional[i]));
    // A progress line on a terminal, never amid entries written to the same terminal.
    const std::string output = ArgBytes(positional.front());
    TerminalProgress line(output == seq::kStandardOutput && ::isatty(STDOUT_FILENO) == 1 ? -1 : STDERR_FILENO);
    // The locations the reverse complement leaves as written, said once the
    // output is written: in the input's name, or the output's when there
    // are several inputs.
    std::mutex leftMutex;
    std::vector<std::string> left;
    const std::string& holder = inputs.size() == 1 ? inputs.front() : output;
    const seq::ConvertTransform reversing = [&](const seq::EntryView& entry) {
        std::vector<std::string> kept;
        seq::SeqUnit made = seq::features::ReverseComplementEntry(entry, &kept);
        if (!kept.empty()) {
            const std::lock_guard<std::mutex> lock(leftMutex);
            for (const std::string& feature : kept)
                left.push_back(holder + ": " + std::string(shownName(entry.Name)) + ": " + feature + ": left as written\n");
        }
        return made;
    };
    const bool done = seq::Convert(
        *choice, output, inputs,
        [&line](const std::string& message) {
            line.End();
            WriteErr(message + "\n");
        },
        [&line](const std::string& what, std::uint64_t done, std::uint64_t total) { line.Step(what, done, total); },
        parser.isSet(reverse) ? reversing : seq::ConvertTransform());
    line.End();
    for (const std::string& message : left)
        WriteErr(message);
    return done && left.empty() ? ExitOk : ExitFileError;
}

}  // namespace cli
