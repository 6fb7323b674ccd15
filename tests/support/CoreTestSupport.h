// Helpers for the core tests: one line per entry, and a temporary folder.
// Core only: nothing here pulls in Qt.
#pragma once

#include <set>
#include <string>

#include "seq/SeqUnit.h"

namespace coretest {

// One line per entry: name|type|format|info lines joined by ";"|sequence.
std::string Describe(const seq::EntryList& entries);

// The bytes of a file (empty when it cannot be read), and a way to write them.
std::string ReadBytes(const std::string& path);
void WriteBytes(const std::string& path, const std::string& bytes);

// A fresh folder under the system's temporary directory, removed with all it
// holds when the object goes.
class TempFolder {
public:
    TempFolder();
    ~TempFolder();
    TempFolder(const TempFolder&) = delete;
    TempFolder& operator=(const TempFolder&) = delete;

    const std::string& path() const { return path_; }
    std::string Path(const std::string& name) const { return path_ + "/" + name; }
    // Writes `bytes` to `name` in the folder and returns its path.
    std::string Write(const std::string& name, const std::string& bytes) const;
    // The names in the folder or in one of its subfolders.
    std::set<std::string> Names(const std::string& sub = "") const;

private:
    std::string path_;
};

}  // namespace coretest
