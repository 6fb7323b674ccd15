// The one table of layouts. Each layout is one unit in formats/: the tag of
// its first line, its rule for the lines after it and its writer, together
// in a LayoutUnit that the unit defines and this table lists. The reader
// and the writers go through the table only; a new layout is a new unit and
// a row below.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "seq/SeqUnit.h"
#include "seq/formats/LineSink.h"

namespace seq {

enum class Layout { None, Embl, Seq, Fasta, GenBank };

// Where the lines of an entry being read stand: in its header (the
// annotation lines) or in its letters. The reader keeps it for the entry and
// hands it to the entry's line rule, which may move it on.
enum class EntryPart : std::uint8_t { Header, Letters };

// What a line rule makes of a line after an entry's first line.
enum class LineIs : std::uint8_t {
    Info,     // an annotation line, kept as it is
    Letters,  // a sequence line, through the letter rule
    End,      // the entry's end line: the entry ends with it
    Next,     // the first line of the next entry: this one ends before it
};

struct LayoutUnit {
    Layout layout;
    // The save dialog's choice that names the layout; the source file whose
    // entries the per-source choice writes back in it; the entry kind it is
    // taken for when the source file says no more (a text file, a GenBank
    // file, which may hold every kind).
    std::optional<SaveChoice> choice;
    std::optional<FileFormat> source;
    std::optional<Kind> kind;

    // Reading, for a layout that begins entries of its own (the seq layout
    // is read by the EMBL-style rule, so it has none): the first line's tag,
    // where its entries start after it, whether they take the store's one
    // SQ line as their annotation, and whether one may end with the text
    // (else the text is cut short inside it).
    std::string_view (*firstTag)(const Tags& tags);
    EntryPart startsIn;
    bool sqOnly;
    bool endsWithText;
    // The rule for each line after the first; decides by the line's head
    // (its first few bytes) alone, so a line cut by a block boundary is
    // known before it is whole.
    LineIs (*line)(EntryPart& part, std::string_view text, const Tags& tags);
    // The tag of the one line that ends the letters: every other line there
    // is a letter line, so a reader that only looks for where entries begin
    // may skip to it.
    std::string_view (*lettersEnd)(const Tags& tags);

    void (*write)(const EntryView& entry, LineSink& out, const Tags& tags);
};

// In the order of Layout, from Embl.
extern const std::array<const LayoutUnit*, 4> kLayouts;

// The unit of `layout`; none for Layout::None.
const LayoutUnit* UnitOf(Layout layout);

// The unit whose first-line tag begins `line`; none when no entry begins
// there.
const LayoutUnit* UnitBegunBy(std::string_view line, const Tags& tags);

// The first line of the EMBL-style, seq and FASTA layouts: the tag, the gap
// and the name.
void IdentityLine(std::string& line, std::string_view tag, std::string_view gap, std::string_view name);

// The letter lines of the seq and FASTA layouts: 100 letters a line,
// ungrouped, no numbers.
void WritePlainLetters(std::string_view letters, LineSink& out);

}  // namespace seq
