// The writers: one entry rendered as the lines of an output layout.
#pragma once

#include "seq/SeqUnit.h"
#include "seq/formats/Embl.h"  // IWYU pragma: export
#include "seq/formats/Fasta.h"  // IWYU pragma: export
#include "seq/formats/GenBank.h"  // IWYU pragma: export
#include "seq/formats/Layouts.h"  // IWYU pragma: export
#include "seq/formats/LineSink.h"  // IWYU pragma: export
#include "seq/formats/Seq.h"  // IWYU pragma: export

namespace seq {

// Which writer an output choice takes for an entry: Embl, Seq, Fasta and
// GenBank name the layout; Source takes GenBank for an entry begun by LOCUS read
// from a file (whatever its file is named: release files are named .seq), else the
// entry's source format, and for a text file or a GenBank file its kind; a
// new entry (or an unknown kind or code) under Source gets none.
Layout ChooseLayout(const EntryView& entry, SaveChoice choice);

// Renders an entry for an output choice; returns false when no writer applies.
bool BuildFileText(const EntryView& entry, SaveChoice choice, LineSink& out, const Tags& tags = {});

}  // namespace seq
