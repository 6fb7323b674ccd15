// The entries read from one file, held as their bytes and little else, and
// the read-only view that writers and the list take of any entry.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "io/Region.h"
#include "seq/SeqUnit.h"

namespace seq {

// The entries of one file read, laid out one after the other in one run of
// memory: per entry a byte of its kind, its letter count, its name, its
// annotation lines (each led by its length) and its letters. About eight
// bytes per entry go beyond the entry's own bytes; a FASTA entry's SQ line
// is held once for the store. Entries are added at the end only; the list
// refers to them by offset.
class EntryStore {
public:
    EntryStore(seq::FileFormat format, std::string_view sqLine, std::size_t expectedBytes = 0);

    // Building, one entry at a time: Begin, its lines, its letters, End.
    // `sqOnly` gives the entry the store's SQ line as its only annotation.
    void Begin(Kind kind, std::string_view name, bool sqOnly);
    void AddInfo(std::string_view line);
    // Room for `n` letters after those added so far; Added counts those
    // written there.
    char* LetterRoom(std::size_t n);
    void Added(std::size_t n) { region_.Grow(n); letters_ += n; }
    void End();
    // Takes back the letters of the entry begun last (one that a text cut
    // short has left without its end line keeps none).
    void DropLetters();
    // Marks the entry begun last as cut short by the end of its text.
    void MarkCutShort();
    bool Open() const { return open_; }
    // The bytes of the entry being built, so far.
    std::size_t OpenBytes() const { return open_ ? region_.Size() - begun_ : 0; }
    // Moves the entry being built, as far as it goes, to `other` (empty),
    // where it goes on being built; this store ends before it.
    void MoveOpenEntry(EntryStore& other);
    // Forgets every entry; the room stays, to be filled again.
    void Clear();

    // Offsets of the entries in the order added.
    std::size_t Count() const { return count_; }
    std::size_t First() const { return 0; }
    std::size_t Next(std::size_t offset) const;
    EntryView View(std::size_t offset) const;
    std::size_t Bytes() const { return region_.Size(); }
    std::size_t Capacity() const { return region_.Capacity(); }
    // Gives back room reserved beyond the entries.
    void Trim() { region_.Trim(); }

private:
    void closeInfo();
    struct Header;
    Header header(std::size_t offset) const;

    io::Region region_;
    seq::FileFormat format_;
    std::string sqLine_;
    std::size_t count_ = 0;
    std::size_t begun_ = 0;    // offset of the entry being built
    std::size_t letters_ = 0;  // its letters so far
    bool open_ = false;        // an entry is being built
    bool inInfo_ = false;      // its annotation is still open
};

}  // namespace seq
