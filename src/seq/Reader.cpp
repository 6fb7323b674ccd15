#include "seq/Reader.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "io/Gzip.h"
#include "io/HugePages.h"
#include "seq/Letters.h"

namespace seq {

namespace {
// Letters of one entry beyond this size reserve room for the rest of the file
// at once, so a single huge entry never holds two copies while it grows.
constexpr std::size_t kBigEntry = std::size_t(1) << 20;
// Room left over after a big entry beyond this (and an eighth of its size)
// is given back by a copy of the letters.
constexpr std::size_t kBigSlack = std::size_t(8) << 20;
constexpr std::size_t kBlock = std::size_t(1) << 20;
// A reused record keeps the room of its strings; room beyond this and four
// times what the new entry needs is given back by a fresh copy.
constexpr std::size_t kKeepRoom = std::size_t(64) << 10;
// Records kept to fill again: a few batches' worth at most.
constexpr std::size_t kMaxSpares = std::size_t(1) << 16;
constexpr std::size_t kMaxReusedInfo = std::size_t(1) << 12;
const char* const kZeroByte = "holds a zero byte, so it is no text file";

// Records of a big file streamed by batches come from the heap; for a file
// beyond this size the heap grows in steps of about the file's size, each
// advised for huge pages (see io::GrowingHeap). A store's bytes are a
// region of their own (see io::Region).
constexpr std::uint64_t kBigFile = std::uint64_t(32) << 20;
constexpr std::uint64_t kMaxHeapStep = std::uint64_t(1) << 30;

std::string_view trimLeft(std::string_view s)
{
    std::size_t i = 0;
    while (i < s.size() && static_cast<unsigned char>(s[i]) <= 32)
        ++i;
    return s.substr(i);
}
}  // namespace

Reader::Reader(FileFormat formatCode, Tags tags, Holding holding)
    : format_(formatCode), tags_(tags), holding_(holding)
{
    headSize_ = std::max({tags_.Id.size(), tags_.Fasta.size(), tags_.Sq.size(), tags_.End.size(),
                          tags_.Locus.size(), tags_.Origin.size(), std::size_t(1)});
}

bool Reader::Feed(const char* data, std::size_t size)
{
    if (invalid_)
        return false;
    if (size == 0)
        return true;
    if (std::memchr(data, 0, size) != nullptr) {
        invalid_ = true;
        return false;
    }
    // While this block is walked, the hint still counts all of it.
    struct HintUpdate {
        std::uint64_t& remaining;
        std::size_t size;
        ~HintUpdate() { remaining = remaining > size ? remaining - size : 0; }
    } hintUpdate{remaining_, size};

    const char* p = data;
    const char* const end = data + size;
    if (pendingCr_) {
        pendingCr_ = false;
        if (*p == '\n')
            ++p;
    }
    // The next LF and the next CR at or after p; each is searched for again
    // only once p has passed it, so the block is scanned once per character.
    const char* nextLf = nullptr;
    const char* nextCr = nullptr;
    while (p < end) {
        if (nextLf == nullptr || nextLf < p) {
            auto* f = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
            nextLf = f ? f : end;
        }
        if (nextCr == nullptr || nextCr < p) {
            auto* f = static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>(end - p)));
            nextCr = f ? f : end;
        }
        const char* eol = std::min(nextLf, nextCr);
        if (eol == end) {
            piece(std::string_view(p, static_cast<std::size_t>(end - p)), false);
            return true;
        }
        if (carry_.empty() && cut_ == Cut::Open)
            line(std::string_view(p, static_cast<std::size_t>(eol - p)));
        else
            piece(std::string_view(p, static_cast<std::size_t>(eol - p)), true);
        p = eol + 1;
        if (*eol == '\r') {
            if (p == end)
                pendingCr_ = true;
            else if (*p == '\n')
                ++p;
        }
    }
    return true;
}

