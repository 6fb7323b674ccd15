// Letters compared without regard to case, as the find commands compare
// identifiers: only A to Z fold (to a to z); every other byte is itself.
#pragma once

#include <string>
#include <string_view>

namespace seq {

// `c` with A to Z as a to z.
inline char LowerAscii(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

// `text` with A to Z as a to z.
std::string LowerAscii(std::string_view text);

// Whether `text` holds `part`, letters compared without regard to case
// (every text holds the empty part).
bool HoldsIgnoringCase(std::string_view text, std::string_view part);

}  // namespace seq
