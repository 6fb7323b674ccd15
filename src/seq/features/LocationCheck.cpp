#include "seq/features/LocationCheck.h"

#include "seq/HeaderLines.h"
#include "seq/features/Location.h"

namespace seq::features {

LocationCheck CheckLocation(std::string_view text, std::uint64_t letters, bool circular, std::string_view asWritten)
{
    LocationCheck check;
    for (char c : text)
        if (c != ' ' && c != '\t' && c != '\r' && c != '\n')
            check.location += c;
    if (check.location.empty()) {
        check.problem = "Type a location, such as 12..40 or complement(12..40)";
        return check;
    }
    const LocationRead read = ReadLocation(check.location);
    if (read.status == LocationRead::Status::OlderForm) {
        if (check.location != asWritten)
            check.problem = "\"" + check.location + "\" is in an older form: write it with .., ^, join() and complement()";
        return check;
    }
    if (!read.Ok()) {
        check.problem = "\"" + check.location + "\" is not a location: write it as 12..40, complement(12..40) or join(12..40,52..60)";
        return check;
    }
    const std::string n = std::to_string(letters);
    for (const Part& p : read.location.parts) {
        if (p.IsRemote())
            continue;
        if (p.first == 0 || p.last == 0) {
            check.problem = "Letters are counted from 1";
            return check;
        }
        if (p.first > letters || p.last > letters) {
            check.problem = "The location reaches past the last letter (" + n + ")";
            return check;
        }
        const bool backwards = p.kind == Part::Kind::Range && p.first > p.last;
        if (backwards && !circular) {
            check.problem = "The location runs backwards: the entry is linear, its letters do not go on from " + n + " to 1";
            return check;
        }
    }
    // Across the origin of a circular entry: its two pieces joined.
    if (circular && read.location.parts.size() == 1) {
        const Part& p = read.location.parts.front();
        // complement() keeps a part's ends as they are written.
        const Position a = p.first, b = p.last;
        const char aMark = p.firstMark, bMark = p.lastMark;
        if (p.kind == Part::Kind::Range && !p.IsRemote() && a > b) {
            std::string join = "join(";
            if (aMark)
                join += aMark;
            join += std::to_string(a) + ".." + n + ",1..";
            if (bMark)
                join += bMark;
            join += std::to_string(b) + ")";
            check.location = p.reverse ? "complement(" + join + ")" : join;
        }
    }
    return check;
}

bool IsCircular(std::string_view name, Kind kind)
{
    EntryView entry;
    entry.Name = name;
    entry.Type = kind;
    return seq::IsCircular(entry);
}

}  // namespace seq::features