ReadStatus Reader::Finish(EntryList& out)
{
    if (invalid_)
        return ReadStatus::Failed;
    if (!carry_.empty() || cut_ != Cut::Open)
        piece({}, true);
    // A FASTA entry runs to the end of the text.
    if (mode_ == Mode::Sq && kind_ == Kind::Fasta)
        storeLetters();
    closeInfo();
    const bool unfinished = (kind_ == Kind::Embl || kind_ == Kind::GenBank) && mode_ != Mode::Id;
    if (store_) {
        // An entry that needs an end line and has none keeps no letters.
        if (unfinished && mode_ == Mode::Sq)
            store_->DropLetters();
        store_->End();
        store_->Trim();
        out.Adopt(std::move(store_));
        store_.reset();
    }
    out.Append(std::move(entries_));
    return unfinished ? ReadStatus::Unfinished : ReadStatus::Complete;
}

void Reader::TakeFinished(EntryList& out)
{
    if (invalid_ || entries_.empty())
        return;
    std::size_t done = entries_.size() - 1;
    if (mode_ == Mode::Id && carry_.empty() && cut_ == Cut::Open)
        done = entries_.size();  // between entries: the last one is finished too
    if (done == 0)
        return;
    EntryList rest;
    for (std::size_t i = 0; i < entries_.size(); ++i) {
        if (i < done)
            out.push_back(std::move(entries_[i]));
        else
            rest.push_back(std::move(entries_[i]));
    }
    entries_ = std::move(rest);
}

void Reader::line(std::string_view text)
{
    switch (mode_) {
    case Mode::Id:
        if (BeginsWith(text, tags_.Id))
            beginEntry(Kind::Embl, text);
        else if (BeginsWith(text, tags_.Fasta))
            beginEntry(Kind::Fasta, text);
        else if (BeginsWith(text, tags_.Locus))
            beginEntry(Kind::GenBank, text);
        return;
    case Mode::Info:
        if (kind_ == Kind::GenBank) {
            genBankLine(text);
            return;
        }
        addInfo(text);
        if (BeginsWith(text, tags_.Sq))
            mode_ = Mode::Sq;
        return;
    case Mode::Sq:
        if (kind_ == Kind::GenBank) {
            genBankLine(text);
        } else if (kind_ == Kind::Embl) {
            if (BeginsWith(text, tags_.End)) {
                storeLetters();
                mode_ = Mode::Id;
            } else {
                appendLetters(text);
            }
        } else {
            if (BeginsWith(text, tags_.Fasta)) {
                storeLetters();
                mode_ = Mode::Id;
                line(text);  // the same line begins the next entry
            } else {
                appendLetters(text);
            }
        }
        return;
    }
}

void Reader::piece(std::string_view text, bool ends)
{
    if (cut_ == Cut::Open) {
        carry_.append(text);
        if (carry_.size() >= headSize_ || ends) {
            // The head is known: decide what the line is.
            if (mode_ == Mode::Sq
                && !BeginsWith(carry_, kind_ == Kind::Fasta ? tags_.Fasta : tags_.End)) {
                cut_ = Cut::Letters;
                appendLetters(carry_);
                carry_.clear();
            } else if (mode_ == Mode::Id && !BeginsWith(carry_, tags_.Id) && !BeginsWith(carry_, tags_.Fasta)
                       && !BeginsWith(carry_, tags_.Locus)) {
                cut_ = Cut::Skip;
                carry_.clear();
            }
        }
        if (ends) {
            if (cut_ == Cut::Open) {
                line(carry_);  // nothing in line() touches carry_
                carry_.clear();
            }
            cut_ = Cut::Open;
        }
        return;
    }
    if (cut_ == Cut::Letters)
        appendLetters(text);
    if (ends)
        cut_ = Cut::Open;
}

