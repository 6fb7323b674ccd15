// The FASTA layout: a ">" line with the name, then the letters 100 to a
// line, no end line.
#pragma once

#include "seq/SeqUnit.h"
#include "seq/formats/Layouts.h"

namespace seq {

extern const LayoutUnit kFastaLayout;

void WriteFasta(const EntryView& entry, LineSink& out, const Tags& tags = {});

}  // namespace seq
