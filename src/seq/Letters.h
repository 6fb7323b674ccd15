// The letter rule every stored sequence passes through.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "seq/LeftOut.h"

namespace seq {

// Upper-cases `text` and keeps only A, C, G, T and N, in order. With mode 1
// each kept base is complemented in place (A<->T, C<->G, N stays); nothing is
// reversed.
std::string CleanSequence(std::string_view text, std::int16_t mode);

// Appends CleanSequence(text, mode) to `out` without a temporary. With
// `leftOut`, also counts what was dropped other than digits and blanks.
void AppendClean(std::string& out, std::string_view text, std::int16_t mode, LeftOut* leftOut = nullptr);

// Writes CleanSequence(text, 0) to `out`, which has room for text.size()
// bytes, and returns how many letters it wrote.
std::size_t CleanInto(char* out, std::string_view text, LeftOut* leftOut = nullptr);

// The number of letters CleanSequence(text, 0) would keep.
std::size_t CountLetters(std::string_view text);

// True for a, c, g, t, n in either case.
bool IsSequenceLetter(unsigned char c);

// The reverse complement of already clean letters (A C G T N only).
std::string ReverseComplement(std::string_view letters);

}  // namespace seq
