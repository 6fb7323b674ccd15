#include "LetterIndex.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>
#include <array>

#include "SequenceLines.h"
#include "seq/Letters.h"

namespace {
// A change that touches more lines than this is counted afresh, when next
// asked for, rather than inside the change notification.
constexpr int kRecountInPlace = 1000;

// Per character below 128: the upper-case letter it is, or 0.
struct UpperLetters {
    std::array<char, 128> of{};
    UpperLetters()
    {
        for (char c : {'A', 'C', 'G', 'T', 'N'}) {
            of[static_cast<unsigned char>(c)] = c;
            of[static_cast<unsigned char>(c - 'A' + 'a')] = c;
        }
    }
};
const UpperLetters kUpper;

// Writes the letters of `text` at `out`, upper-cased, and returns how many.
// `out` must have room for one more character than the text holds letters.
std::size_t putLetters(const QString& text, char* out)
{
    std::size_t k = 0;
    for (QChar ch : text) {
        const char16_t c = ch.unicode();
        const char u = c < 0x80 ? kUpper.of[c] : 0;
        out[k] = u;
        k += u != 0;
    }
    return k;
}
}  // namespace

LetterIndex::LetterIndex(QObject* parent) : QObject(parent) {}

void LetterIndex::Watch(QTextDocument* document)
{
    if (document_)
        disconnect(document_, &QTextDocument::contentsChange, this, &LetterIndex::contentsChange);
    document_ = document;
    stale_ = true;
    lettersRight_ = false;
    lines_.clear();
    lines_.shrink_to_fit();
    sums_.clear();
    sums_.shrink_to_fit();
    letters_.clear();
    letters_.shrink_to_fit();
    if (document_)
        connect(document_, &QTextDocument::contentsChange, this, &LetterIndex::contentsChange);
}

LetterIndex::LineTally LetterIndex::countLine(const QString& text)
{
    const seq::BaseCounts counts = seq::CountBases(std::u16string_view(reinterpret_cast<const char16_t*>(text.utf16()),
                                                                       static_cast<std::size_t>(text.size())));
    return LineTally{static_cast<std::uint32_t>(counts.Letters()), static_cast<std::uint32_t>(counts.Gc()),
                     static_cast<std::uint32_t>(counts.n)};
}

void LetterIndex::rebuild()
{
    lines_.clear();
    sumsUpTo_ = 0;
    stale_ = false;
    letters_.clear();
    lettersRight_ = true;
    if (!document_) {
        blockCount_ = 0;
        sums_.assign(1, Tally{});
        return;
    }
    blockCount_ = document_->blockCount();
    lines_.reserve(static_cast<std::size_t>(blockCount_));
    // The letters are gathered on the same walk (reading a line's text is
    // what costs), into room for as many letters as there are characters.
    letters_.resize(static_cast<std::size_t>(document_->characterCount()) + 1);
    std::size_t k = 0;
    for (QTextBlock block = document_->firstBlock(); block.isValid(); block = block.next()) {
        const QString text = block.text();
        lines_.push_back(countLine(text));
        const std::size_t room = k + static_cast<std::size_t>(text.size()) + 1;
        if (room > letters_.size())
            letters_.resize(std::max(room, letters_.size() + letters_.size() / 2));
        k += putLetters(text, letters_.data() + k);
    }
    letters_.resize(k);
    sums_.assign(lines_.size() + 1, Tally{});
}

