#include "seq/analysis/Topology.h"

#include <string_view>

namespace seq::analysis {

bool IsCircular(const EntryView& entry)
{
    const std::string_view line = entry.Name;
    if (entry.Type == Kind::Embl)
        return line.find("; circular;") != std::string_view::npos;
    if (entry.Type != Kind::GenBank)
        return false;
    // A word of the LOCUS line.
    for (std::size_t at = line.find("circular"); at != std::string_view::npos; at = line.find("circular", at + 1)) {
        const bool before = at == 0 || line[at - 1] == ' ' || line[at - 1] == '\t';
        const std::size_t after = at + 8;
        if (before && (after == line.size() || line[after] == ' ' || line[after] == '\t'))
            return true;
    }
    return false;
}

}  // namespace seq::analysis
