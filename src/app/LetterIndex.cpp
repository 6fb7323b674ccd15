#include "LetterIndex.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <array>

#include "seq/Composition.h"
#include "seq/Letters.h"

// The figures of one document's lines, kept on the document as its child,
// so that they go with it wherever it is shown and go when it goes. One
// entry per block: the last block, when empty, has 0 letters.
class DocumentLines : public QObject {
    Q_OBJECT
public:
    using QObject::QObject;

    std::vector<std::int32_t> letters;
    std::uint64_t total = 0;  // the letters of all lines
    int characters = 0;       // the document's characters the figures are of
    // The document's revision when the figures were last known right while
    // it was not followed (-1: not known).
    int revision = -1;
    // G and C and N of each line, and the letters of all, once asked for.
    bool composition = false;
    std::vector<std::uint32_t> gc, n;
    std::string text;

    void dropComposition()
    {
        composition = false;
        gc = {};
        n = {};
        text = std::string();
    }
};

namespace {

const std::vector<std::int32_t> kNoLines;

// Per character below 128: the upper-case letter it is in a letter set, or 0.
struct UpperLetters {
    std::array<char, 128> of{};
    explicit UpperLetters(seq::LetterSet set)
    {
        for (unsigned c = 0; c < 128; ++c)
            if (seq::IsSequenceLetter(static_cast<unsigned char>(c), set))
                of[c] = static_cast<char>(c >= 'a' && c <= 'z' ? c - 'a' + 'A' : c);
    }
};
const UpperLetters kUpperPlain(seq::LetterSet::Plain);
const UpperLetters kUpperIupac(seq::LetterSet::Iupac);

// Appends the letters of `text` to `out`, upper-cased.
void appendLetters(std::string& out, QStringView text, seq::LetterSet set)
{
    const UpperLetters& upper = set == seq::LetterSet::Iupac ? kUpperIupac : kUpperPlain;
    std::size_t k = out.size();
    out.resize(k + static_cast<std::size_t>(text.size()) + 1);
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        const char u = c < 0x80 ? upper.of[c] : 0;
        out[k] = u;
        k += u != 0;
    }
    out.resize(k);
}

// The letters of a line by base. In the IUPAC set the letters beyond A, C,
// G, T and N count with N: letters, but no known base.
seq::BaseCounts countLine(QStringView text, seq::LetterSet set)
{
    seq::BaseCounts counts = seq::CountBases(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                                 static_cast<std::size_t>(text.size())));
    if (set == seq::LetterSet::Iupac) {
        for (QChar ch : text) {
            const char16_t c = ch.unicode();
            counts.n += c < 0x80 && kUpperIupac.of[c] != 0 && kUpperPlain.of[c] == 0;
        }
    }
    return counts;
}

// The lines a change of the document touched: the block `first` (numbered
// `firstNumber`) and the `newSpan` blocks from it now stand where `oldSpan`
// blocks stood. Not `valid` when the change cannot be placed among the
// `blocksBefore` blocks the figures describe.
struct ChangedLines {
    bool valid = false;
    QTextBlock first;
    std::size_t firstNumber = 0;
    std::size_t newSpan = 0;
    std::size_t oldSpan = 0;
};

ChangedLines linesChanged(const QTextDocument& document, int position, int charsAdded, std::size_t blocksBefore)
{
    ChangedLines c;
    c.first = document.findBlock(position);
    QTextBlock last = document.findBlock(position + charsAdded);
    if (!last.isValid())
        last = document.lastBlock();
    if (!c.first.isValid())
        return c;
    const long long firstNumber = c.first.blockNumber();
    const long long newSpan = last.blockNumber() - firstNumber + 1;
    const long long oldSpan =
        newSpan - (static_cast<long long>(document.blockCount()) - static_cast<long long>(blocksBefore));
    c.valid = newSpan >= 1 && oldSpan >= 1 && firstNumber + oldSpan <= static_cast<long long>(blocksBefore);
    c.firstNumber = static_cast<std::size_t>(firstNumber);
    c.newSpan = static_cast<std::size_t>(newSpan);
    c.oldSpan = static_cast<std::size_t>(oldSpan);
    return c;
}

}  // namespace

