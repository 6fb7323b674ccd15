#include "seq/formats/ToGenBank.h"

#include <charconv>
#include <string>
#include <vector>

#include "seq/GenBankRecord.h"
#include "seq/formats/GenBank.h"

namespace seq {

namespace {
// The LOCUS line's columns (NCBI release notes): the name in 13-28, the
// length right-aligned in 30-40, "bp" in 42-43, the molecule from 48, the
// topology from 56, the division from 65 and the date from 69.
constexpr std::size_t kNameWidth = 16;
constexpr std::size_t kLengthWidth = 11;
constexpr std::size_t kMoleculeWidth = 6;
constexpr std::size_t kTopologyWidth = 8;
constexpr std::string_view kNoDivision = "UNK";
constexpr std::string_view kNoDate = "01-JAN-1980";
constexpr std::string_view kFeatureHeader = "FEATURES             Location/Qualifiers";

void padTo(std::string& s, std::size_t width, std::string_view text)
{
    s.append(text);
    if (text.size() < width)
        s.append(width - text.size(), ' ');
}

// The ID line's fields between semicolons, trimmed.
std::vector<std::string_view> idFields(std::string_view name)
{
    std::vector<std::string_view> fields;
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
    std::string line(tags.Locus);
    line.append(kLocusNameColumn - 1 - tags.Locus.size(), ' ');
    padTo(line, kNameWidth, parts.name);
    line.push_back(' ');
    char digits[24];
    const auto res = std::to_chars(digits, digits + sizeof digits, entry.Sequence.size());
    const std::string_view length(digits, static_cast<std::size_t>(res.ptr - digits));
    if (length.size() < kLengthWidth)
        line.append(kLengthWidth - length.size(), ' ');
    line.append(length);
    line.append(" bp    ");
    padTo(line, kMoleculeWidth, parts.molecule);
    line.append("  ");
    padTo(line, kTopologyWidth, parts.topology);
    line.push_back(' ');
    line.append(parts.division);
    line.push_back(' ');
    line.append(kNoDate);
    return line;
}

std::string definition(const EntryView& entry)
{
    std::string text;
    if (entry.Type == Kind::Embl) {
        for (std::string_view info : entry.Info) {
            if (!BeginsWith(info, "DE"))
                continue;
            const std::string_view part = TrimBlanks(info.substr(2));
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
    out.Line("ACCESSION   " + std::string(parts.name));
    bool features = false;
    for (std::string_view info : entry.Info) {
        if (!BeginsWith(info, "FT"))
            continue;
        if (!features)
            out.Line(kFeatureHeader);
        features = true;
        // The same columns with the line type blanked.
        std::string& line = out.Scratch();
        line.assign("  ");
        line.append(info.substr(2));
        out.Line(line);
    }
    out.Line(tags.Origin);
    WriteGenBankLetters(entry.Sequence, out, tags);
}

}  // namespace seq
