// File name rules shared by the Add file and Save commands.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace seq {

// Mode -1: the extension of the path's file name (after its last "."),
// without the dot; empty when the name has no "." or ends with one.
// Modes 1 to 4: when the file name has no ".", the default extension of that
// save choice with its dot (".embl", ".seq", ".fasta", ".txt"); else empty.
// Any other mode: empty. The file name is what follows the last "/" or "\".
std::string FileExtension(std::string_view path, std::int16_t mode);

// The format code for an extension: embl 1, fasta 2, seq 3, txt 4, compared
// exactly. Any other extension, or none, also gives 4, so such entries are
// saved by their kind under the per-entry choice.
std::uint8_t FormatCodeForExtension(std::string_view extension);

}  // namespace seq
