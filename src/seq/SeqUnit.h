// The sequence entry record and the tags that shape the file layouts.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace seq {

// The kind of an entry, stored in SeqUnit::Type: begun by an "ID" line
// (shown "embl"), by a ">" line (shown "fasta") or by a "LOCUS" line (shown
// "genbank").
enum class Kind : std::uint8_t { Embl = 1, Fasta = 2, GenBank = 3 };

// The format code of the file an entry came from, stored in
// SeqUnit::FileFormat: taken from the file's extension, New for an entry made
// with the New command. A code given from outside is stored as it stands, so
// a value past GenBank is possible; the writers take no layout from it.
enum class FileFormat : std::uint8_t { New = 0, Embl = 1, Fasta = 2, Seq = 3, Text = 4, GenBank = 5 };

// The output choices of the save dialog (its 1-based filter index). Note the
// order: choice 2 is seq and 3 FASTA, where format code 2 is FASTA and 3 seq.
enum class SaveChoice : std::int16_t { Embl = 1, Seq = 2, Fasta = 3, Source = 4 };

// The choice a number names (the save dialog's filter index, the window's
// choice argument); none outside 1 to 4.
std::optional<SaveChoice> ToSaveChoice(std::int16_t number);

// One sequence entry. Every field holds the file's bytes as they were read.
struct SeqUnit {
    std::string Name = "New sequence";
    seq::Kind Type = seq::Kind::Embl;
    seq::FileFormat FileFormat = seq::FileFormat::New;
    std::vector<std::string> Info;  // annotation lines, normally ending with the "SQ" line
                                    // (a GenBank entry's with its "ORIGIN" line)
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
    std::string_view Locus = "LOCUS";    // begins a GenBank entry
    std::string_view Origin = "ORIGIN";  // a GenBank entry's sequence header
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
