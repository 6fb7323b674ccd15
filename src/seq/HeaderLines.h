// The lines of an entry that state its letters: the EMBL-style ID line's
// length and topology and its SQ line's counts, GenBank's LOCUS line, its
// length and topology, and its BASE COUNT line. Made, read, set from the letters and
// checked against them here and nowhere else.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "seq/SeqUnit.h"

namespace seq {

// Whether the entry is circular: "circular" in its LOCUS line's topology, or
// "; circular;" in its ID line. Any other entry is linear.
bool IsCircular(const EntryView& entry);

// The figures of an SQ line: "SQ   Sequence 1859 BP; 609 A; 314 C; 355 G;
// 581 T; 0 other;".
struct SqFigures {
    std::uint64_t length = 0, a = 0, c = 0, g = 0, t = 0, other = 0;
    bool operator==(const SqFigures& o) const
    {
        return length == o.length && a == o.a && c == o.c && g == o.g && t == o.t && other == o.other;
    }
    bool operator!=(const SqFigures& o) const { return !(*this == o); }
};
std::string SqLine(const SqFigures& figures, std::string_view tag = "SQ");
// The figures of `letters` as the annotation's lines count them: a, c, g,
// t in either case, and every other letter (N) as "other".
SqFigures SqFiguresOf(std::string_view letters);

// The fields of the LOCUS line made for an entry that had none (an entry
// converted to GenBank).
struct LocusLineFields {
    std::string_view name;
    std::uint64_t length = 0;
    std::string_view molecule = "DNA";
    std::string_view topology = "linear";
    std::string_view division = "UNK";
    std::string_view date = "01-JAN-1980";
};
// That LOCUS line in the standard layout, `tag` first: the name in columns
// 13-28, the length right-aligned in 30-40, "bp" in 42-43, the molecule from
// 48, the topology from 56, the division from 65 and the date from 69.
std::string LocusLine(const LocusLineFields& fields, std::string_view tag = "LOCUS");

// The entry's identifier line with its length set to `letters`, when its ID
// line ends "; 6497 BP." or its LOCUS line has the standard layout; else as
// it is.
std::string NameWithLength(const EntryView& entry, std::size_t letters);

// The annotation line `line` of an entry of `kind` made anew for `letters`,
// when it is an SQ or BASE COUNT line in its standard layout; none else.
std::optional<std::string> CountLineFor(std::string_view line, Kind kind, std::string_view letters);

// What the entry's ID length, SQ counts, LOCUS length or BASE COUNT say
// against its letters, one finding a line.
std::vector<std::string> HeaderFindings(const EntryView& entry);

}  // namespace seq
