// The check of one entry, as --check runs it on each entry of a file.
#pragma once

#include <string>
#include <vector>

#include "seq/SeqUnit.h"

namespace seq::features {

// What the check finds in an entry, one finding a line: a location that does
// not read, reaches past the letters or, on a linear entry, runs backwards;
// a CDS whose translation differs from its /translation; an ID length, SQ
// counts, LOCUS length or BASE COUNT that disagree with the letters. A
// finding about a feature begins with its key and its location as written.
std::vector<std::string> CheckEntry(const EntryView& entry);

}  // namespace seq::features
