// The EMBL-style sequence lines, which the EMBL-style writer and the
// GenBank-to-EMBL translation share.
#pragma once

#include <string_view>

#include "seq/formats/LineSink.h"

namespace seq {

// 60 letters a line, grouped by ten, each line ending with the position of
// its last letter.
void WriteEmblLetters(std::string_view letters, LineSink& out);

}  // namespace seq
