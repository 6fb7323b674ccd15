// An entry turned into its reverse complement, its annotation moved to match.
#pragma once

#include <string>
#include <vector>

#include "seq/SeqUnit.h"

namespace seq::features {

// The entry as "Invers sequence" and "Update annotation" make it. The
// features whose locations could not be moved (see
// MapEffect::leftAsWritten) stay as written; `leftAsWritten`, when given,
// hears of each as "KEY LOCATION".
SeqUnit ReverseComplementEntry(const EntryView& entry, std::vector<std::string>* leftAsWritten = nullptr);

}  // namespace seq::features
