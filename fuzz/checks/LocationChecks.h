// What must hold for any location text, checked by the location fuzzer
// (fuzz/fuzz_location.cpp) and by the test that replays its seeds and what it
// found (tests/seq/test_fuzz_locations.cpp). The code under test is used only
// through seq/features/Location.h: ReadLocation, WriteLocation, MapLocation.
//
// The input: the location text, up to the first zero byte; the bytes after
// it choose the entry's length and the edits (a seed of text alone has them
// chosen from its text). The checks:
//  - the reader takes exactly the texts the slow reader takes (up to 64
//    groups deep), and reads them to the same parts, strands and operator;
//    a text it refuses is kept as written (no parts);
//  - the writer gives the slow writer's text byte for byte, and that text
//    reads back to the same location;
//  - through a run of edits (insertions, removals, replacements as a
//    removal and an insertion at one place, reverse complements), every
//    location after each edit is what the slow mover makes of the one before
//    (its parts, their ends, marks and strands, and whether letters of it
//    were cut or touched, its lowest and highest position), and what it
//    writes reads back to it;
//  - two reverse complements give back the location they began with.
// On a linear entry a location with a range that runs backwards is moved
// and written, but not held to the slow mover: such a range has no letters
// there.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace fuzzcheck {

// Circular entries: a range a..b with a > b covers a to the end, then 1 to b.
// The reference moves such ranges; turn this on to fuzz circular entries
// once MapLocation is told an entry's topology.
inline constexpr bool kFuzzCircular = true;

// Every check on one text, with the entry's length and the edits drawn from
// `choices` (the bytes after the text), and on one input as the fuzzer gives it.
std::string CheckLocationText(std::string_view text, std::string_view choices);
std::string CheckLocationInput(const std::uint8_t* data, std::size_t size);

}  // namespace fuzzcheck
