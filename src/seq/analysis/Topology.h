// Whether an entry is circular, from its first line.
#pragma once

#include "seq/SeqUnit.h"

namespace seq::analysis {

// True when the entry's LOCUS line says "circular" or its ID line has
// "; circular;"; every other entry is linear.
bool IsCircular(const EntryView& entry);

}  // namespace seq::analysis
