// Feature locations: the INSDC location forms, read, written, and moved
// through edits of the letters.
//
// A location is held as its parts in biological order (the order in which a
// reader of the feature meets its letters), each on its own strand, and the
// operator that joins them. complement() of a group reverses the order of its
// parts and flips their strands, so `complement(join(71..81,91..100))` holds
// 91..100 then 71..81, both on the reverse strand. Nested groups flatten into
// the one list.
//
// A range whose first position is above its last (`238..50`) runs over the
// origin of a circular entry: its letters are those from the first position
// to the end, then from 1 to the last. On a linear entry it runs backwards,
// which the check names.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace seq::features {

using Position = std::uint64_t;  // counted from 1

// An end of a part written in an older form, which names several positions
// for it: `one-of(1888,1901)` or `(102.110)`. A plain end names none.
struct EndForm {
    enum class Kind : std::uint8_t { Exact, OneOf, Within };
    Kind kind = Kind::Exact;
    std::vector<Position> positions;  // as written, in their order

    bool Plain() const { return kind == Kind::Exact; }
    bool operator==(const EndForm& o) const { return kind == o.kind && positions == o.positions; }
    bool operator!=(const EndForm& o) const { return !(*this == o); }
};

struct Part {
    enum class Kind : std::uint8_t {
        Base,     // 467 (first == last)
        Range,    // 340..565
        Between,  // 123^124: the site between two letters
        Within,   // 102.110: one letter somewhere in the range
        Gap,      // gap(50), gap(), gap(unk100): no letters of this entry
    };
    Kind kind = Kind::Range;
    // For an end in an older form, the lowest (first) or highest (last) of
    // its positions; for a base in one, its lowest and highest.
    Position first = 0;
    Position last = 0;
    // '<' or '>' before a position (a partial end), or 0.
    char firstMark = 0;
    char lastMark = 0;
    EndForm firstForm;   // a base's older form is its first end's
    EndForm lastForm;
    bool reverse = false;  // on the complementary strand
    std::string remote;    // the entry it lies in ("J00194.1"); empty: this one
    std::string gap;       // a gap's text as written

    bool IsRemote() const { return !remote.empty(); }
    // A part of this entry that has letters' positions (no gap, no remote).
    bool IsLocal() const { return remote.empty() && kind != Kind::Gap; }
    // A range that runs over the origin (or backwards, on a linear entry).
    bool Wraps() const { return kind == Kind::Range && first > last && IsLocal(); }
    // The letters it spans in an entry of `letters` letters (a site spans
    // none); a range over the origin spans first..letters and 1..last.
    Position Length(Position letters = 0) const;
    bool operator==(const Part& o) const;
    bool operator!=(const Part& o) const { return !(*this == o); }
};

enum class Operator : std::uint8_t { None, Join, Order };

struct Location {
    std::vector<Part> parts;  // biological order
    Operator op = Operator::None;

    bool operator==(const Location& o) const { return op == o.op && parts == o.parts; }
    bool operator!=(const Location& o) const { return !(*this == o); }
    bool Empty() const { return parts.empty(); }
    // The lowest and highest position of the parts in this entry; 0 when it
    // has none.
    Position Lowest() const;
    Position Highest() const;
    // The letters of its parts in this entry, added up (see Part::Length).
    Position Length(Position letters = 0) const;
    // A part runs over the origin.
    bool Wraps() const;
};

// What reading a location text gave.
struct LocationRead {
    enum class Status : std::uint8_t {
        Ok,
        OlderForm,  // replace(), group(), bond() and the like: kept as written
        Broken,     // no location at all: kept as written
    };
    Status status = Status::Broken;
    Location location;  // set when Ok
    bool Ok() const { return status == Status::Ok; }
};

// Reads a location; blanks and line breaks inside it are ignored, so the
// text of a location wrapped over lines reads as written.
LocationRead ReadLocation(std::string_view text);

// The text of a location, without blanks. A location whose parts are all on
// the reverse strand is written `complement(join(...))` with its parts in
// ascending order; parts on mixed strands `join(complement(a),b,...)` in
// biological order. An empty location gives an empty text.
std::string WriteLocation(const Location& location);

// One change of an entry's letters, as the edit window's letter index logs
// it: positions are counted in letters (A, C, G, T and N).
struct Edit {
    enum class Kind : std::uint8_t {
        Insert,   // `count` letters inserted after the first `at` letters
        Remove,   // letters at + 1 .. at + count removed
        Reverse,  // the whole entry replaced by its reverse complement
    };
    Kind kind = Kind::Insert;
    Position at = 0;       // letters before the edit
    Position count = 0;    // letters inserted or removed
    Position letters = 0;  // the entry's letters just before the edit

    static Edit Insertion(Position at, Position count, Position letters) { return {Kind::Insert, at, count, letters}; }
    static Edit Removal(Position at, Position count, Position letters) { return {Kind::Remove, at, count, letters}; }
    static Edit Reversal(Position letters) { return {Kind::Reverse, 0, 0, letters}; }
    // The letters after the edit.
    Position LettersAfter() const;
    bool operator==(const Edit& o) const
    {
        return kind == o.kind && at == o.at && count == o.count && letters == o.letters;
    }
};

// What an edit did to a location.
struct MapEffect {
    bool cut = false;      // letters of it were removed (a part cropped or dropped)
    bool touched = false;  // its own letters changed (inserted inside or removed)
    // It could not be moved and stays as it was: an end in an older form
    // whose positions the removal took or split, or a part past the letters
    // reversed.
    bool leftAsWritten = false;
};

// Moves `location` through `edit` (see LocationEdits.cpp for each kind):
// insertion of k letters after p moves every position after p by k (a range
// with a <= p < b grows); removal of p + 1 .. p + r moves positions after
// them by -r, crops ranges to the letters that remain (their '<' and '>'
// stay with their ends), drops a part left without letters and a base or
// site whose letters are gone; reversal takes x to n + 1 - x, swaps the ends
// of ranges and sites with their marks turned round ('<' becomes '>'), flips
// strands and keeps the order of the parts. Every position of an older form
// moves so. Parts in other entries and gaps never move.
MapEffect MapLocation(Location& location, const Edit& edit);

// A location moved through edits, and what they did to it, added up.
struct Moved {
    Location location;
    MapEffect effect;
};
// `location` moved through `edits` from `from` on, in order; when one of
// them cannot move it, it is as it was, effect.leftAsWritten set.
Moved MoveThrough(const Location& location, const std::vector<Edit>& edits, std::size_t from = 0);

}  // namespace seq::features
