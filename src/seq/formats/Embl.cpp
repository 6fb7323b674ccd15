// The EMBL-style layout: an entry from its "ID" line to "//", its annotation
// lines up to the "SQ" line, then its letters 60 to a line, grouped by ten.
//
// Reading: after the ID line, every line goes into Info up to and including
// the first line beginning with "SQ"; the lines after it are letters up to
// "//", which alone ends the entry (an "ID" line there is a letter line).
// Files in the seq layout are read by the same rule.
#include "seq/formats/Embl.h"

#include "seq/formats/EmblLetters.h"
#include "seq/formats/GenBankToEmbl.h"

namespace seq {

namespace {
std::string_view lettersEnd(const Tags& tags)
{
    return tags.End;
}

std::string_view firstTag(const Tags& tags)
{
    return tags.Id;
}

LineIs emblLine(EntryPart& part, std::string_view text, const Tags& tags)
{
    if (part == EntryPart::Header) {
        if (BeginsWith(text, tags.Sq))
            part = EntryPart::Letters;
        return LineIs::Info;
    }
    return BeginsWith(text, tags.End) ? LineIs::End : LineIs::Letters;
}
}  // namespace

void WriteEmbl(const EntryView& entry, LineSink& out, const Tags& tags)
{
    if (entry.Type == Kind::GenBank) {
        WriteGenBankAsEmbl(entry, out, tags);
        return;
    }
    std::string& line = out.Scratch();
    IdentityLine(line, tags.Id, "  ", entry.Name);
    out.Line(line);
    if (entry.Info.empty() || !BeginsWith(entry.Info.front(), tags.Xx))
        out.Line(tags.Xx);
    for (std::string_view info : entry.Info)
        out.Line(info);
    // An entry cut short before its sequence header still gets one.
    if (entry.Info.empty() || !BeginsWith(entry.Info.back(), tags.Sq))
        out.Line(tags.Sq);
    WriteEmblLetters(entry.Sequence, out);
    out.Line(tags.End);
}

const LayoutUnit kEmblLayout = {
    Layout::Embl, SaveChoice::Embl, FileFormat::Embl, Kind::Embl,
    &firstTag,    EntryPart::Header, false,           false,
    &emblLine,    &lettersEnd,    &WriteEmbl,
};

}  // namespace seq
