// Helpers for the core tests: one line per entry, and a temporary folder.
// Core only: nothing here pulls in Qt.
#pragma once

#include <set>
#include <string>

#include "seq/SeqUnit.h"
#include "seq/EntryList.h"

namespace coretest {

// One line per entry, read in place (no entry gets a record of its own):
// name|kind|format|info lines joined by ";"|sequence, the kind and the
// format code by name ("embl", "fasta", "genbank"; "new", "embl", "fasta",
// "seq", "txt", "genbank"), a value past them as its number.
std::string Describe(const seq::EntryList& entries);
std::string KindName(seq::Kind kind);
std::string FormatName(seq::FileFormat format);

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
    // Removes everything in the folder, also what a test has closed to its owner.
    void Empty() const;

private:
    std::string path_;
};

// While it lives (or until Lift), files this process writes may grow to
// `bytes` at most; a write past it fails with EFBIG instead of raising
// SIGXFSZ. The limit binds root too.
class FileSizeLimit {
public:
    explicit FileSizeLimit(unsigned long bytes);
    ~FileSizeLimit() { Lift(); }
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

    bool Set() const { return set_; }
    void Lift();

private:
    bool set_ = false;
    unsigned long savedCurrent_ = 0;
    void (*savedHandler_)(int) = nullptr;
};

}  // namespace coretest
