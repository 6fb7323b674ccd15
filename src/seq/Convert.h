// Converting files without a window: every entry of the inputs, saved into
// one output in one layout.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "seq/SeqUnit.h"

namespace seq {

// The output name that stands for standard output.
inline constexpr std::string_view kStandardOutput = "-";

// Receives each message of a conversion, one call per message, without a
// line end.
using ConvertReport = std::function<void(const std::string& message)>;

// Hears how far the reading has come: what is read ("Reading NAME (2 of 3)"),
// the input's bytes read and its size (0 when not known). Called from the
// reading thread; the messages come only after its last call.
using ConvertProgress = std::function<void(const std::string& what, std::uint64_t done, std::uint64_t total)>;

// Turns an entry as read into the one to write (its reverse complement, say).
using ConvertTransform = std::function<SeqUnit(const EntryView& entry)>;

// Reads every input as Add file does (compressed or not; its format code from
// its extension, after a final ".gz") and saves all their entries, in input
// order, into `output` (kStandardOutput: standard output) in the layout of
// `choice`. The output is written exactly as named: no extension is added; a
// name ending in ".gz" is written compressed.
//
// For each input whose sequence lines lost characters to the letter rule,
// reports LeftOutMessage (LeftOut.h) once it is read; that alone fails
// nothing.
//
// Returns true when every input was read completely and the output written.
// Otherwise reports one message and returns false: "Cannot read file
// correctly: INPUT", followed by ": REASON" when the reader gave one ("cut
// short: the file ends inside the entry NAME" for an input that ends inside
// an entry), for the first input that could not be read completely, or
// "Cannot save data to the file: OUTPUT: REASON" when the output could not be
// written. A file output is then left as it was.
//
// With `transform`, each entry is written as it makes it.
//
// A file output is written to a temporary file beside it while one thread
// reads and another renders, so entries are let go as soon as they are
// written. Standard output, a device or a pipe takes the bytes at once: there
// every input is read before anything goes out.
bool Convert(SaveChoice choice, const std::string& output, const std::vector<std::string>& inputs,
             const ConvertReport& report, const ConvertProgress& progress = {},
             const ConvertTransform& transform = {});

}  // namespace seq
