// The GenBank layout: a record from its LOCUS line to "//".
#pragma once

#include "seq/SeqUnit.h"
#include "seq/formats/Layouts.h"

namespace seq {

extern const LayoutUnit kGenBankLayout;

// A GenBank entry in its own layout (WriteGenBankRecord); any other entry
// made into a GenBank record (WriteAsGenBank, formats/ToGenBank.h).
void WriteGenBank(const EntryView& entry, LineSink& out, const Tags& tags = {});

// The lines, in order: "LOCUS" and the Name from column 13, its length field
// set to the letter count when the Name has the standard layout; the Info
// lines up to and including the first "ORIGIN" line (an "ORIGIN" line is
// added when there is none); the letters 60 to a line in lower case, in six
// groups of ten, each line led by the position of its first letter
// right-aligned in columns 1-9; then "//". A record with no letters whose
// Info holds a "CONTIG" line keeps its length and gets no "ORIGIN" line.
void WriteGenBankRecord(const EntryView& entry, LineSink& out, const Tags& tags = {});

// The letter lines of a GenBank record (after ORIGIN), then "//".
void WriteGenBankLetters(std::string_view letters, LineSink& out, const Tags& tags);

}  // namespace seq
