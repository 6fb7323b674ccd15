/*
 * Folds ASCII letters to lower case and searches for a part by plain scanning, folding both sides
 * one byte at a time.
 */
#include "seq/AsciiCase.h"

#include <cstddef>

namespace seq {

std::string LowerAscii(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = LowerAscii(c);
    return lower;
}

bool HoldsIgnoringCase(std::string_view text, std::string_view part)
{
    const std::size_t m = part.size();
    if (m == 0)
        return true;
    if (text.size() < m)
        return false;
    const char first = LowerAscii(part[0]);
    // Starts stop where the part would run past the end of the text; a mismatch moves on by one
    // byte.
    for (std::size_t at = 0; at + m <= text.size(); ++at) {
        if (LowerAscii(text[at]) != first)
            continue;
        std::size_t k = 1;
        while (k < m && LowerAscii(text[at + k]) == LowerAscii(part[k]))
            ++k;
        if (k == m)
            return true;
    }
    return false;
}

}  // namespace seq
