/*
 * Lays entries out back to back in one growing byte region and reads them back as views. Each
 * entry is a flag byte (kind, SQ-only, cut short), a five-byte letter count stored low byte first,
 * and the name behind a varint length. Unless the entry is SQ-only, annotation lines follow, each
 * behind a varint of its length plus one, ended by a 0 byte; the letters come last. Building goes
 * Begin, AddInfo, LetterRoom with Added, then End, and End patches the count in place once it is
 * known. Views and InfoLines are string views into the region.
 */
#include "seq/EntryStore.h"

#include <cstring>

namespace seq {

namespace {
constexpr unsigned char kKindBits = 0x03;
constexpr unsigned char kSqOnly = 0x04;
constexpr unsigned char kCutShort = 0x08;
constexpr std::size_t kLetterCountBytes = 5;  // up to 2^40 letters in one entry
constexpr std::size_t kMaxVarint = 10;

// Writes seven bits per byte, low bits first, with the top bit set on every byte but the last; 300
// becomes 0xAC 0x02. Ten bytes cover any 64-bit value, hence kMaxVarint.
std::size_t putVarint(char* out, std::uint64_t v)
{
    std::size_t n = 0;
    while (v >= 0x80) {
        out[n++] = static_cast<char>(static_cast<unsigned char>(v) | 0x80);
        v >>= 7;
    }
    out[n++] = static_cast<char>(v);
    return n;
}

// Reads the form putVarint writes and leaves `p` just past it; the input must contain a byte below
// 0x80 for the loop to stop.
std::uint64_t getVarint(const char*& p)
{
    std::uint64_t v = 0;
    for (int shift = 0;; shift += 7) {
        const auto b = static_cast<unsigned char>(*p++);
        v |= static_cast<std::uint64_t>(b & 0x7f) << shift;
        if (b < 0x80)
            return v;
    }
}

// One encoded annotation line: its length plus one, then its bytes; a 0
// ends the lines.
std::string_view getLine(const char*& p)
{
    const std::uint64_t n = getVarint(p);
    const std::string_view line(p, static_cast<std::size_t>(n - 1));
    p += n - 1;
    return line;
}
}  // namespace

// --- InfoLines ---------------------------------------------------------------

InfoLines InfoLines::Encoded(const char* first, std::size_t count)
{
    // The lines are decoded on demand by the iterator, starting at `first`; `count` must match the
    // number of lines stored there.
    InfoLines lines;
    lines.encoded_ = first;
    lines.count_ = count;
    return lines;
}

InfoLines InfoLines::Single(std::string_view line)
{
    InfoLines lines;
    lines.single_ = line;
    lines.isSingle_ = true;
    lines.count_ = 1;
    return lines;
}

void InfoLines::const_iterator::load()
{
    if (index_ >= lines_->size())
        return;
    if (lines_->owned_)
        line_ = (*lines_->owned_)[index_];
    else if (lines_->isSingle_)
        line_ = lines_->single_;
    else
        line_ = getLine(next_);
}

InfoLines::const_iterator& InfoLines::const_iterator::operator++()
{
    ++index_;
    load();
    return *this;
}

InfoLines::const_iterator InfoLines::begin() const
{
    const_iterator it;
    it.lines_ = this;
    it.next_ = encoded_;
    it.load();
    return it;
}

InfoLines::const_iterator InfoLines::end() const
{
    const_iterator it;
    it.lines_ = this;
    it.index_ = size();
    return it;
}

std::string_view InfoLines::back() const
{
    if (owned_)
        return owned_->back();
    return (*this)[size() - 1];
}

std::string_view InfoLines::operator[](std::size_t i) const
{
    if (owned_)
        return (*owned_)[i];
    // Encoded lines have no random access, so indexing restarts at the first line and steps i
    // times; [] and back() each walk the lines.
    auto it = begin();
    for (; i > 0; --i)
        ++it;
    return *it;
}

std::unique_ptr<SeqUnit> EntryView::Copy() const
{
    auto entry = std::make_unique<SeqUnit>();
    entry->Name.assign(Name.data(), Name.size());
    entry->Type = Type;
    entry->FileFormat = FileFormat;
    entry->Info.reserve(Info.size());
    for (std::string_view line : Info)
        entry->Info.emplace_back(line);
    entry->Sequence.assign(Sequence.data(), Sequence.size());
    entry->CutShort = CutShort;
    return entry;
}

// --- EntryStore --------------------------------------------------------------

struct EntryStore::Header {
    Kind kind;
    bool sqOnly;
    bool cutShort;
    std::uint64_t letters;
    std::string_view name;
    const char* info;  // the first annotation line (when not sqOnly)
};

EntryStore::EntryStore(seq::FileFormat format, std::string_view sqLine, std::size_t expectedBytes)
    : region_(expectedBytes), format_(format), sqLine_(sqLine)
{
}

void EntryStore::Begin(Kind kind, std::string_view name, bool sqOnly)
{
    if (open_)
        End();
    // Room is asked for the largest header possible: flag byte, count bytes, the longest varint
    // and the name. Grow then keeps only the bytes actually written.
    char* p = region_.Room(1 + kLetterCountBytes + kMaxVarint + name.size() + 1);
    begun_ = region_.Size();
    std::size_t n = 0;
    p[n++] = static_cast<char>((static_cast<unsigned char>(kind) & kKindBits) | (sqOnly ? kSqOnly : 0));
    std::memset(p + n, 0, kLetterCountBytes);
    n += kLetterCountBytes;
    n += putVarint(p + n, name.size());
    if (!name.empty())
        std::memcpy(p + n, name.data(), name.size());
    n += name.size();
    region_.Grow(n);
    letters_ = 0;
    open_ = true;
    // An SQ-only entry has no line list and no ending 0, so View reads its letters right after the
    // name.
    inInfo_ = !sqOnly;
    ++count_;
}

void EntryStore::AddInfo(std::string_view line)
{
    char* p = region_.Room(kMaxVarint + line.size());
    std::size_t n = putVarint(p, static_cast<std::uint64_t>(line.size()) + 1);
    if (!line.empty())
        std::memcpy(p + n, line.data(), line.size());
    region_.Grow(n + line.size());
}

void EntryStore::closeInfo()
{
    // Runs at most once per entry because it clears inInfo_; an entry with no lines still gets its
    // lone 0.
    if (!inInfo_)
        return;
    *region_.Room(1) = 0;
    region_.Grow(1);
    inInfo_ = false;
}

char* EntryStore::LetterRoom(std::size_t n)
{
    closeInfo();
    return region_.Room(n);
}

void EntryStore::End()
{
    if (!open_)
        return;
    closeInfo();
    std::uint64_t letters = letters_;
    // The count starts one byte past the flag byte and is written low byte first; 1859 (0x743)
    // becomes 43 07 00 00 00.
    char* count = region_.Data() + begun_ + 1;
    for (std::size_t i = 0; i < kLetterCountBytes; ++i, letters >>= 8)
        count[i] = static_cast<char>(letters & 0xff);
    open_ = false;
}

void EntryStore::MoveOpenEntry(EntryStore& other)
{
    if (!open_)
        return;
    // The open entry is the region's tail from begun_, so it moves as one block and this region
    // shrinks by the same bytes. The zeroed count moves with it, and End in `other` fills it in.
    const std::size_t bytes = region_.Size() - begun_;
    std::memcpy(other.region_.Room(bytes), region_.Data() + begun_, bytes);
    other.region_.Grow(bytes);
    other.begun_ = other.region_.Size() - bytes;
    other.letters_ = letters_;
    other.open_ = true;
    other.inInfo_ = inInfo_;
    ++other.count_;
    region_.Shrink(bytes);
    --count_;
    open_ = false;
    inInfo_ = false;
    letters_ = 0;
}

void EntryStore::Clear()
{
    region_.Clear();
    count_ = 0;
    begun_ = 0;
    letters_ = 0;
    open_ = false;
    inInfo_ = false;
}

void EntryStore::DropLetters()
{
    if (!open_)
        return;
    // The letters are the last bytes of an open entry, so shrinking by their count leaves the name
    // and the lines intact.
    region_.Shrink(letters_);
    letters_ = 0;
}

void EntryStore::MarkCutShort()
{
    if (!open_)
        return;
    region_.Data()[begun_] = static_cast<char>(static_cast<unsigned char>(region_.Data()[begun_]) | kCutShort);
}

EntryStore::Header EntryStore::header(std::size_t offset) const
{
    const char* p = region_.Data() + offset;
    Header h{};
    const auto flags = static_cast<unsigned char>(*p++);
    h.kind = static_cast<Kind>(flags & kKindBits);
    h.sqOnly = (flags & kSqOnly) != 0;
    h.cutShort = (flags & kCutShort) != 0;
    for (std::size_t i = 0; i < kLetterCountBytes; ++i)
        h.letters |= static_cast<std::uint64_t>(static_cast<unsigned char>(p[i])) << (8 * i);
    p += kLetterCountBytes;
    const std::uint64_t nameSize = getVarint(p);
    h.name = std::string_view(p, static_cast<std::size_t>(nameSize));
    h.info = p + nameSize;
    return h;
}

std::size_t EntryStore::Next(std::size_t offset) const
{
    const EntryView v = View(offset);
    // The next entry starts where this one's letters end, so each step decodes the whole current
    // entry.
    return static_cast<std::size_t>(v.Sequence.data() + v.Sequence.size() - region_.Data());
}

EntryView EntryStore::View(std::size_t offset) const
{
    const Header h = header(offset);
    EntryView v;
    v.Name = h.name;
    v.Type = h.kind;
    v.FileFormat = format_;
    v.CutShort = h.cutShort;
    const char* letters = h.info;
    if (h.sqOnly) {
        v.Info = InfoLines::Single(sqLine_);
    } else {
        std::size_t count = 0;
        // Steps over each line to count them and to reach the letters, which begin just past the
        // ending 0.
        for (;;) {
            const std::uint64_t n = getVarint(letters);
            if (n == 0)
                break;
            letters += n - 1;
            ++count;
        }
        v.Info = InfoLines::Encoded(h.info, count);
    }
    v.Sequence = std::string_view(letters, static_cast<std::size_t>(h.letters));
    return v;
}

}  // namespace seq
