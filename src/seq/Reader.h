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
#include "seq/LetterSet.h"
#include "seq/Progress.h"
#include "seq/SeqUnit.h"

namespace io {
class InputFile;
}

namespace seq {

enum class ReadStatus {
    Complete,    // every entry read; the entries were appended
    Unfinished,  // the text ends inside an EMBL-style or GenBank entry, which is marked cut short
                 // (SeqUnit::CutShort); the entries read were appended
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
    // How the entries read are held: in one store for the whole text, made
    // for its size when known, or in stores of about a block's worth that
    // TakeFinished hands over and Reuse takes back to fill again.
    enum class Holding { Whole, Batches };

    explicit Reader(FileFormat formatCode, Tags tags = {}, Holding holding = Holding::Whole);

    // The number of bytes still to come, when known; lets the store for the
    // whole text reserve its room once.
    void SetRemainingHint(std::uint64_t bytes) { remaining_ = bytes; }

    // Returns false once the text has shown a zero byte; later blocks are ignored.
    bool Feed(const char* data, std::size_t size);

    // Ends the text. Unless it was invalid, appends the entries to `out`.
    ReadStatus Finish(EntryList& out);

    // Moves the entries that no later line can change any more to `out`
    // (every one but the entry being read), for a caller that writes them out
    // as the text goes by. Whether the text as a whole was good is still only
    // known from Finish. An entry being read that has grown large keeps the
    // ones before it until it ends.
    void TakeFinished(EntryList& out);

    // What the letter rule has left out of the sequence lines so far.
    const LeftOut& LeftOutSoFar() const { return leftOut_; }

    // After a Finish that found the text ending inside an entry: the first
    // line's rest of that entry, which is marked cut short (SeqUnit::CutShort).
    const std::string& CutShortName() const { return entryName_; }

    // Takes back the stores of `used` (entries already written and no longer
    // needed), to fill again for later entries; `used` is left empty. A
    // store still listed elsewhere, or grown large, is let go instead.
    void Reuse(EntryList& used);

private:
    enum class Mode { Id, Info, Sq };

    void line(std::string_view text);
    // Each layout's rule for the lines of an entry after its first line,
    // beside the layout's writer in formats/: EMBL-style (formats/Embl.cpp;
    // the seq layout is read by it), FASTA (formats/Fasta.cpp) and GenBank
    // (formats/GenBank.cpp).
    void emblLine(std::string_view text);
    void fastaLine(std::string_view text);
    void genBankLine(std::string_view text);
    // A piece of a line that the end of a block cuts; `ends` when the line
    // ends after it.
    void piece(std::string_view text, bool ends);
    void beginEntry(Kind kind, std::string_view text);
    void appendLetters(std::string_view text);
    void storeLetters();
    void addInfo(std::string_view text);
    std::shared_ptr<EntryStore> freshStore();

    FileFormat format_;
    Tags tags_;
    Holding holding_;
    Mode mode_ = Mode::Id;
    std::optional<Kind> kind_;  // the kind of the entry begun last; none before the first
    std::shared_ptr<EntryStore> store_;  // made by the first entry (and again after a hand-over)
    std::vector<std::shared_ptr<EntryStore>> spareStores_;  // emptied, to fill again (see Reuse)
    std::vector<std::shared_ptr<const EntryStore>> released_;  // Reuse's room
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
    // The letter set of the entry being read, from its header lines: its
    // first line gives its length in bases, and a line before its letters
    // belongs to a feature table (see LetterSet.h).
    bool basesHeader_ = false;
    bool featureTable_ = false;
    LetterSet letterSet() const { return LetterSetFor(basesHeader_, featureTable_); }
    std::string entryName_;  // the first line's rest, for the entry a cut leaves unfinished
};

// What a read came to.
struct ReadResult {
    ReadStatus status = ReadStatus::Failed;
    // Why, when Failed (empty when nothing more is known); when Unfinished,
    // CutShortReason of the entry cut short.
    std::string reason;
    LeftOut leftOut;     // what the letter rule left out (unless Failed)

    bool Complete() const { return status == ReadStatus::Complete; }
};

// How a file is read.
struct ReadOptions {
    Tags tags;
    // Hears of the file's bytes read of its size; returning false cancels
    // the read, which then appends nothing.
    Progress progress;
    // When given, takes each batch of finished entries as soon as they are
    // read, so a caller can write them out and let them go; the entries pass
    // through the list given to the read, which is left empty. The stores of
    // the entries still in the batch when `take` returns (a caller may swap
    // in a batch it has written) are filled again for later entries, so a
    // long stream of entries allocates nothing once the first batches have
    // gone round. Entries handed over before a failure are not taken back.
    std::function<void(EntryList&)> take;
};

// What is said of an entry that the end of its file cut short, with its
// name's first word: "cut short: the file ends inside the entry X1".
std::string CutShortReason(std::string_view name);

// Reads a whole text held in memory.
ReadResult ReadText(std::string_view text, FileFormat formatCode, EntryList& out, const Tags& tags = {});

// Reads the text of `file`, opened by the caller, to its end.
ReadResult ReadFile(io::InputFile& file, FileFormat formatCode, EntryList& out, const ReadOptions& options = {});

// Opens and reads the file at `path`.
ReadResult ReadFile(const std::string& path, FileFormat formatCode, EntryList& out,
                    const ReadOptions& options = {});

}  // namespace seq
