// Any entry written as a GenBank record: an EMBL-style, seq or FASTA entry
// (a GenBank entry keeps its own lines, formats/GenBank.h).
#pragma once

#include "seq/SeqUnit.h"
#include "seq/formats/LineSink.h"

namespace seq {

// The lines, in order: a LOCUS line in the standard columns from the
// entry's name (its first word, up to a ";"), its letter count, molecule and
// topology (from the EMBL-style ID line's fields: "circular", a word holding
// RNA or DNA; else DNA, linear); DEFINITION from the DE lines (a FASTA
// entry's: the rest of its name line; "." when there is none); FEATURES from
// the FT lines, whose columns GenBank shares (key from column 6, location
// and qualifiers from column 22); ORIGIN, the letters as GenBank writes
// them, and "//".
void WriteAsGenBank(const EntryView& entry, LineSink& out, const Tags& tags = {});

}  // namespace seq
