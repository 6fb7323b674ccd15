// Feature locations: the INSDC location forms, read, written, and moved
// through edits of the letters.
//
// A location is held as its parts in biological order (the order in which a
// reader of the feature meets its letters), each on its own strand, and the
// operator that joins them. complement() of a group reverses the order of its
// parts and flips their strands, so `complement(join(71..81,91..100))` holds
// 91..100 then 71..81, both on the reverse strand. Nested groups flatten into
// the one list.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace seq::features {

using Position = std::uint64_t;  // counted from 1

struct Part {
    enum class Kind : std::uint8_t {
        Base,     // 467 (first == last)
        Range,    // 340..565
        Between,  // 123^124: the site between two letters
        Within,   // 102.110: one letter somewhere in the range
    };
    Kind kind = Kind::Range;
    Position first = 0;
    Position last = 0;
    // '<' or '>' before a position (a partial end), or 0.
    char firstMark = 0;
    char lastMark = 0;
    bool reverse = false;  // on the complementary strand
    std::string remote;    // the entry it lies in ("J00194.1"); empty: this one

    bool IsRemote() const { return !remote.empty(); }
    // The letters it spans (a site spans none).
    Position Length() const;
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
    // The letters of its parts in this entry, added up.
    Position Length() const;
};

// What reading a location text gave.
struct LocationRead {
    enum class Status : std::uint8_t {
        Ok,
        OlderForm,  // one-of(), (102.110) and the like: kept as written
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

// One change of an entry's letters, as the edit window records it: positions
// are counted in letters (A, C, G, T and N).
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
};

// What an edit did to a location.
struct MapEffect {
    bool cut = false;      // letters of it were removed (a part cropped or dropped)
    bool touched = false;  // its own letters changed (inserted inside or removed)
};

// Moves `location` through `edit`: insertion of k letters after p moves
// every position after p by k (a range with a <= p < b grows); removal of
// p + 1 .. p + r moves positions after them by -r, crops ranges to the
// letters that remain (their '<' and '>' stay with their ends), drops a part
// left without letters and a base or site whose letters are gone; reversal
// takes x to n + 1 - x, swaps the ends of ranges and sites with their marks
// turned round ('<' becomes '>'), flips strands and keeps the order of the
// parts. Parts in other entries never move, nor a part past the letters
// that an insertion would take past the largest position.
MapEffect MapLocation(Location& location, const Edit& edit);

}  // namespace seq::features
