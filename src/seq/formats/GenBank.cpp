// The GenBank layout: a record from its LOCUS line to "//".
//
// Reading: after the LOCUS line, the header lines go into Info up to and
// including the ORIGIN line, the lines after it are letters up to "//". A
// record without ORIGIN (a CONTIG record, a WGS or TSA master) ends at its
// "//" line with no letters.
#include "seq/formats/GenBank.h"

#include <algorithm>
#include <charconv>

#include "seq/GenBankRecord.h"
#include "seq/HeaderLines.h"
#include "seq/formats/ToGenBank.h"

namespace seq {

namespace {
std::string_view lettersEnd(const Tags& tags)
{
    return tags.End;
}

std::string_view firstTag(const Tags& tags)
{
    return tags.Locus;
}

LineIs genBankLine(EntryPart& part, std::string_view text, const Tags& tags)
{
    // A record without ORIGIN ends at "//" with no letters.
    if (BeginsWith(text, tags.End))
        return LineIs::End;
    if (part == EntryPart::Letters)
        return LineIs::Letters;
    if (BeginsWith(text, tags.Origin))
        part = EntryPart::Letters;
    return LineIs::Info;
}

constexpr std::size_t kLettersPerLine = 60;
constexpr std::size_t kGroup = 10;
constexpr std::size_t kPositionWidth = 9;

bool holdsContig(const InfoLines& info)
{
    return std::any_of(info.begin(), info.end(), [](std::string_view line) { return BeginsWith(line, "CONTIG"); });
}
}  // namespace

void WriteGenBank(const EntryView& entry, LineSink& out, const Tags& tags)
{
    if (entry.Type == Kind::GenBank)
        WriteGenBankRecord(entry, out, tags);
    else
        WriteAsGenBank(entry, out, tags);
}

void WriteGenBankRecord(const EntryView& entry, LineSink& out, const Tags& tags)
{
    // A CONTIG record's length is that of the sequence it joins, not of
    // letters of its own (it has none).
    const bool contigOnly = entry.Sequence.empty() && holdsContig(entry.Info);
    std::string line(tags.Locus);
    if (!entry.Name.empty()) {
        line.append(kLocusNameColumn - 1 - tags.Locus.size(), ' ');
        line += contigOnly ? std::string(entry.Name) : NameWithLength(entry, entry.Sequence.size());
    }
    out.Line(line);

    bool origin = false;
    for (std::string_view info : entry.Info) {
        out.Line(info);
        if (BeginsWith(info, tags.Origin)) {
            origin = true;
            break;
        }
    }
    if (!origin && !contigOnly)
        out.Line(tags.Origin);
    WriteGenBankLetters(entry.Sequence, out, tags);
}

void WriteGenBankLetters(std::string_view letters, LineSink& out, const Tags& tags)
{
    std::string& line = out.Scratch();
    for (std::size_t pos = 0; pos < letters.size(); pos += kLettersPerLine) {
        char digits[24];
        const auto res = std::to_chars(digits, digits + sizeof digits, pos + 1);
        const auto n = static_cast<std::size_t>(res.ptr - digits);
        line.assign(n < kPositionWidth ? kPositionWidth - n : 0, ' ');
        line.append(digits, n);
        const std::string_view part = letters.substr(pos, kLettersPerLine);
        out.LettersDone(pos + part.size());
        for (std::size_t g = 0; g < part.size(); g += kGroup) {
            line.push_back(' ');
            for (char c : part.substr(g, kGroup))
                line.push_back(static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c));
        }
        out.Line(line);
    }
    out.Line(tags.End);
}

const LayoutUnit kGenBankLayout = {
    Layout::GenBank, SaveChoice::GenBank, std::nullopt, Kind::GenBank,
    &firstTag,       EntryPart::Header,   false,        false,
    &genBankLine,    &lettersEnd,    &WriteGenBank,
};

}  // namespace seq
