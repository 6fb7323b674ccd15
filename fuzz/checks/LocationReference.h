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
    enum class Kind : std::uint8_t { Base, Range, Site, Within, Gap };
    // An end written in an older form: one-of(a,b,...) ('o') or (a.b) ('w'),
    // with its positions as written; a plain end has none.
    struct Form {
        char kind = 0;
        std::vector<Pos> positions;
        bool operator==(const Form& o) const { return kind == o.kind && positions == o.positions; }
    };
    Kind kind = Kind::Range;
    Pos first = 0;  // an older form's lowest position at a first end, its highest at a last
    Pos last = 0;
    char firstMark = 0;
    char lastMark = 0;
    Form firstForm;  // a base in an older form has its form here
    Form lastForm;
    bool reverse = false;
    std::string remote;
    std::string gap;  // a gap's text

    // Of this entry, with letters' positions.
    bool Local() const { return remote.empty() && kind != Kind::Gap; }
    bool Plain() const { return firstForm.kind == 0 && lastForm.kind == 0; }
    // Read from first to last, the part passes the end of the letters.
    bool Backwards() const { return Local() && kind != Kind::Base && first > last; }
    // Every position it names.
    std::vector<Pos> Positions() const;
};

struct RefLocation {
    enum class Op : std::uint8_t { None, Join, Order };
    std::vector<RefPart> parts;  // in the order a reader of the feature meets them
    Op op = Op::None;

    Pos Highest() const;  // of the parts' first and last positions
    Pos Farthest() const;  // of every position, older forms' too
    // A part that runs backwards and is no range over the origin of a
    // circular entry: it has no letters the reference knows.
    bool AnyBackwards(bool circular) const;
};

// The grammar read slowly, with the older forms one-of() and (a.b) as ends
// and gap(), gap(n), gap(unkn) as parts: nothing when the text is no
// location of it (blanks and line breaks anywhere are ignored first).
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
    bool leftAsWritten = false;  // the location could not be moved and stays whole
};

// `location` moved through `edit` on an entry that is circular or not. An
// older form's positions move as letters; a gap never moves and has no
// strand. The location stays whole, left as
// written, when a removal takes a position of an older form (or touches a
// range over the origin with one), when a part reaches past the letters of
// a reverse complement. A part that an insertion would take past the
// largest position stays where it is.
RefLocation SlowMoveLocation(const RefLocation& location, const RefEdit& edit, bool circular, RefEffect& effect);

}  // namespace fuzzcheck
