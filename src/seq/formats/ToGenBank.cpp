/*
 * Turns an EMBL-style, seq or FASTA entry into GenBank lines. locusParts takes the name, molecule,
 * topology and division from the entry's name, and reads the ID fields only for an EMBL-kind
 * entry. Both locusLine and WriteAsGenBank call it, so it runs twice per entry. definition joins
 * the DE lines or takes the tail of a FASTA name. The FT lines are copied under one FEATURES
 * header, followed by ORIGIN and the letters.
 */
#include "seq/formats/ToGenBank.h"

#include <string>
#include <vector>

#include "seq/GenBankRecord.h"
#include "seq/HeaderLines.h"
#include "seq/formats/GenBank.h"

namespace seq {

namespace {
constexpr std::string_view kNoDivision = "UNK";
constexpr std::string_view kFeatureHeader = "FEATURES             Location/Qualifiers";

// The ID line's fields between semicolons, trimmed.
std::vector<std::string_view> idFields(std::string_view name)
{
    std::vector<std::string_view> fields;
    // The test at <= size keeps a final empty field: "A;" gives "A" and "".
    for (std::size_t at = 0; at <= name.size();) {
        std::size_t cut = name.find(';', at);
        if (cut == std::string_view::npos)
            cut = name.size();
        fields.push_back(TrimBlanks(name.substr(at, cut - at)));
        at = cut + 1;
    }
    return fields;
}

struct LocusParts {
    std::string_view name;
    std::string_view molecule = "DNA";
    std::string_view topology = "linear";
    std::string_view division = kNoDivision;
};

LocusParts locusParts(const EntryView& entry)
{
    LocusParts parts;
    const std::string_view name = TrimBlanks(entry.Name);
    const std::size_t word = name.find_first_of(" \t;");
    parts.name = name.substr(0, word);
    // Only an EMBL-kind entry's name is read as an ID line. Other entries keep DNA, linear and
    // UNK.
    if (entry.Type != Kind::Embl)
        return parts;
    const std::vector<std::string_view> fields = idFields(name);
    for (std::size_t i = 1; i < fields.size(); ++i) {
        const std::string_view f = fields[i];
        if (f == "circular")
            parts.topology = "circular";
        else if (f.find("RNA") != std::string_view::npos)
            parts.molecule = f == "mRNA" || f == "tRNA" || f == "rRNA" ? f : std::string_view("RNA");
        else if (f.size() == 3 && f != "STD" && f != "DNA" && f[0] >= 'A' && f[0] <= 'Z' && f[1] >= 'A'
                 && f[1] <= 'Z' && f[2] >= 'A' && f[2] <= 'Z')
            parts.division = f;  // the last of the capital-letter words, after the data class
    }
    return parts;
}

std::string locusLine(const EntryView& entry, const Tags& tags)
{
    const LocusParts parts = locusParts(entry);
    LocusLineFields fields;
    fields.name = parts.name;
    // The length is the letter count, not any length stated in the name.
    fields.length = entry.Sequence.size();
    fields.molecule = parts.molecule;
    fields.topology = parts.topology;
    fields.division = parts.division;
    return LocusLine(fields, tags.Locus);
}

std::string definition(const EntryView& entry)
{
    std::string text;
    if (entry.Type == Kind::Embl) {
        for (std::string_view info : entry.Info) {
            if (!BeginsWith(info, "DE"))
                continue;
            const std::string_view part = TrimBlanks(info.substr(2));
            // DE lines are joined with single blanks, and blank ones add nothing.
            if (!text.empty() && !part.empty())
                text.push_back(' ');
            text.append(part);
        }
    } else {
        const std::string_view name = TrimBlanks(entry.Name);
        const std::size_t word = name.find_first_of(" \t");
        if (word != std::string_view::npos)
            text.append(TrimBlanks(name.substr(word)));
    }
    return text.empty() ? std::string(".") : text;
}
}  // namespace

void WriteAsGenBank(const EntryView& entry, LineSink& out, const Tags& tags)
{
    out.Line(locusLine(entry, tags));
    out.Line("DEFINITION  " + definition(entry));
    const LocusParts parts = locusParts(entry);
    // This is the same first word as the LOCUS name, cut at a blank or ";", so "X; SV 1; ..."
    // gives ACCESSION X.
    out.Line("ACCESSION   " + std::string(parts.name));
    bool features = false;
    for (std::string_view info : entry.Info) {
        if (!BeginsWith(info, "FT"))
            continue;
        // The FEATURES header goes out once, before the first FT line, and not at all when there
        // is none.
        if (!features)
            out.Line(kFeatureHeader);
        features = true;
        // The same columns with the line type blanked.
        std::string& line = out.Scratch();
        // Replacing "FT" with two blanks keeps the columns: "FT   gene" becomes five blanks and
        // then gene.
        line.assign("  ");
        line.append(info.substr(2));
        out.Line(line);
    }
    out.Line(tags.Origin);
    WriteGenBankLetters(entry.Sequence, out, tags);
}

}  // namespace seq
