// The seq layout: the "ID" line, the entry's "SQ" line, the letters 100 to
// a line and "//". A seq file is read by the EMBL-style rule
// (formats/Embl.cpp), which takes its SQ line as the whole annotation.
#include "seq/formats/Seq.h"

namespace seq {

void WriteSeq(const EntryView& entry, LineSink& out, const Tags& tags)
{
    std::string& line = out.Scratch();
    IdentityLine(line, tags.Id, "  ", entry.Name);
    out.Line(line);
    if (!entry.Info.empty() && BeginsWith(entry.Info.back(), tags.Sq))
        out.Line(entry.Info.back());
    else
        out.Line(tags.Sq);
    WritePlainLetters(entry.Sequence, out);
    out.Line(tags.End);
}

// Read as EMBL-style: no first line or line rule of its own.
const LayoutUnit kSeqLayout = {
    Layout::Seq, SaveChoice::Seq, FileFormat::Seq, std::nullopt, nullptr, EntryPart::Header, false, false, nullptr,
    nullptr, &WriteSeq,
};

}  // namespace seq