void Reader::fill(std::string& field, std::string_view text, std::size_t biggest)
{
    const std::size_t room = field.capacity();
    if (room < text.size()) {
        // Entries differ in size: growing to the largest seen so far (up to
        // twice this one) lets the records soon fit whatever comes instead
        // of growing again and again.
        field = std::string();
        field.reserve(std::max(text.size() + text.size() / 2, std::min(biggest, text.size() * 2)));
    } else if (room > kKeepRoom && room / 4 > text.size()) {
        field = std::string();  // give far too much room back
    }
    field.assign(text.data(), text.size());
}

std::unique_ptr<SeqUnit> Reader::freshEntry()
{
    if (spares_.empty())
        return NewEntry();
    std::unique_ptr<SeqUnit> entry = std::move(spares_.back());
    spares_.pop_back();
    entry->Sequence.clear();
    return entry;
}

void Reader::Reuse(EntryList& used)
{
    recycling_ = true;
    if (spares_.capacity() == 0)
        spares_.reserve(std::min(kMaxSpares, std::max(used.size() * 4, std::size_t(64))));
    for (std::size_t i = 0; i < used.size(); ++i) {
        // An entry of a store is let go: its bytes are not a record's.
        if (!used.HasRecord(i))
            continue;
        const SeqUnit& entry = *used[i];
        if (spares_.size() >= kMaxSpares || entry.Sequence.capacity() >= kReusableLetters
            || entry.Name.capacity() >= kReusableLetters || entry.Info.capacity() > kMaxReusedInfo)
            continue;
        spares_.push_back(used[i].release());
    }
    used.clear();
}

void Reader::addInfo(std::string_view text)
{
    if (storing()) {
        store_->AddInfo(text);
        return;
    }
    std::vector<std::string>& info = entries_.back()->Info;
    if (infoLines_ < info.size()) {
        fill(info[infoLines_], text, 0);
    } else if (!spareLines_.empty()) {
        info.push_back(std::move(spareLines_.back()));
        spareLines_.pop_back();
        fill(info.back(), text, 0);
    } else {
        info.emplace_back(text);
    }
    ++infoLines_;
}

void Reader::closeInfo()
{
    if (storing() || entries_.empty())
        return;
    std::vector<std::string>& info = entries_.back()->Info;
    // Lines a reused record held beyond this entry's keep their room for
    // the next entry with more lines.
    while (info.size() > infoLines_) {
        if (spareLines_.size() < kMaxReusedInfo && info.back().capacity() < kKeepRoom)
            spareLines_.push_back(std::move(info.back()));
        info.pop_back();
    }
}

void Reader::beginEntry(Kind kind, std::string_view text)
{
    const std::size_t tagSize = kind == Kind::Embl    ? tags_.Id.size()
                                : kind == Kind::Fasta ? tags_.Fasta.size()
                                                      : tags_.Locus.size();
    if (storing()) {
        if (!store_)
            store_ = std::make_shared<EntryStore>(format_, tags_.Sq, static_cast<std::size_t>(remaining_));
        // A FASTA entry's only annotation is the SQ line, held once by the store.
        store_->Begin(kind, trimLeft(text.substr(tagSize)), kind == Kind::Fasta);
        kind_ = kind;
        mode_ = kind == Kind::Fasta ? Mode::Sq : Mode::Info;
        entryLeftOut_ = false;
        return;
    }
    entries_.push_back(freshEntry());
    SeqUnit& entry = *entries_.back();
    entry.Type = kind;
    entry.FileFormat = format_;
    const std::string_view name = trimLeft(text.substr(tagSize));
    // Records that are filled again keep their room and grow with some to
    // spare (see fill()); otherwise a name gets exactly its size.
    biggestName_ = std::max(biggestName_, name.size());
    if (recycling_)
        fill(entry.Name, name, biggestName_);
    else
        entry.Name = std::string(name);
    infoLines_ = 0;
    if (kind == Kind::Fasta)
        addInfo(tags_.Sq);
    kind_ = kind;
    mode_ = kind == Kind::Fasta ? Mode::Sq : Mode::Info;
    letters_.clear();
    entryLeftOut_ = false;
}

