// The lines of a GenBank record: the LOCUS line's fields and the header's
// keyword lines, as the NCBI release notes lay them out.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace seq {

// A GenBank entry's Name is its LOCUS line after "LOCUS" and the blanks that
// follow; written back, it starts at column 13. In the standard layout the
// locus name fills columns 13-28, the length stands right-aligned in columns
// 30-40 and " bp" in columns 41-43.
constexpr std::size_t kLocusNameColumn = 13;

// True when `name`, placed at column 13, has the length field and " bp" in
// their columns.
bool HasStandardLocusLayout(std::string_view name);

// `name` with the length field set to `letters`, when it has the standard
// layout and the number fits the field; else `name` unchanged.
std::string LocusWithLength(std::string_view name, std::size_t letters);

// The fields of a LOCUS line, taken word by word, so that a locus name that
// runs into the length field is still read. `valid` when the line holds a
// name and a length followed by "bp".
struct LocusFields {
    bool valid = false;
    std::string_view name;
    std::string_view length;
    std::string_view molecule;  // e.g. DNA, mRNA, ss-RNA; empty when missing
    std::string_view topology;  // linear or circular; empty when missing
    std::string_view division;  // three capital letters; empty when missing
};
LocusFields ParseLocus(std::string_view name);

// One header line: a keyword in column 1 (DEFINITION, REFERENCE, ...), a
// sub-keyword indented by fewer than twelve blanks (ORGANISM, AUTHORS, ...),
// or a continuation whose text starts at column 13 or later. The text has no
// leading or trailing blanks.
struct HeaderLine {
    enum Kind { Keyword, SubKeyword, Continuation } kind = Continuation;
    std::string_view key;
    std::string_view text;
    std::size_t indent = 0;  // leading blanks
};
HeaderLine SplitHeaderLine(std::string_view line);

std::string_view TrimBlanks(std::string_view s);

}  // namespace seq
