// Which letters an entry keeps, chosen from its header lines.
//
// Most entries keep the letter rule: A, C, G, T and N, upper-cased. A
// nucleotide record with a feature table keeps every IUPAC nucleotide
// letter, upper-cased too: there a dropped letter would move every feature
// after it. The reader, the edit window, the writers and the check
// all take the set from the same header lines, so they agree.
#pragma once

#include <cstdint>
#include <string_view>

#include "seq/SeqUnit.h"

namespace seq {

enum class LetterSet : std::uint8_t {
    Plain,  // A, C, G, T and N, upper-cased
    Iupac,  // A C G T U R Y K M S W B D H V N, upper-cased
};

// True when an entry's first line (the rest after its tag, as in Name)
// gives its length in bases: a LOCUS line with "bp" after the length, an
// ID line with "BP". Records of amino acids ("aa", "AA") give none.
bool GivesLengthInBases(Kind kind, std::string_view name);

// True when an annotation line of an entry of `kind` belongs to a feature
// table: "FEATURES" in a GenBank record, an "FT" line in an EMBL-style one.
bool OpensFeatureTable(Kind kind, std::string_view line);

// The set for an entry whose first line says `basesHeader` and whose
// annotation holds a feature table or not.
constexpr LetterSet LetterSetFor(bool basesHeader, bool featureTable)
{
    return basesHeader && featureTable ? LetterSet::Iupac : LetterSet::Plain;
}

// True for a nucleotide record with a feature table: its letters are kept
// in the IUPAC set.
bool KeepsIupacLetters(const EntryView& entry);

// The set the letters of `entry` are kept in.
inline LetterSet LettersOf(const EntryView& entry)
{
    return KeepsIupacLetters(entry) ? LetterSet::Iupac : LetterSet::Plain;
}

}  // namespace seq