std::size_t LineCountList::size() const
{
    return index_.LineCount();
}

LineCountList::const_iterator LineCountList::begin() const
{
    return index_.LineLetters().begin();
}

LetterIndex::LetterIndex(QObject* parent) : QObject(parent) {}

bool LetterIndex::IsLetter(char16_t c) const
{
    return c < 0x80 && seq::IsSequenceLetter(static_cast<unsigned char>(c), letterSet_);
}

LetterIndex::~LetterIndex() = default;

DocumentLines& LetterIndex::linesOf(QTextDocument& document)
{
    if (auto* lines = document.findChild<DocumentLines*>(QString(), Qt::FindDirectChildrenOnly))
        return *lines;
    return *new DocumentLines(&document);
}

void LetterIndex::Attach(QTextDocument& document, std::vector<std::int32_t> counts)
{
    DocumentLines& lines = linesOf(document);
    lines.dropComposition();
    lines.letters = std::move(counts);
    // The empty place after a final line break is a block of its own.
    if (document.lastBlock().length() <= 1)
        lines.letters.push_back(0);
    lines.total = 0;
    for (const std::int32_t count : lines.letters)
        lines.total += static_cast<std::uint64_t>(count);
    lines.characters = document.characterCount();
    lines.revision = document.revision();
}

void LetterIndex::Watch(QTextDocument* document)
{
    if (document_) {
        disconnect(document_, &QTextDocument::contentsChange, this, &LetterIndex::contentsChange);
        lines_->revision = document_->revision();
    }
    document_ = document;
    lines_ = document ? &linesOf(*document) : nullptr;
    sums_.clear();
    sumsUpTo_ = 0;
    if (!document_)
        return;
    connect(document_, &QTextDocument::contentsChange, this, &LetterIndex::contentsChange);
    if (lines_->revision != document_->revision()
        || lines_->letters.size() != static_cast<std::size_t>(document_->blockCount()))
        recountAll();
    sums_.resize(lines_->letters.size() + 1);
}

void LetterIndex::Watch(QTextDocument* document, std::vector<std::int32_t> counts)
{
    Watch(nullptr);
    if (document)
        Attach(*document, std::move(counts));
    Watch(document);
}

void LetterIndex::Clear()
{
    if (lines_) {
        lines_->letters = {};
        lines_->dropComposition();
        lines_->revision = -1;
    }
    if (document_)
        disconnect(document_, &QTextDocument::contentsChange, this, &LetterIndex::contentsChange);
    document_ = nullptr;
    lines_ = nullptr;
    sums_ = {};
    sumsUpTo_ = 0;
}

const std::vector<std::int32_t>& LetterIndex::LineLetters() const
{
    return lines_ && document_ ? lines_->letters : kNoLines;
}

std::size_t LetterIndex::LineCount() const
{
    if (!lines_ || !document_ || lines_->letters.empty())
        return 0;
    const std::size_t blocks = lines_->letters.size();
    return document_->lastBlock().length() <= 1 ? blocks - 1 : blocks;
}

