/*
 * Cuts the typed annotation lines after the first line that begins with the header tag, or appends
 * the tag when no line does; the lines come in and go out by value.
 */
#include "seq/Annotation.h"

#include <algorithm>

#include "seq/SeqUnit.h"

namespace seq {

std::vector<std::string> KeptInfo(std::vector<std::string> lines, std::string_view headerTag)
{
    const auto header = std::find_if(lines.begin(), lines.end(),
                                     [headerTag](const std::string& line) { return BeginsWith(line, headerTag); });
    if (header == lines.end())
        lines.emplace_back(headerTag);
    else
        lines.erase(header + 1, lines.end());
    return lines;
}

}  // namespace seq
