// The main window's clipboard texts: entries copied out as FASTA text, and a
// pasted text read as a file is read.
#pragma once

#include <QString>
#include <cstddef>
#include <string_view>
#include <vector>

#include "seq/EntryList.h"
#include "seq/Reader.h"

// The entries `which` (positions in `entries`) as FASTA text, in the FASTA
// writer's layout, each line ended with `lineEnd`. Built once, as bytes, then
// shown as a QString in one conversion.
QString FastaText(const seq::EntryList& entries, const std::vector<std::size_t>& which, const seq::Tags& tags,
                  std::string_view lineEnd);

// The platform's line end for text on the clipboard.
std::string_view ClipboardLineEnd();

// What a pasted text gave.
struct PastedEntries {
    seq::ReadResult read;   // how the text was read, and what the letter rule left out
    seq::EntryList entries;  // each marked 1
};

// Reads `text` as a file is read, its entries' format code the one of a text
// file. A text with no header line gives one entry named "Pasted sequence"
// with the letters the letter rule keeps, or none when it keeps none.
PastedEntries ReadPasted(std::string_view text, const seq::Tags& tags);
