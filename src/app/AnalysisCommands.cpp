#include "AnalysisCommands.h"

#include <QCommandLineParser>
#include <QStringList>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <string_view>
#include <vector>

#include "CommandLine.h"
#include "seq/EntryList.h"
#include "seq/FileName.h"
#include "seq/HeaderLines.h"
#include "seq/Reader.h"
#include "seq/analysis/Digest.h"
#include "seq/analysis/Enzymes.h"
#include "seq/analysis/Orfs.h"
#include "seq/analysis/SiteSearch.h"

namespace cli {

namespace sa = seq::analysis;

namespace {

std::string bytes(const QString& text)
{
    return text.toLatin1().toStdString();
}

// The first word of an entry's identifier, as --check names it.
std::string_view entryName(std::string_view name)
{
    name = name.substr(0, name.find_first_of(" \t"));
    while (!name.empty() && name.back() == ';')
        name.remove_suffix(1);
    return name;
}

// NAME,NAME,..., "sold" or "all"; none (with `unknown` set) when a name is no enzyme.
std::optional<std::vector<const sa::Enzyme*>> enzymeList(const std::string& text, std::string& unknown)
{
    std::vector<const sa::Enzyme*> out;
    if (text == "all" || text == "sold") {
        for (const sa::Enzyme& e : sa::AllEnzymes())
            if (text == "all" || e.Sold())
                out.push_back(&e);
        return out;
    }
    std::size_t from = 0;
    while (from <= text.size()) {
        const std::size_t comma = std::min(text.find(',', from), text.size());
        const std::string name = text.substr(from, comma - from);
        const sa::Enzyme* e = sa::FindEnzyme(name);
        if (!e) {
            unknown = name;
            return std::nullopt;
        }
        bool listed = false;
        for (const sa::Enzyme* seen : out)
            listed = listed || seen == e;
        if (!listed)
            out.push_back(e);
        from = comma + 1;
    }
    return out;
}

void put(const std::string& text)
{
    std::fwrite(text.data(), 1, text.size(), stdout);
}

void joinNames(std::string& out, const std::vector<const sa::Enzyme*>& enzymes)
{
    for (std::size_t i = 0; i < enzymes.size(); ++i) {
        if (i > 0)
            out += ',';
        out += enzymes[i]->name;
    }
}

// Reads each file and hands each entry to `each`; false when a file could
// not be read completely (the reason said on the error stream).
bool forEachEntry(const QStringList& files, const std::function<void(const seq::EntryView&)>& each)
{
    bool good = true;
    for (const QString& file : files) {
        const std::string path = bytes(file);
        seq::EntryList entries;
        const seq::ReadResult read = seq::ReadFile(path, seq::FormatCodeForPath(path), entries);
        for (std::size_t i = 0; i < entries.size(); ++i)
            each(entries.View(i));
        if (!read.Complete()) {
            good = false;
            std::fflush(stdout);
            const std::string message =
                "Cannot read file correctly: " + path + (read.reason.empty() ? "" : ": " + read.reason) + "\n";
            std::fwrite(message.data(), 1, message.size(), stderr);
        }
    }
    return good;
}

std::optional<std::size_t> number(const QString& text)
{
    bool ok = false;
    const qulonglong n = text.toULongLong(&ok);
    if (!ok)
        return std::nullopt;
    return static_cast<std::size_t>(n);
}

}  // namespace

void AnalysisOptions::AddTo(QCommandLineParser& parser) const
{
    for (const QCommandLineOption* o : {&sites, &enzymes, &digest, &orfs, &minLength, &table, &alternativeStarts, &nested})
        parser.addOption(*o);
}

bool AnalysisOptions::Asked(const QCommandLineParser& parser) const
{
    for (const QCommandLineOption* o : {&sites, &enzymes, &digest, &orfs, &minLength, &table, &alternativeStarts, &nested})
        if (parser.isSet(*o))
            return true;
    return false;
}

int RunAnalysis(const QCommandLineParser& parser, const AnalysisOptions& o,
                const std::function<int(const std::string&)>& usage)
{
    const int modes = (parser.isSet(o.sites) ? 1 : 0) + (parser.isSet(o.digest) ? 1 : 0) + (parser.isSet(o.orfs) ? 1 : 0);
    if (modes != 1)
        return usage(modes == 0 ? "--enzymes goes with --sites; --min-length, --table, --alternative-starts and "
                                  "--nested go with --orfs"
                                : "--sites, --digest and --orfs go one at a time");
    const bool orfOptions = parser.isSet(o.minLength) || parser.isSet(o.table) || parser.isSet(o.alternativeStarts)
                            || parser.isSet(o.nested);
    const QStringList files = parser.positionalArguments();
    for (const QCommandLineOption* single : {&o.enzymes, &o.digest, &o.minLength, &o.table})
        if (parser.values(*single).size() > 1)
            return usage("--" + bytes(single->names().front()) + " is given more than once");
    bool done = true;

    if (!parser.isSet(o.orfs)) {
        const bool sites = parser.isSet(o.sites);
        if (orfOptions || (!sites && parser.isSet(o.enzymes)))
            return usage(sites ? "--sites takes --enzymes alone" : "--digest takes no other option");
        if (files.isEmpty())
            return usage(sites ? "--sites needs at least one FILE" : "--digest needs at least one FILE");
        const std::string names = sites ? (parser.isSet(o.enzymes) ? bytes(parser.value(o.enzymes)) : "sold")
                                        : bytes(parser.value(o.digest));
        std::string unknown;
        const auto enzymes = enzymeList(names, unknown);
        if (!enzymes)
            return usage("unknown enzyme '" + unknown + "'");
        const sa::SiteSearch search(*enzymes);
        done = forEachEntry(files, [&](const seq::EntryView& entry) {
            const bool circular = seq::IsCircular(entry);
            const std::vector<sa::EnzymeCuts> found = search.Run(entry.Sequence, {circular, false, nullptr});
            const std::string_view name = entryName(entry.Name);
            std::string out;
            if (sites) {
                for (const sa::EnzymeCuts& cuts : found) {
                    out.append(name).append("\t").append(cuts.enzyme->name).append("\t").append(cuts.enzyme->site);
                    out.append("\t").append(std::to_string(cuts.cuts.size())).append("\t");
                    for (std::size_t i = 0; i < cuts.cuts.size(); ++i)
                        out.append(i > 0 ? "," : "").append(std::to_string(cuts.cuts[i]));
                    out += '\n';
                }
            } else {
                for (const sa::Fragment& f : sa::Digest(found, entry.Sequence.size(), circular)) {
                    out.append(name).append("\t").append(std::to_string(f.start)).append("\t");
                    out.append(std::to_string(f.end)).append("\t").append(std::to_string(f.length)).append("\t");
                    joinNames(out, f.left);
                    out += '\t';
                    joinNames(out, f.right);
                    out += '\n';
                }
            }
            put(out);
        });
    } else {
        if (parser.isSet(o.enzymes))
            return usage("--orfs takes no --enzymes");
        if (files.isEmpty())
            return usage("--orfs needs at least one FILE");
        sa::OrfOptions orf;
        if (parser.isSet(o.minLength)) {
            const std::optional<std::size_t> n = number(parser.value(o.minLength));
            if (!n || *n == 0)
                return usage("--min-length needs a number of letters above 0");
            orf.minLength = *n;
        }
        std::optional<int> table;
        if (parser.isSet(o.table)) {
            const std::optional<std::size_t> n = number(parser.value(o.table));
            if (!n || *n > 1000 || !seq::features::FindGeneticCode(static_cast<int>(*n)))
                return usage("--table needs the number of a genetic code: 1-6, 9-16, 21-33");
            table = static_cast<int>(*n);
        }
        orf.alternativeStarts = parser.isSet(o.alternativeStarts);
        orf.nested = parser.isSet(o.nested);
        done = forEachEntry(files, [&](const seq::EntryView& entry) {
            sa::OrfOptions here = orf;
            here.circular = seq::IsCircular(entry);
            here.table = table ? *table : sa::EntryGeneticCode(entry);
            const std::string_view name = entryName(entry.Name);
            const std::size_t n = entry.Sequence.size();
            std::string out;
            for (const sa::Orf& f : sa::FindOrfs(entry.Sequence, here)) {
                out.append(name).append("\t").append(sa::OrfLocation(f, n)).append("\t");
                out.append(f.frame > 0 ? "+" : "-").append(std::to_string(f.frame > 0 ? f.frame : -f.frame));
                out.append("\t").append(std::to_string(f.AminoAcids())).append("\t");
                out.append(sa::OrfTranslation(f, entry.Sequence, here.table)).append("\n");
            }
            put(out);
        });
    }
    if (std::fflush(stdout) != 0)
        return ExitFileError;
    return done ? ExitOk : ExitFileError;
}

}  // namespace cli
