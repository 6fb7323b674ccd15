// The sequence entry record and the tags that shape the file layouts.
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace seq {

// Entry kinds, stored in SeqUnit::Type.
enum : std::uint8_t { KindEmbl = 1, KindFasta = 2 };

// Format codes of the file an entry came from, stored in SeqUnit::FileFormat.
enum : std::uint8_t { FormatNew = 0, FormatEmbl = 1, FormatFasta = 2, FormatSeq = 3, FormatText = 4 };

// Output choices of the save dialog (its 1-based filter index).
enum : std::int16_t { ChoiceEmbl = 1, ChoiceSeq = 2, ChoiceFasta = 3, ChoiceSource = 4 };

// One sequence entry. Every field holds the file's bytes as they were read.
struct SeqUnit {
    std::string Name = "New sequence";
    std::uint8_t Type = KindEmbl;
    std::uint8_t FileFormat = FormatNew;
    std::vector<std::string> Info;  // annotation lines, normally ending with the "SQ" line
    std::string Sequence;           // upper-case A, C, G, T and N only
};

using EntryList = std::vector<std::unique_ptr<SeqUnit>>;

// The line tags of the layouts. The main window owns the strings; the core
// reads them through these views.
struct Tags {
    std::string_view Id = "ID";
    std::string_view Fasta = ">";
    std::string_view Sq = "SQ";
    std::string_view End = "//";
    std::string_view Xx = "XX";
};

// A new record with the defaults of a freshly made entry.
std::unique_ptr<SeqUnit> NewEntry();

// True when `line` begins with `tag`, compared byte for byte; a line shorter
// than the tag never begins with it.
inline bool BeginsWith(std::string_view line, std::string_view tag)
{
    return line.size() >= tag.size() && line.compare(0, tag.size(), tag) == 0;
}

}  // namespace seq
