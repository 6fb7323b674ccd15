// File name rules shared by the Add file and Save commands.
#pragma once

#include <string>
#include <string_view>

#include "seq/SeqUnit.h"

namespace seq {

// The file name is what follows the last "/" or "\" of a path; a "." in a
// folder name does not count.

// The extension of the path's file name (after its last "."), without the
// dot; empty when the name has no "." or ends with one.
std::string ExtensionOf(std::string_view path);

// The default extension of a save choice with its dot (".embl", ".seq",
// ".fasta", ".txt") when the path's file name has no "."; else empty.
std::string DefaultExtension(std::string_view path, SaveChoice choice);

// The format code for an extension: embl, fasta, seq, txt, and gb, gbk,
// genbank or gbff for GenBank, compared exactly. Any other extension, or
// none, also gives Text, so such entries are saved by their kind under the
// per-entry choice.
FileFormat FormatCodeForExtension(std::string_view extension);

// True when the path ends in ".gz" (compared exactly): such a file is saved
// compressed.
bool EndsWithGz(std::string_view path);

// The path without a final ".gz": a compressed file's name without it names
// the layout of what it holds.
std::string_view WithoutGz(std::string_view path);

// The format code of a file read: from the extension of its name without a
// final ".gz" ("x.fasta.gz" gives that of fasta).
FileFormat FormatCodeForPath(std::string_view path);

}  // namespace seq