// Only the lines between the change's first and last place are counted
// again; the lines after it keep their counts and move up or down.
void LetterIndex::contentsChange(int position, int charsRemoved, int charsAdded)
{
    Q_UNUSED(charsRemoved);
    if (stale_ || !document_) {
        lettersRight_ = false;
        return;
    }
    const int blocks = document_->blockCount();
    const ChangedLines changed = LinesChanged(*document_, position, charsAdded, blockCount_, lines_.size());
    const QTextBlock& first = changed.first;
    const int firstNumber = changed.firstNumber;
    const int newSpan = changed.newSpan;
    const int oldSpan = changed.oldSpan;
    if (!changed.valid || newSpan > kRecountInPlace) {
        stale_ = true;
        lettersRight_ = false;
        return;
    }
    // The letters held are patched where the lines changed: the lines
    // before keep their counts, so the sums up to them still hold.
    std::size_t letterAt = 0, oldLetters = 0;
    if (lettersRight_) {
        extendSums(static_cast<std::size_t>(firstNumber));
        letterAt = static_cast<std::size_t>(sums_[static_cast<std::size_t>(firstNumber)].letters);
        for (int i = 0; i < oldSpan; ++i)
            oldLetters += lines_[static_cast<std::size_t>(firstNumber + i)].letters;
    }
    const auto at = lines_.begin() + firstNumber;
    if (newSpan > oldSpan)
        lines_.insert(at + oldSpan, static_cast<std::size_t>(newSpan - oldSpan), LineTally{});
    else if (newSpan < oldSpan)
        lines_.erase(at + newSpan, at + oldSpan);
    QTextBlock block = first;
    std::string added;
    for (int i = 0; i < newSpan; ++i, block = block.next()) {
        const QString text = block.text();
        const LineTally line = countLine(text);
        lines_[static_cast<std::size_t>(firstNumber + i)] = line;
        if (lettersRight_) {
            const std::size_t had = added.size();
            added.resize(had + line.letters + 1);
            added.resize(had + putLetters(text, added.data() + had));
        }
    }
    if (lettersRight_)
        letters_.replace(letterAt, oldLetters, added);
    blockCount_ = blocks;
    sums_.resize(lines_.size() + 1);
    sumsUpTo_ = std::min(sumsUpTo_, static_cast<std::size_t>(firstNumber));
}

void LetterIndex::ensureCounts()
{
    if (stale_ || (document_ && document_->blockCount() != blockCount_))
        rebuild();
}

void LetterIndex::ensureSums(std::size_t lines)
{
    ensureCounts();
    extendSums(lines);
}

void LetterIndex::extendSums(std::size_t lines)
{
    lines = std::min(lines, lines_.size());
    for (; sumsUpTo_ < lines; ++sumsUpTo_) {
        const LineTally& line = lines_[sumsUpTo_];
        const Tally& before = sums_[sumsUpTo_];
        sums_[sumsUpTo_ + 1] = Tally{before.letters + line.letters, before.gc + line.gc, before.n + line.n};
    }
}

LetterIndex::Tally LetterIndex::Before(int position)
{
    if (!document_)
        return {};
    const QTextBlock block = document_->findBlock(std::max(0, position));
    if (!block.isValid())
        return Total();
    const auto line = static_cast<std::size_t>(block.blockNumber());
    ensureSums(line);
    Tally tally = sums_[std::min(line, sumsUpTo_)];
    const LineTally part = countLine(block.text().left(position - block.position()));
    tally.letters += part.letters;
    tally.gc += part.gc;
    tally.n += part.n;
    return tally;
}

LetterIndex::Tally LetterIndex::Total()
{
    if (!document_)
        return {};
    ensureSums(lines_.size());
    return sums_[sumsUpTo_];
}

int LetterIndex::PositionOfLetter(std::uint64_t index)
{
    if (!document_)
        return 0;
    ensureSums(lines_.size());
    const auto end = sums_.begin() + static_cast<std::ptrdiff_t>(sumsUpTo_ + 1);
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
        if (c < 0x80 && seq::IsSequenceLetter(static_cast<unsigned char>(c)) && left-- == 0)
            return block.position() + static_cast<int>(i);
    }
    return block.position() + static_cast<int>(text.size());
}

const std::string& LetterIndex::Letters()
{
    // The walk that counts the lines gathers the letters; the changes after
    // it patch them.
    ensureCounts();
    if (!lettersRight_)
        rebuild();
    return letters_;
}
