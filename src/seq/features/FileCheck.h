// The check of a whole file, as --check runs it.
#pragma once

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "seq/Reader.h"

namespace seq::features {

// An entry that CheckEntry has something to say about.
struct EntryFindings {
    std::string name;  // the entry's identifier line, as read
    std::vector<std::string> findings;
};

struct FileCheckResult {
    ReadResult read;
    std::size_t entries = 0;   // entries checked
    std::size_t findings = 0;  // findings among them
};

// Reads the file at `path` and checks each of its entries as CheckEntry
// does, through ReadBatches: each batch is read and checked on a spare core
// while the file is read on, so the check takes about as long as the read.
// `found` hears, on the caller's thread and in file order, of every entry
// with findings.
FileCheckResult CheckFile(const std::string& path, FileFormat format,
                          const std::function<void(const EntryFindings&)>& found);

}  // namespace seq::features
