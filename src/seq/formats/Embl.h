// The EMBL-style layout: an entry from its "ID" line to "//", its annotation
// lines up to the "SQ" line, then its letters 60 to a line, grouped by ten.
#pragma once

#include <string_view>

#include "seq/SeqUnit.h"
#include "seq/formats/EmblLetters.h"  // IWYU pragma: export
#include "seq/formats/Layouts.h"

namespace seq {

extern const LayoutUnit kEmblLayout;

// An EMBL-style entry's lines; a GenBank entry is translated into EMBL line
// types (formats/GenBankToEmbl.h).
void WriteEmbl(const EntryView& entry, LineSink& out, const Tags& tags = {});

}  // namespace seq