void Reader::appendLetters(std::string_view text)
{
    if (storing()) {
        // Straight into the store: the letters are written once.
        const std::uint64_t before = leftOut_.total;
        store_->Added(CleanInto(store_->LetterRoom(text.size()), text, &leftOut_));
        if (leftOut_.total != before && !entryLeftOut_) {
            entryLeftOut_ = true;
            ++leftOut_.entries;
        }
        return;
    }
    const std::size_t need = letters_.size() + text.size();
    if (need > letters_.capacity() && letters_.capacity() >= kBigEntry && remaining_ > 0) {
        // A big entry: make room for everything that can still come.
        letters_.reserve(std::max(need, letters_.size() + text.size() + static_cast<std::size_t>(remaining_)));
        io::AdviseHugePages(letters_.data() + letters_.size(), letters_.capacity() - letters_.size());
    }
    // Only bytes the letter rule drops are counted, on the path that drops
    // them: a run of bases costs nothing more.
    const std::uint64_t before = leftOut_.total;
    AppendClean(letters_, text, 0, &leftOut_);
    if (leftOut_.total != before && !entryLeftOut_) {
        entryLeftOut_ = true;
        ++leftOut_.entries;
    }
}

void Reader::storeLetters()
{
    if (storing()) {
        store_->End();
        return;
    }
    if (letters_.size() < kBigEntry) {
        // A small entry gets a copy of exactly its size (or, when records
        // are filled again, the room of its record) and the buffer is kept
        // for the next one: moving the buffer out would leave each entry
        // with the slack of its growth by doubling (up to twice its letters)
        // and cost a fresh run of reallocations per entry.
        std::string& sequence = entries_.back()->Sequence;
        biggest_ = std::max(biggest_, letters_.size());
        if (recycling_)
            fill(sequence, letters_, biggest_);
        else
            sequence = std::string(letters_);
        letters_.clear();
        closeInfo();
        return;
    }
    if (letters_.capacity() - letters_.size() > letters_.size() / 8 + kBigSlack)
        letters_.shrink_to_fit();
    entries_.back()->Sequence = std::move(letters_);
    letters_ = std::string();
    closeInfo();
}

ReadStatus ReadText(std::string_view text, FileFormat formatCode, EntryList& out, Tags tags, LeftOut* leftOut)
{
    Reader reader(formatCode, tags);
    reader.Feed(text.data(), text.size());
    const ReadStatus status = reader.Finish(out);
    if (leftOut && status != ReadStatus::Failed)
        *leftOut = reader.LeftOutSoFar();
    return status;
}

