// The sequence file reader: EMBL-style, GenBank and FASTA entries in any mix.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "seq/EntryList.h"
#include "seq/EntryStore.h"
#include "seq/LeftOut.h"
#include "seq/LetterSet.h"
#include "seq/Progress.h"
#include "seq/SeqUnit.h"

namespace io {
class InputFile;
}

namespace seq {

struct LayoutUnit;
enum class EntryPart : std::uint8_t;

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
    // TakeFinished hands over and Reuse takes back to fill again. Scan holds
    // nothing: it only follows the lines to tell where entries begin
    // (LastStart), for a caller that cuts the text between entries.
    enum class Holding { Whole, Batches, Scan };

    explicit Reader(FileFormat formatCode, Tags tags = {}, Holding holding = Holding::Whole);

    // The number of bytes still to come, when known; lets the store for the
    // whole text reserve its room once.
    void SetRemainingHint(std::uint64_t bytes) { remaining_ = bytes; }

    // Returns false once the text has shown a zero byte; later blocks are
    // ignored. (Scan does not look for zero bytes: the readers of the cuts
    // it makes do.)
    bool Feed(const char* data, std::size_t size);

    // Ends the text. Unless it was invalid, appends the entries to `out`.
    ReadStatus Finish(EntryList& out);

    // Moves the entries that no later line can change any more to `out`
    // (every one but the entry being read), for a caller that writes them out
    // as the text goes by. Whether the text as a whole was good is still only
    // known from Finish. An entry being read that has grown large keeps the
    // ones before it until it ends.
    void TakeFinished(EntryList& out);

    // Scan: the offset in the text of the first line of the entry begun
    // last (0 before the first). The text before it is whole entries and
    // the lines between them, and a reader started there reads on as this
    // one does.
    std::uint64_t LastStart() const { return lastStart_; }

    // What the letter rule has left out of the sequence lines so far.
    const LeftOut& LeftOutSoFar() const { return leftOut_; }

    // After a Finish that found the text ending inside an entry: the first
    // line's rest of that entry, which is marked cut short (SeqUnit::CutShort).
    const std::string& CutShortName() const { return entryName_; }

    // Begins again, for a new text, as a reader made afresh would; the room
    // it keeps (stores to fill again, its lists) stays.
    void Restart();

    // Takes back the stores of `used` (entries already written and no longer
    // needed), to fill again for later entries; `used` is left empty. A
    // store still listed elsewhere, or grown large, is let go instead.
    void Reuse(EntryList& used);

private:
    void line(std::string_view text);
    // From `p`, a line start among letter lines, to the next line that may
    // end them; none when the block holds no such line (the state then says
    // how the block's last line goes on).
    const char* skipLetters(const char* p, const char* end);
    // A piece of a line that the end of a block cuts; `ends` when the line
    // ends after it.
    void piece(std::string_view text, bool ends);
    void beginEntry(const LayoutUnit& unit, std::string_view text);
    void appendLetters(std::string_view text);
    void storeLetters();
    void addInfo(std::string_view text);
    std::shared_ptr<EntryStore> freshStore();

    FileFormat format_;
    Tags tags_;
    Holding holding_;
    // The layout of the entry begun last (none before the first), where its
    // lines stand, and whether it has ended (the reader is between entries).
    const LayoutUnit* unit_ = nullptr;
    EntryPart part_{};
    bool between_ = true;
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
    std::uint64_t fed_ = 0;        // the text's bytes before the block being walked
    std::uint64_t lineAt_ = 0;     // where the line being walked begins in the text
    std::uint64_t lastStart_ = 0;  // Scan: see LastStart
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
};

// What is said of an entry that the end of its file cut short, with its
// name's first word: "cut short: the file ends inside the entry X1".
std::string CutShortReason(std::string_view name);

// Reads a whole text held in memory.
ReadResult ReadText(std::string_view text, FileFormat formatCode, EntryList& out, const Tags& tags = {});

// Reads the text of `file`, opened by the caller, to its end. (ReadBatches
// reads a file in batches that can be let go as they are written.)
ReadResult ReadFile(io::InputFile& file, FileFormat formatCode, EntryList& out, const ReadOptions& options = {});

// Opens and reads the file at `path`.
ReadResult ReadFile(const std::string& path, FileFormat formatCode, EntryList& out,
                    const ReadOptions& options = {});

}  // namespace seq
