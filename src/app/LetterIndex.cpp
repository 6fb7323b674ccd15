#include "LetterIndex.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

#include "seq/Letters.h"

namespace {
// A change that touches more lines than this is counted afresh, when next
// asked for, rather than inside the change notification.
constexpr int kRecountInPlace = 1000;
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
    if (!document_) {
        blockCount_ = 0;
        sums_.assign(1, Tally{});
        return;
    }
    blockCount_ = document_->blockCount();
    lines_.reserve(static_cast<std::size_t>(blockCount_));
    for (QTextBlock block = document_->firstBlock(); block.isValid(); block = block.next())
        lines_.push_back(countLine(block.text()));
    sums_.assign(lines_.size() + 1, Tally{});
}

// Only the lines between the change's first and last place are counted
// again; the lines after it keep their counts and move up or down.
void LetterIndex::contentsChange(int position, int charsRemoved, int charsAdded)
{
    Q_UNUSED(charsRemoved);
    lettersRight_ = false;
    if (stale_ || !document_)
        return;
    const int blocks = document_->blockCount();
    const QTextBlock first = document_->findBlock(position);
    QTextBlock last = document_->findBlock(position + charsAdded);
    if (!last.isValid())
        last = document_->lastBlock();
    const int firstNumber = first.isValid() ? first.blockNumber() : -1;
    const int newSpan = last.blockNumber() - firstNumber + 1;
    const int oldSpan = newSpan - (blocks - blockCount_);
    if (firstNumber < 0 || newSpan < 1 || oldSpan < 1 || newSpan > kRecountInPlace
        || static_cast<std::size_t>(firstNumber) + static_cast<std::size_t>(oldSpan) > lines_.size()) {
        stale_ = true;
        return;
    }
    const auto at = lines_.begin() + firstNumber;
    if (newSpan > oldSpan)
        lines_.insert(at + oldSpan, static_cast<std::size_t>(newSpan - oldSpan), LineTally{});
    else if (newSpan < oldSpan)
        lines_.erase(at + newSpan, at + oldSpan);
    QTextBlock block = first;
    for (int i = 0; i < newSpan; ++i, block = block.next())
        lines_[static_cast<std::size_t>(firstNumber + i)] = countLine(block.text());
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
    if (lettersRight_)
        return letters_;
    letters_.clear();
    if (document_) {
        letters_.reserve(static_cast<std::size_t>(Total().letters));
        for (QTextBlock block = document_->firstBlock(); block.isValid(); block = block.next()) {
            const QString text = block.text();
            for (QChar ch : text) {
                const char16_t c = ch.unicode();
                if (c < 0x80 && seq::IsSequenceLetter(static_cast<unsigned char>(c)))
                    letters_.push_back(static_cast<char>(c >= 'a' ? c - ('a' - 'A') : c));
            }
        }
    }
    lettersRight_ = true;
    return letters_;
}
