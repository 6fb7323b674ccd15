#include "seq/Writers.h"

#include "seq/LetterSet.h"
#include "seq/features/AnnotationUpdate.h"

namespace seq {

Layout ChooseLayout(const EntryView& entry, SaveChoice choice)
{
    auto first = [](auto matches) {
        for (const LayoutUnit* unit : kLayouts)
            if (matches(*unit))
                return unit->layout;
        return Layout::None;
    };
    if (choice != SaveChoice::Source)
        return first([&](const LayoutUnit& unit) { return unit.choice == choice; });
    // A GenBank record read from a file is written back as one whatever the
    // file's name; a text file, or a GenBank file, which may hold FASTA and
    // EMBL-style entries too, says no more than that: the entry's kind
    // decides.
    const bool record = entry.Type == Kind::GenBank && entry.FileFormat != FileFormat::New;
    if (record || entry.FileFormat == FileFormat::Text || entry.FileFormat == FileFormat::GenBank)
        return first([&](const LayoutUnit& unit) { return unit.kind == entry.Type; });
    // A new entry, or a code past the known ones, matches no source.
    return first([&](const LayoutUnit& unit) { return unit.source == entry.FileFormat; });
}

bool BuildFileText(const EntryView& entry, SaveChoice choice, LineSink& out, const Tags& tags)
{
    const LayoutUnit* unit = UnitOf(ChooseLayout(entry, choice));
    if (!unit)
        return false;
    // An entry cut short by the end of its file is written with its lengths
    // and counts as its letters give them: a GenBank record, or one kept in
    // the IUPAC set. An EMBL-style entry under the letter rule is written as
    // it was read.
    if (entry.CutShort && (entry.Type == Kind::GenBank || KeepsIupacLetters(entry))) {
        const SeqUnit whole = features::WithLengthsFromLetters(entry);
        unit->write(whole, out, tags);
        return true;
    }
    unit->write(entry, out, tags);
    return true;
}

}  // namespace seq
