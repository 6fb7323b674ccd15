// What an entry keeps of the annotation typed for it.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace seq {

// The lines an entry keeps as its Info from the annotation `lines` the user
// typed: every line up to and including the first that begins with
// `headerTag` (compared byte for byte; the lines after it are dropped). When
// no line begins with it, all lines and then `headerTag` as a last line.
// The sequence header tag is "SQ" for EMBL-style entries.
std::vector<std::string> KeptInfo(std::vector<std::string> lines, std::string_view headerTag);

}  // namespace seq
