// What the letter rule left out of the sequence lines of one file.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace seq {

// The characters of sequence lines that the letter rule dropped, digits and
// blanks (bytes up to 32) aside: letters such as U, R or Y, signs such as -,
// . or *. A letter counts under its upper-case form.
struct LeftOut {
    std::array<std::uint64_t, 256> counts{};  // by byte
    std::uint64_t total = 0;
    std::size_t entries = 0;                  // entries that lost at least one

    bool Any() const { return total != 0; }
};

// The message that tells the user what was left out of `file`, the name as
// the user gave it (the path chosen in the open dialog, the dropped file's
// path, the command line's argument):
//   "12 letters other than A, C, G, T and N were left out of 3 entries of
//    FILE (R 7, Y 5)"
// The counts are listed most frequent first, equal counts by byte value; a
// printable character is shown as itself, any other byte as 0xNN. One letter
// or one entry reads "1 letter ... was left out of 1 entry". Empty when
// nothing was left out.
std::string LeftOutMessage(const LeftOut& leftOut, std::string_view file);

}  // namespace seq
