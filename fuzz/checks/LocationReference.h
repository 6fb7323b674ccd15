// A slow, plain model of feature locations that the location checks hold the
// code against (LocationChecks.h). It shares no code with
// seq/features/Location.cpp: it reads the grammar with a stack of open
// groups instead of recursion, and moves a location through an edit by
// asking, letter by letter, where each letter of a part went.
//
// An entry's letters before an edit are named by their positions 1..N. The
// edit lays them out anew as a tape: runs of old letters, in their new order,
// and runs of new letters. A part covers a set of old letters, read in its
// order; after the edit it covers the images of those that are kept, and the
// new letters that land between two of its letters that follow each other.
// Its ends are the images of the first and the last letter kept.
//
// On a circular entry a range a..b with a > b covers a..N and then 1..b, and
// the letters N and 1 follow each other.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace fuzzcheck {

using Pos = std::uint64_t;

struct RefPart {
    enum class Kind : std::uint8_t { Base, Range, Site, Within };
    Kind kind = Kind::Range;
    Pos first = 0;
    Pos last = 0;
    char firstMark = 0;
    char lastMark = 0;
    bool reverse = false;
    std::string remote;

    bool Local() const { return remote.empty(); }
    // Read from first to last, the part passes the end of the letters.
    bool Backwards() const { return Local() && kind != Kind::Base && first > last; }
};

struct RefLocation {
    enum class Op : std::uint8_t { None, Join, Order };
    std::vector<RefPart> parts;  // in the order a reader of the feature meets them
    Op op = Op::None;

    Pos Highest() const;
    bool AnyBackwards() const;
};

// The grammar read slowly: nothing when the text is no location of it
// (blanks and line breaks anywhere are ignored first).
std::optional<RefLocation> SlowReadLocation(std::string_view text);

// The text the writer is to give: a part on the reverse strand in
// complement(); a group all on the reverse strand as complement(join(...))
// of its parts in the opposite order.
std::string SlowWriteLocation(const RefLocation& location);

// One part or location on one line, for the messages.
std::string DescribePart(const RefPart& part);
std::string DescribeLocation(const RefLocation& location);

// An edit of the letters, as the edit window records it.
struct RefEdit {
    enum class Kind : std::uint8_t { Insert, Remove, Reverse };
    Kind kind = Kind::Insert;
    Pos at = 0;       // letters before it
    Pos count = 0;    // letters inserted or removed
    Pos letters = 0;  // the entry's letters before it
};

struct RefEffect {
    bool cut = false;      // a letter of a part was removed
    bool touched = false;  // a part's letters changed: removed, or new ones inside it
};

// `location` moved through `edit` on an entry that is circular or not.
// On a linear entry a part with a letter past the entry's letters stays
// where it is under the reverse complement, and under an insertion that
// would move it past the largest position.
RefLocation SlowMoveLocation(const RefLocation& location, const RefEdit& edit, bool circular, RefEffect& effect);

}  // namespace fuzzcheck
