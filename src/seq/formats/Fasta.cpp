// The FASTA layout: a ">" line with the name, then the letters 100 to a
// line, no end line.
//
// Reading: the lines after the ">" line are letters up to the next line
// beginning with ">" (which begins the next entry) or the end of the text;
// an "ID", "SQ" or "//" line there is a letter line too.
#include "seq/formats/Fasta.h"

namespace seq {

namespace {
std::string_view lettersEnd(const Tags& tags)
{
    return tags.Fasta;
}

std::string_view firstTag(const Tags& tags)
{
    return tags.Fasta;
}

LineIs fastaLine(EntryPart&, std::string_view text, const Tags& tags)
{
    return BeginsWith(text, tags.Fasta) ? LineIs::Next : LineIs::Letters;
}
}  // namespace

void WriteFasta(const EntryView& entry, LineSink& out, const Tags& tags)
{
    std::string& line = out.Scratch();
    IdentityLine(line, tags.Fasta, "", entry.Name);
    out.Line(line);
    WritePlainLetters(entry.Sequence, out);
}

const LayoutUnit kFastaLayout = {
    Layout::Fasta, SaveChoice::Fasta, FileFormat::Fasta, Kind::Fasta,
    &firstTag,     EntryPart::Letters, true,             true,
    &fastaLine,    &lettersEnd,    &WriteFasta,
};

}  // namespace seq
