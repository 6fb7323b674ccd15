/*
 * Builds the user message from a LeftOut tally by collecting the bytes with a nonzero count,
 * ordering them most frequent first, and writing the total and entry count, each with singular or
 * plural wording, ahead of a parenthesized per-byte list.
 */
#include "seq/LeftOut.h"

#include <algorithm>
#include <vector>

namespace seq {

std::string LeftOutMessage(const LeftOut& leftOut, std::string_view file)
{
    if (!leftOut.Any())
        return {};
    std::vector<std::pair<std::uint64_t, unsigned>> byCount;
    for (unsigned c = 0; c < leftOut.counts.size(); ++c)
        if (leftOut.counts[c] != 0)
            byCount.emplace_back(leftOut.counts[c], c);
    // The stable sort keeps equal counts in ascending byte order, because byCount was filled by
    // rising byte index.
    std::stable_sort(byCount.begin(), byCount.end(),
                     [](const auto& a, const auto& b) { return a.first > b.first; });

    std::string text = std::to_string(leftOut.total);
    text += leftOut.total == 1 ? " letter other than A, C, G, T and N was left out of "
                               : " letters other than A, C, G, T and N were left out of ";
    text += std::to_string(leftOut.entries);
    text += leftOut.entries == 1 ? " entry of " : " entries of ";
    text.append(file);
    text += " (";
    for (std::size_t i = 0; i < byCount.size(); ++i) {
        if (i)
            text += ", ";
        const unsigned c = byCount[i].second;
        // Bytes 33 to 126 print as themselves; any other byte becomes two hex digits because c is
        // below 256, so 200 gives "0xC8".
        if (c > 32 && c < 127) {
            text.push_back(static_cast<char>(c));
        } else {
            static const char hex[] = "0123456789ABCDEF";
            text += "0x";
            text.push_back(hex[c >> 4]);
            text.push_back(hex[c & 15]);
        }
        text += " " + std::to_string(byCount[i].first);
    }
    text += ")";
    return text;
}

}  // namespace seq
