/*
 * Keeps one letter count per memo line in a vector the caller owns, redoing only the lines each
 * contentsChange touches. blocks_ records the block count the counts match, and 0 means the next
 * change recounts everything. Replace stops following while the caller swaps the text, then
 * follows the memo's current document.
 */
#include "LineCountTracker.h"

#include <QTextBlock>
#include <QTextDocument>

#include "SequenceLines.h"

LineCountTracker::LineCountTracker(forms::TMemo* memo, std::vector<std::int32_t>& counts)
    : memo_(memo), counts_(counts)
{
    follow(memo_->document());
    blocks_ = document_->blockCount();
}

void LineCountTracker::follow(QTextDocument* document)
{
    if (document_)
        disconnect(document_, &QTextDocument::contentsChange, this, &LineCountTracker::contentsChange);
    document_ = document;
    if (document_)
        connect(document_, &QTextDocument::contentsChange, this, &LineCountTracker::contentsChange);
}

void LineCountTracker::Replace(const std::function<void()>& replace)
{
    follow(nullptr);
    replace();
    follow(memo_->document());
    blocks_ = document_->blockCount();
}

void LineCountTracker::Clear()
{
    counts_.clear();
    blocks_ = 0;
}

bool LineCountTracker::InStep() const
{
    return blocks_ != 0 && counts_.size() == static_cast<std::size_t>(memo_->LineCount());
}

void LineCountTracker::RecountAll()
{
    const qsizetype lines = memo_->LineCount();
    counts_.clear();
    counts_.reserve(static_cast<std::size_t>(lines));
    QTextBlock block = document_->firstBlock();
    // Walks only the memo's line count of blocks, so an empty last block gets no entry.
    for (qsizetype i = 0; i < lines; ++i, block = block.next())
        counts_.push_back(LettersIn(block.text()));
    blocks_ = document_->blockCount();
}

void LineCountTracker::contentsChange(int position, int charsRemoved, int charsAdded)
{
    Q_UNUSED(charsRemoved);
    // Emitted for every reported change, including one that ends in a full recount.
    emit Edited();
    const int blocks = document_->blockCount();
    // Counts per block: the lines, and 0 for an empty last block.
    if (blocks_ == 0 || counts_.size() + 1 < static_cast<std::size_t>(blocks_)
        || counts_.size() > static_cast<std::size_t>(blocks_)) {
        RecountAll();
        return;
    }
    // The 0 for an empty last block is put back so entries line up with blocks while the span is
    // replaced; it is dropped again at the end.
    counts_.resize(static_cast<std::size_t>(blocks_), 0);

    const ChangedLines changed = LinesChanged(*document_, position, charsAdded, blocks_, counts_.size());
    const QTextBlock& first = changed.first;
    const int firstNumber = changed.firstNumber;
    const int newSpan = changed.newSpan;
    const int oldSpan = changed.oldSpan;
    if (!changed.valid) {
        RecountAll();
        return;
    }

    const auto at = counts_.begin() + firstNumber;
    if (newSpan > oldSpan)
        counts_.insert(at + oldSpan, static_cast<std::size_t>(newSpan - oldSpan), 0);
    else if (newSpan < oldSpan)
        counts_.erase(at + newSpan, at + oldSpan);
    QTextBlock block = first;
    for (int i = 0; i < newSpan; ++i, block = block.next())
        counts_[static_cast<std::size_t>(firstNumber + i)] = LettersIn(block.text());
    blocks_ = blocks;
    if (document_->lastBlock().length() <= 1)  // the empty place after a final line break
        counts_.pop_back();
}
