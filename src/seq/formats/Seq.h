// The seq layout: the "ID" line, the entry's "SQ" line, the letters 100 to
// a line and "//".
#pragma once

#include "seq/SeqUnit.h"
#include "seq/formats/Layouts.h"

namespace seq {

extern const LayoutUnit kSeqLayout;

void WriteSeq(const EntryView& entry, LineSink& out, const Tags& tags = {});

}  // namespace seq