namespace {
ReadStatus readFile(const std::string& path, FileFormat formatCode, EntryList& out, Tags tags,
                    std::string* reason, const std::function<void(EntryList&)>* take, LeftOut* leftOut,
                    const Progress& progress)
{
    auto fail = [&](int err) {
        if (reason)
            *reason = std::strerror(err);
        return ReadStatus::Failed;
    };
    // Opening a named pipe waits for a writer; without O_NONBLOCK a pipe that
    // nobody writes to would hang the window. Reads block again once open.
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
    if (fd < 0)
        return fail(errno);
    struct FdCloser {
        int fd;
        ~FdCloser() { ::close(fd); }
    } closer{fd};
    const int flags = ::fcntl(fd, F_GETFL);
    if (flags < 0 || ::fcntl(fd, F_SETFL, flags & ~O_NONBLOCK) != 0)
        return fail(errno);

    struct stat st {};
    if (::fstat(fd, &st) != 0)
        return fail(errno);
    if (S_ISDIR(st.st_mode))
        return fail(EISDIR);
#ifdef POSIX_FADV_SEQUENTIAL
    ::posix_fadvise(fd, 0, 0, POSIX_FADV_SEQUENTIAL);
#endif
    try {
        Reader reader(formatCode, tags, take ? Reader::Holding::Records : Reader::Holding::Store);
        const bool regular = S_ISREG(st.st_mode);
        const std::uint64_t fileSize = regular ? static_cast<std::uint64_t>(st.st_size) : 0;
        // Made once the first block of text shows how large the text will be:
        // for a big text the heap grows in steps of about its size.
        std::optional<io::GrowingHeap> heap;
        bool zeroByte = false;
        const io::InputDecoder* source = nullptr;
        // What is still to come after a block of text: for a plain file the
        // rest of it; for a compressed one a guess from how well the file
        // has compressed so far, with an eighth of the text read on top, so
        // that a guess too small still lets a big entry grow in large steps.
        auto textStillToCome = [&]() -> std::uint64_t {
            if (!regular)
                return 0;
            if (!source->Compressed())
                return fileSize > source->BytesOut() ? fileSize - source->BytesOut() : 0;
            const std::uint64_t in = source->BytesIn();
            const std::uint64_t text = source->BytesOut();
            std::uint64_t guess = text / 8;
            if (in > 0 && in < fileSize)
                guess += static_cast<std::uint64_t>(static_cast<double>(fileSize - in) * static_cast<double>(text) /
                                                    static_cast<double>(in));
            return guess;
        };
        io::InputDecoder decoder([&](const char* data, std::size_t size) {
            const std::uint64_t rest = textStillToCome();
            if (!heap) {
                const std::uint64_t textSize = source->BytesOut() + rest;
                heap.emplace(take && regular && textSize >= kBigFile
                                 ? static_cast<std::size_t>(std::min(textSize, kMaxHeapStep))
                                 : 0);
            }
            reader.SetRemainingHint(regular ? size + rest : 0);
            if (!reader.Feed(data, size)) {
                zeroByte = true;
                return false;
            }
            heap->Grown();
            if (take) {
                reader.TakeFinished(out);
                if (!out.empty()) {
                    (*take)(out);
                    reader.Reuse(out);
                }
            }
            return true;
        });
        source = &decoder;
        auto badText = [&]() {
            if (reason)
                *reason = zeroByte ? kZeroByte : decoder.Reason();
            return ReadStatus::Failed;
        };
        std::vector<char> block(kBlock);
        const std::uint64_t total = fileSize;
        std::uint64_t done = 0;
        // A stopped read goes the way of a failed one: the entries built
        // aside are dropped with the reader.
        if (progress && !progress(0, total))
            return ReadStatus::Cancelled;
        for (;;) {
            const ssize_t n = ::read(fd, block.data(), block.size());
            if (n < 0) {
                if (errno == EINTR)
                    continue;
                return fail(errno);
            }
            if (n == 0)
                break;
            if (!decoder.Feed(block.data(), static_cast<std::size_t>(n)))
                return badText();
            // Progress counts the file's own bytes, compressed or not.
            done += static_cast<std::uint64_t>(n);
            if (progress && !progress(done, std::max(total, done)))
                return ReadStatus::Cancelled;
        }
        if (!decoder.Finish())
            return badText();
        const ReadStatus status = reader.Finish(out);
        if (leftOut && status != ReadStatus::Failed)
            *leftOut = reader.LeftOutSoFar();
        if (take && !out.empty()) {
            (*take)(out);
            out.clear();
        }
        return status;
    } catch (const std::bad_alloc&) {
        return fail(ENOMEM);
    }
}
}  // namespace

ReadStatus ReadFile(const std::string& path, FileFormat formatCode, EntryList& out, Tags tags,
                    std::string* reason, LeftOut* leftOut, const Progress& progress)
{
    return readFile(path, formatCode, out, tags, reason, nullptr, leftOut, progress);
}

ReadStatus ReadFileStreaming(const std::string& path, FileFormat formatCode,
                             const std::function<void(EntryList&)>& take, Tags tags, std::string* reason,
                             LeftOut* leftOut, const Progress& progress)
{
    EntryList batch;
    return readFile(path, formatCode, batch, tags, reason, &take, leftOut, progress);
}

}  // namespace seq
