#include "seq/Reader.h"

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <new>
#include <optional>
#include <vector>

#include "io/InputFile.h"
#include "seq/Letters.h"
#include "seq/formats/Layouts.h"

namespace seq {

namespace {
// Stores kept to fill again, and the largest kept: a store that a huge
// entry has grown is let go with it.
constexpr std::size_t kMaxSpareStores = 32;
constexpr std::size_t kKeepStore = std::size_t(16) << 20;
// The part of the entry being read that moves to a fresh store when the
// entries before it are handed over; beyond it they wait for it to end.
constexpr std::size_t kMoveAtMost = std::size_t(1) << 20;
const char* const kZeroByte = "holds a zero byte, so it is no text file";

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
    if (holding_ == Holding::Batches) {
        spareStores_.reserve(kMaxSpareStores);
        released_.reserve(kMaxSpareStores);
    }
    headSize_ = std::max({tags_.Id.size(), tags_.Fasta.size(), tags_.Sq.size(), tags_.End.size(),
                          tags_.Locus.size(), tags_.Origin.size(), std::size_t(1)});
}

bool Reader::Feed(const char* data, std::size_t size)
{
    if (invalid_)
        return false;
    if (size == 0)
        return true;
    // Scan leaves the zero bytes to the readers of the cuts, which see
    // every byte again.
    if (holding_ != Holding::Scan && std::memchr(data, 0, size) != nullptr) {
        invalid_ = true;
        return false;
    }
    // While this block is walked, the hint still counts all of it.
    struct HintUpdate {
        std::uint64_t& remaining;
        std::size_t size;
        std::uint64_t& fed;
        ~HintUpdate()
        {
            remaining = remaining > size ? remaining - size : 0;
            fed += size;
        }
    } hintUpdate{remaining_, size, fed_};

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
        if (carry_.empty() && cut_ == Cut::Open) {
            if (!between_ && part_ == EntryPart::Letters) {
                // Every line up to the one that may end the letters is a
                // letter line, and the letter rule drops line breaks as it
                // drops blanks, uncounted: the run of lines goes through it
                // whole.
                const char* const from = p;
                p = skipLetters(p, end);
                if (holding_ != Holding::Scan && (p ? p : end) != from)
                    appendLetters(std::string_view(from, static_cast<std::size_t>((p ? p : end) - from)));
                if (p == nullptr)
                    return true;
            }
            lineAt_ = fed_ + static_cast<std::uint64_t>(p - data);
        }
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

const char* Reader::skipLetters(const char* p, const char* end)
{
    const std::string_view stop = unit_->lettersEnd(tags_);
    if (stop.empty())
        return p;
    const char* q = p;
    while (q < end) {
        q = static_cast<const char*>(std::memchr(q, stop[0], static_cast<std::size_t>(end - q)));
        if (q == nullptr)
            break;
        if (q == p || q[-1] == '\n' || q[-1] == '\r')
            return q;
        ++q;
    }
    // Every line from p on is a letter line; the last may go on in the next
    // block, or its line break may.
    if (end[-1] == '\r')
        pendingCr_ = true;
    else if (end[-1] != '\n')
        cut_ = Cut::Letters;
    return nullptr;
}

ReadStatus Reader::Finish(EntryList& out)
{
    if (invalid_)
        return ReadStatus::Failed;
    if (!carry_.empty() || cut_ != Cut::Open)
        piece({}, true);
    // A FASTA entry runs to the end of the text.
    if (!between_ && unit_->endsWithText)
        storeLetters();
    const bool unfinished = !between_ && !unit_->endsWithText;
    if (store_) {
        // An entry that needs an end line and has none is marked cut short.
        // An EMBL-style entry under the letter rule keeps no letters then; a
        // GenBank record, or one with a feature table, keeps those read.
        if (unfinished) {
            if (part_ == EntryPart::Letters && unit_->kind == Kind::Embl && letterSet() == LetterSet::Plain)
                store_->DropLetters();
            store_->MarkCutShort();
        }
        store_->End();
        if (holding_ == Holding::Whole)
            store_->Trim();
        out.Adopt(std::move(store_));
        store_.reset();
    }
    return unfinished ? ReadStatus::Unfinished : ReadStatus::Complete;
}

void Reader::TakeFinished(EntryList& out)
{
    if (invalid_ || !store_ || store_->Count() == 0)
        return;
    if (!store_->Open()) {
        out.Adopt(std::move(store_));
        store_.reset();
        return;
    }
    if (store_->Count() == 1 || store_->OpenBytes() > kMoveAtMost)
        return;
    // The entry being read goes on in a store of its own.
    std::shared_ptr<EntryStore> next = freshStore();
    store_->MoveOpenEntry(*next);
    out.Adopt(std::move(store_));
    store_ = std::move(next);
}

std::shared_ptr<EntryStore> Reader::freshStore()
{
    if (!spareStores_.empty()) {
        std::shared_ptr<EntryStore> store = std::move(spareStores_.back());
        spareStores_.pop_back();
        return store;
    }
    // A store for the whole text reserves its room once; one of a batch
    // grows with what the batch holds.
    const std::size_t expected = holding_ == Holding::Whole ? static_cast<std::size_t>(remaining_) : 0;
    return std::make_shared<EntryStore>(format_, tags_.Sq, expected);
}

void Reader::Restart()
{
    // A reader that only scans reserves nothing; it takes this one's room.
    Reader fresh(format_, tags_, Holding::Scan);
    fresh.holding_ = holding_;
    fresh.spareStores_ = std::move(spareStores_);
    fresh.released_ = std::move(released_);
    carry_.clear();
    fresh.carry_ = std::move(carry_);
    entryName_.clear();
    fresh.entryName_ = std::move(entryName_);
    *this = std::move(fresh);
}

void Reader::Reuse(EntryList& used)
{
    used.ReleaseStores(released_);
    for (std::shared_ptr<const EntryStore>& kept : released_) {
        // Filled again only where nothing else still lists its entries.
        if (kept.use_count() != 1 || kept->Capacity() > kKeepStore || spareStores_.size() >= kMaxSpareStores)
            continue;
        auto store = std::const_pointer_cast<EntryStore>(std::move(kept));
        store->Clear();
        spareStores_.push_back(std::move(store));
    }
    released_.clear();
}

void Reader::line(std::string_view text)
{
    if (between_) {
        if (const LayoutUnit* unit = UnitBegunBy(text, tags_))
            beginEntry(*unit, text);
        return;
    }
    switch (unit_->line(part_, text, tags_)) {
    case LineIs::Info:
        addInfo(text);
        return;
    case LineIs::Letters:
        appendLetters(text);
        return;
    case LineIs::End:
        storeLetters();
        between_ = true;
        return;
    case LineIs::Next:
        storeLetters();
        between_ = true;
        line(text);  // the same line begins the next entry
        return;
    }
}

void Reader::piece(std::string_view text, bool ends)
{
    if (cut_ == Cut::Open) {
        carry_.append(text);
        if (carry_.size() >= headSize_ || ends) {
            // The head is known: decide what the line is (the rules decide
            // by it, and leave the part as it is for a letter line).
            EntryPart part = part_;
            if (!between_ && unit_->line(part, carry_, tags_) == LineIs::Letters) {
                cut_ = Cut::Letters;
                appendLetters(carry_);
                carry_.clear();
            } else if (between_ && !UnitBegunBy(carry_, tags_)) {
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

void Reader::addInfo(std::string_view text)
{
    if (holding_ == Holding::Scan)
        return;
    store_->AddInfo(text);
    if (basesHeader_ && !featureTable_)
        featureTable_ = OpensFeatureTable(*unit_->kind, text);
}

void Reader::beginEntry(const LayoutUnit& unit, std::string_view text)
{
    unit_ = &unit;
    part_ = unit.startsIn;
    between_ = false;
    entryLeftOut_ = false;
    if (holding_ == Holding::Scan) {
        lastStart_ = lineAt_;
        return;
    }
    if (!store_)
        store_ = freshStore();
    // A FASTA entry's only annotation is the SQ line, held once by the store.
    const Kind kind = *unit.kind;
    const std::string_view name = trimLeft(text.substr(unit.firstTag(tags_).size()));
    store_->Begin(kind, name, unit.sqOnly);
    basesHeader_ = GivesLengthInBases(kind, name);
    featureTable_ = false;
    if (kind != Kind::Fasta)
        entryName_.assign(name);
}

void Reader::appendLetters(std::string_view text)
{
    if (holding_ == Holding::Scan)
        return;
    // Straight into the store: the letters are written once. Only bytes the
    // letter rule drops are counted, on the path that drops them.
    const std::uint64_t before = leftOut_.total;
    store_->Added(CleanInto(store_->LetterRoom(text.size()), text, &leftOut_, letterSet()));
    if (leftOut_.total != before && !entryLeftOut_) {
        entryLeftOut_ = true;
        ++leftOut_.entries;
    }
}

void Reader::storeLetters()
{
    if (holding_ != Holding::Scan)
        store_->End();
}

std::string CutShortReason(std::string_view name)
{
    return "cut short: the file ends inside the entry " + std::string(ShortName(name));
}

ReadResult ReadText(std::string_view text, FileFormat formatCode, EntryList& out, const Tags& tags)
{
    Reader reader(formatCode, tags);
    reader.Feed(text.data(), text.size());
    ReadResult result;
    result.status = reader.Finish(out);
    if (result.status != ReadStatus::Failed)
        result.leftOut = reader.LeftOutSoFar();
    if (result.status == ReadStatus::Unfinished)
        result.reason = CutShortReason(reader.CutShortName());
    return result;
}

ReadResult ReadFile(io::InputFile& file, FileFormat formatCode, EntryList& out, const ReadOptions& options)
{
    ReadResult result;
    auto fail = [&](std::string reason) {
        result.status = ReadStatus::Failed;
        result.reason = std::move(reason);
        return result;
    };
    try {
        Reader reader(formatCode, options.tags);
        const io::InputFile::End end = file.Read(
            [&](const char* data, std::size_t size) {
                reader.SetRemainingHint(file.SizeKnown() ? size + file.TextStillToCome() : 0);
                return reader.Feed(data, size);
            },
            options.progress);
        // A stopped read goes the way of a failed one: the entries built
        // aside are dropped with the reader.
        switch (end) {
        case io::InputFile::End::Done:
            break;
        case io::InputFile::End::Failed:
            return fail(file.Reason());
        case io::InputFile::End::Stopped:
            return fail(kZeroByte);
        case io::InputFile::End::Cancelled:
            result.status = ReadStatus::Cancelled;
            return result;
        }
        result.status = reader.Finish(out);
        if (result.status != ReadStatus::Failed)
            result.leftOut = reader.LeftOutSoFar();
        if (result.status == ReadStatus::Unfinished)
            result.reason = CutShortReason(reader.CutShortName());
        return result;
    } catch (const std::bad_alloc&) {
        return fail(std::strerror(ENOMEM));
    }
}

ReadResult ReadFile(const std::string& path, FileFormat formatCode, EntryList& out, const ReadOptions& options)
{
    io::InputFile file;
    if (!file.Open(path)) {
        ReadResult result;
        result.reason = file.Reason();
        return result;
    }
    return ReadFile(file, formatCode, out, options);
}

}  // namespace seq