void LetterIndex::recountAll()
{
    DocumentLines& lines = *lines_;
    const bool composition = lines.composition;
    const auto blocks = static_cast<std::size_t>(document_->blockCount());
    lines.letters.clear();
    lines.letters.reserve(blocks);
    lines.total = 0;
    lines.characters = document_->characterCount();
    if (composition) {
        lines.gc.clear();
        lines.n.clear();
        lines.gc.reserve(blocks);
        lines.n.reserve(blocks);
        lines.text.clear();
        lines.text.reserve(static_cast<std::size_t>(document_->characterCount()));
    }
    for (QTextBlock block = document_->firstBlock(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        const seq::BaseCounts counts = countLine(text, letterSet_);
        lines.letters.push_back(static_cast<std::int32_t>(counts.Letters()));
        lines.total += counts.Letters();
        if (composition) {
            lines.gc.push_back(static_cast<std::uint32_t>(counts.Gc()));
            lines.n.push_back(static_cast<std::uint32_t>(counts.n));
            appendLetters(lines.text, text, letterSet_);
        }
    }
    sums_.assign(lines.letters.size() + 1, Tally{});
    sumsUpTo_ = 0;
}

void LetterIndex::ensureComposition()
{
    if (!lines_ || lines_->composition)
        return;
    lines_->composition = true;
    recountAll();
}

void LetterIndex::ReleaseComposition()
{
    if (!lines_ || !lines_->composition)
        return;
    lines_->dropComposition();
    sumsUpTo_ = 0;
}

// Only the lines between the change's first and last place are counted
// again; the lines after it keep their figures and move up or down. The
// letters before the change are those of the lines before its first line
// (unchanged) and of the part of that line before it (unchanged too); the
// letters it removed are what the old lines of the span held beyond what
// their new text keeps around the inserted part.
void LetterIndex::contentsChange(int position, int charsRemoved, int charsAdded)
{
    if (!document_ || !lines_)
        return;
    DocumentLines& lines = *lines_;
    const int characters = document_->characterCount();
    if (characters - lines.characters != charsAdded - charsRemoved) {
        // No edit: a new layout tells of the whole text as added (0, 0,
        // its length) without changing a character.
        if (lines.letters.size() != static_cast<std::size_t>(document_->blockCount()))
            recountAll();
        return;
    }
    emit Edited();
    lines.characters = characters;
    const ChangedLines changed = linesChanged(*document_, position, charsAdded, lines.letters.size());
    if (!changed.valid) {
        // Cannot be placed among the lines known: counted afresh, and
        // noted as the whole text replaced.
        const std::uint64_t had = lines.total;
        recountAll();
        std::string all;
        for (QTextBlock block = document_->firstBlock(); block.isValid(); block = block.next())
            appendLetters(all, block.text(), letterSet_);
        note(0, had, std::move(all));
        return;
    }
    const std::size_t first = changed.firstNumber;
    const auto at = static_cast<std::ptrdiff_t>(first);
    const auto oldEnd = static_cast<std::ptrdiff_t>(first + changed.oldSpan);
    const auto newEnd = static_cast<std::ptrdiff_t>(first + changed.newSpan);
    const std::uint64_t before = sumBefore(first).letters;
    std::uint64_t oldLetters = 0;
    for (auto i = at; i < oldEnd; ++i)
        oldLetters += static_cast<std::uint64_t>(lines.letters[static_cast<std::size_t>(i)]);
    auto resize = [&](auto& v) {
        if (newEnd > oldEnd)
            v.insert(v.begin() + oldEnd, static_cast<std::size_t>(newEnd - oldEnd), 0);
        else if (newEnd < oldEnd)
            v.erase(v.begin() + newEnd, v.begin() + oldEnd);
    };
    resize(lines.letters);
    if (lines.composition) {
        resize(lines.gc);
        resize(lines.n);
    }
    std::uint64_t newLetters = 0, prefix = 0;
    std::string added;     // the letters of the new lines, for the letters held
    std::string inserted;  // the letters of the inserted characters
    QTextBlock block = changed.first;
    for (auto i = static_cast<std::size_t>(at); i < static_cast<std::size_t>(newEnd); ++i, block = block.next()) {
        const QString text = block.text();
        const seq::BaseCounts counts = countLine(text, letterSet_);
        lines.letters[i] = static_cast<std::int32_t>(counts.Letters());
        newLetters += counts.Letters();
        if (lines.composition) {
            lines.gc[i] = static_cast<std::uint32_t>(counts.Gc());
            lines.n[i] = static_cast<std::uint32_t>(counts.n);
            appendLetters(added, text, letterSet_);
        }
        // The part of this line's text that the change put there.
        const int start = block.position();
        const int from = std::max(position, start) - start;
        const int to = std::min(position + charsAdded, start + static_cast<int>(text.size())) - start;
        if (i == first)
            prefix = countLine(QStringView(text).left(from), letterSet_).Letters();
        if (to > from)
            appendLetters(inserted, QStringView(text).mid(from, to - from), letterSet_);
    }
    if (lines.composition)
        lines.text.replace(static_cast<std::size_t>(before), static_cast<std::size_t>(oldLetters), added);
    sums_.resize(lines.letters.size() + 1);
    sumsUpTo_ = std::min(sumsUpTo_, first);
    const std::uint64_t removed = oldLetters + inserted.size() - newLetters;
    lines.total = lines.total - oldLetters + newLetters;
    note(before + prefix, removed, std::move(inserted));
}

void LetterIndex::note(std::uint64_t at, std::uint64_t removed, std::string inserted)
{
    if (removed == 0 && inserted.empty())
        return;
    LetterEdit edit;
    edit.kind = removed == 0 ? LetterEdit::Kind::Insert
        : inserted.empty()   ? LetterEdit::Kind::Remove
                             : LetterEdit::Kind::Replace;
    edit.at = at;
    edit.removed = removed;
    edit.inserted = std::move(inserted);
    edit.total = lines_ ? lines_->total : 0;
    edits_.push_back(std::move(edit));
}

void LetterIndex::NoteReverse()
{
    LetterEdit edit;
    edit.kind = LetterEdit::Kind::Reverse;
    edit.total = lines_ && document_ ? lines_->total : 0;
    edits_.push_back(std::move(edit));
}

const LetterIndex::Tally& LetterIndex::sumBefore(std::size_t line)
{
    const DocumentLines& lines = *lines_;
    line = std::min(line, lines.letters.size());
    for (; sumsUpTo_ < line; ++sumsUpTo_) {
        const Tally& before = sums_[sumsUpTo_];
        Tally& next = sums_[sumsUpTo_ + 1];
        next.letters = before.letters + static_cast<std::uint64_t>(lines.letters[sumsUpTo_]);
        if (lines.composition) {
            next.gc = before.gc + lines.gc[sumsUpTo_];
            next.n = before.n + lines.n[sumsUpTo_];
        }
    }
    return sums_[line];
}

std::uint64_t LetterIndex::LettersBefore(int position)
{
    if (!document_)
        return 0;
    const QTextBlock block = document_->findBlock(std::max(0, position));
    if (!block.isValid())
        return sumBefore(lines_->letters.size()).letters;
    const std::uint64_t above = sumBefore(static_cast<std::size_t>(block.blockNumber())).letters;
    const QString text = block.text();
    return above + countLine(QStringView(text).left(position - block.position()), letterSet_).Letters();
}

LetterIndex::Tally LetterIndex::Before(int position)
{
    if (!document_)
        return {};
    ensureComposition();
    const QTextBlock block = document_->findBlock(std::max(0, position));
    if (!block.isValid())
        return Total();
    Tally tally = sumBefore(static_cast<std::size_t>(block.blockNumber()));
    const QString text = block.text();
    const seq::BaseCounts part = countLine(QStringView(text).left(position - block.position()), letterSet_);
    tally.letters += part.Letters();
    tally.gc += part.Gc();
    tally.n += part.n;
    return tally;
}

LetterIndex::Tally LetterIndex::Total()
{
    if (!document_)
        return {};
    ensureComposition();
    return sumBefore(lines_->letters.size());
}

int LetterIndex::PositionOfLetter(std::uint64_t index)
{
    if (!document_)
        return 0;
    const std::size_t lines = lines_->letters.size();
    sumBefore(lines);
    const auto end = sums_.begin() + static_cast<std::ptrdiff_t>(lines + 1);
    // The last line whose letters before it are at most `index`: the letter
    // stands on it.
    const auto after = std::upper_bound(sums_.begin(), end, index,
                                        [](std::uint64_t i, const Tally& t) { return i < t.letters; });
    if (after == sums_.begin() || after == end)
        return document_->characterCount() - 1;
    const auto line = static_cast<std::size_t>(after - sums_.begin() - 1);
    std::uint64_t left = index - sums_[line].letters;
    const QTextBlock block = document_->findBlockByNumber(static_cast<int>(line));
    const QString text = block.text();
    for (qsizetype i = 0; i < text.size(); ++i) {
        const char16_t c = text[i].unicode();
        if (IsLetter(c) && left-- == 0)
            return block.position() + static_cast<int>(i);
    }
    return block.position() + static_cast<int>(text.size());
}

const std::string& LetterIndex::Letters()
{
    static const std::string none;
    if (!document_)
        return none;
    ensureComposition();
    return lines_->text;
}

#include "LetterIndex.moc"
