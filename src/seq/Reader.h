// The sequence file reader: EMBL-style, GenBank and FASTA entries in any mix.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "seq/EntryStore.h"
#include "seq/LeftOut.h"
#include "seq/Progress.h"
#include "seq/SeqUnit.h"

namespace seq {

enum class ReadStatus {
    Complete,    // every entry read; the entries were appended
    Unfinished,  // the text ends inside an EMBL-style or GenBank entry; the entries read were appended
    Failed,      // the file could not be read (or is no text file); nothing was appended
    Cancelled,   // the progress hook stopped the read; nothing was appended
};

// Walks the lines of a text fed in blocks of any size. A line ends at CR, LF
// or CR LF, also when the break straddles two blocks; a zero byte makes the
// text invalid. Entries are built aside and handed over by Finish, so a read
// that fails half-way appends nothing. Each byte of a line is looked at where
// it lies in the block; only a line cut by a block boundary is copied aside.
class Reader {
public:
    // Where the entries read are kept: in one store for the whole text (a
    // few bytes per entry beyond its own), or as records of their own, for a
    // caller that takes them batch by batch and hands them back (see Reuse).
    enum class Holding { Store, Records };

    explicit Reader(FileFormat formatCode, Tags tags = {}, Holding holding = Holding::Store);

    // The number of bytes still to come, when known; lets a large entry
    // reserve its letters once instead of growing by doubling.
    void SetRemainingHint(std::uint64_t bytes) { remaining_ = bytes; }

    // Returns false once the text has shown a zero byte; later blocks are ignored.
    bool Feed(const char* data, std::size_t size);

    // Ends the text. Unless it was invalid, appends the entries to `out`.
    ReadStatus Finish(EntryList& out);

    // Moves the entries that no later line can change any more to `out`
    // (every one but the entry being read), for a caller that writes them out
    // as the text goes by (with Holding::Records; a store hands over its
    // entries only in Finish). Whether the text as a whole was good is still only
    // known from Finish.
    void TakeFinished(EntryList& out);

    // What the letter rule has left out of the sequence lines so far.
    const LeftOut& LeftOutSoFar() const { return leftOut_; }

    // Takes the records of `used` (entries already written and no longer
    // needed) to fill again for later entries, keeping the room their
    // strings have; `used` is left empty. Records with a very large
    // sequence, and any beyond a few batches' worth, are let go instead,
    // as are entries of a store.
    void Reuse(EntryList& used);

private:
    enum class Mode { Id, Info, Sq };

    void line(std::string_view text);
    // The lines of a GenBank entry after its LOCUS line (ReaderGenBank.cpp).
    void genBankLine(std::string_view text);
    // A piece of a line that the end of a block cuts; `ends` when the line
    // ends after it.
    void piece(std::string_view text, bool ends);
    void beginEntry(Kind kind, std::string_view text);
    void appendLetters(std::string_view text);
    void storeLetters();
    // Ends the annotation of the entry begun last: lines a reused record
    // held beyond the ones read are dropped.
    void closeInfo();
    void addInfo(std::string_view text);
    // Puts `text` into a field of a reused record.
    static void fill(std::string& field, std::string_view text, std::size_t biggest);
    std::unique_ptr<SeqUnit> freshEntry();

    bool storing() const { return holding_ == Holding::Store; }

    FileFormat format_;
    Tags tags_;
    Holding holding_;
    std::shared_ptr<EntryStore> store_;  // with Holding::Store, made by the first entry
    Mode mode_ = Mode::Id;
    std::optional<Kind> kind_;  // the kind of the entry begun last; none before the first
    std::string letters_;
    EntryList entries_;
    std::vector<std::unique_ptr<SeqUnit>> spares_;  // records to fill again (see Reuse)
    std::vector<std::string> spareLines_;  // annotation lines of reused records, to fill again
    std::size_t infoLines_ = 0;  // annotation lines of the entry begun last
    bool recycling_ = false;       // records are handed back (see Reuse)
    std::size_t biggest_ = 0;      // letters of the largest small entry so far
    std::size_t biggestName_ = 0;  // the longest name so far
    std::string carry_;      // a line cut by the end of the previous block
    // What a cut line is, once its head has shown it: a sequence line goes
    // straight into the letters and a line outside entries is dropped, so
    // neither is held aside however long it is.
    enum class Cut { Open, Letters, Skip };
    Cut cut_ = Cut::Open;
    std::size_t headSize_ = 0;  // bytes that decide what a line is
    bool pendingCr_ = false; // the previous block ended with CR
    bool invalid_ = false;
    std::uint64_t remaining_ = 0;
    LeftOut leftOut_;
    bool entryLeftOut_ = false;  // the entry being read has lost a letter
};

// Reads a whole text held in memory.
ReadStatus ReadText(std::string_view text, FileFormat formatCode, EntryList& out, Tags tags = {},
                    LeftOut* leftOut = nullptr);

// Reads the file at `path`. On Failed, `reason` (when given) says why.
// `leftOut` (when given) receives what the letter rule left out; `progress`
// (when given) hears of the file's bytes read of its size.
ReadStatus ReadFile(const std::string& path, FileFormat formatCode, EntryList& out,
                    Tags tags = {}, std::string* reason = nullptr, LeftOut* leftOut = nullptr,
                    const Progress& progress = {});

// Records whose sequence has at least this much room are never filled again:
// a caller that hands written records back lets these go itself.
inline constexpr std::size_t kReusableLetters = std::size_t(1) << 20;

// Reads the file at `path`, handing each batch of finished entries to
// `take` as soon as they are read, so a caller can write them out and let
// them go. Records still in the batch when `take` returns (a caller may swap
// in records it has written) are filled again for later entries, so a long
// stream of entries allocates no new records. The status is that of ReadFile;
// entries handed over before a failure are not taken back.
ReadStatus ReadFileStreaming(const std::string& path, FileFormat formatCode,
                             const std::function<void(EntryList&)>& take, Tags tags = {},
                             std::string* reason = nullptr, LeftOut* leftOut = nullptr,
                             const Progress& progress = {});

}  // namespace seq
