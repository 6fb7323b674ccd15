// A GenBank entry written as an EMBL-style entry that an EMBL reader takes
// as one.
#pragma once

#include "seq/SeqUnit.h"
#include "seq/formats/LineSink.h"

namespace seq {

// The ID line is built from the LOCUS fields: "ID   name; SV version;
// topology; molecule; STD; division; length BP." (the version from VERSION,
// 1 when it gives none; linear, the molecule word as LOCUS has it without
// its ss-/ds-/ms- prefix and the division UNC when LOCUS lacks them; the
// length is the letter count, a CONTIG record's without letters the LOCUS
// line's). A Name that is no LOCUS line ("name length bp
// ...") is written as the ID line's text, as for any other entry.
//
// The header's keywords become EMBL line types, each group followed by an
// "XX" line, in EMBL order: AC (ACCESSION), DE (DEFINITION), KW (KEYWORDS),
// OS and OC (SOURCE, and the lineage under ORGANISM), the references as
// RN/RC/RP/RX/RG/RA/RT/RL, CC (COMMENT), the feature table as FH/FT lines
// (key in columns 6-20, location and qualifiers from column 22) and CO
// (CONTIG). Keywords without an EMBL counterpart (VERSION aside: DBLINK,
// SEGMENT, BASE COUNT, ...) are left out. Then the SQ line with the counts
// of A, C, G, T and the rest, the letters as the EMBL-style writer writes
// them, and "//".
void WriteGenBankAsEmbl(const EntryView& entry, LineSink& out, const Tags& tags = {});

}  // namespace seq
