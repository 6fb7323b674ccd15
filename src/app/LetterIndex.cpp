/*
 * Counts sequence letters line by line for a watched QTextDocument and answers position and letter
 * questions from those counts. The figures live in a DocumentLines object parented to the
 * document; Watch reuses them when their stamped revision and block count still match, else
 * recounts. Each contentsChange recounts only the touched lines through recountChanged and logs
 * Edit entries; sums_ is filled lazily by sumBefore and cut back to the first changed line. G/C, N
 * and the joined letters are kept only after ensureComposition turns them on.
 */
#include "LetterIndex.h"

#include <QTextBlock>
#include <QTextDocument>
#include <algorithm>

#include "DocumentLines.h"
#include "seq/Letters.h"

namespace {

// Handed out by LineLetters when nothing is watched, so it can still return a reference.
const std::vector<std::int32_t> kNoLines;

}  // namespace

LetterIndex::LetterIndex(QObject* parent) : QObject(parent) {}

bool LetterIndex::IsLetter(char16_t c) const
{
    // Only ASCII code units can be letters; any other character never counts.
    return c < 0x80 && seq::IsSequenceLetter(static_cast<unsigned char>(c), letterSet_);
}

LetterIndex::~LetterIndex() = default;

// The figures are a direct child of the document, made on first use and owned by it, so they are
// found again when the document is watched later.
DocumentLines& LetterIndex::linesOf(QTextDocument& document)
{
    if (auto* lines = document.findChild<DocumentLines*>(QString(), Qt::FindDirectChildrenOnly))
        return *lines;
    return *new DocumentLines(&document);
}

void LetterIndex::Attach(QTextDocument& document, std::vector<std::int32_t> counts)
{
    DocumentLines& lines = linesOf(document);
    // Counts from outside carry no G, C, N or letter string, so those are dropped until asked for
    // again.
    lines.dropComposition();
    lines.letters = std::move(counts);
    // The empty place after a final line break is a block of its own.
    if (document.lastBlock().length() <= 1)
        lines.letters.push_back(0);
    lines.total = 0;
    for (const std::int32_t count : lines.letters)
        lines.total += static_cast<std::uint64_t>(count);
    // Stamping the character count and revision lets Watch accept these figures without
    // recounting.
    lines.characters = document.characterCount();
    lines.revision = document.revision();
}

void LetterIndex::Watch(QTextDocument* document)
{
    // The document being left gets its revision stamped, so watching it again unedited reuses its
    // figures.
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
    // Figures from another revision, or not one per block, are counted afresh.
    if (lines_->revision != document_->revision()
        || lines_->letters.size() != static_cast<std::size_t>(document_->blockCount()))
        recountAll();
    sums_.resize(lines_->letters.size() + 1);
}

void LetterIndex::Watch(QTextDocument* document, std::vector<std::int32_t> counts)
{
    // Leaving the old document first, then attaching, lets the final Watch find the stamp matching
    // and skip the recount.
    Watch(nullptr);
    if (document)
        Attach(*document, std::move(counts));
    Watch(document);
}

void LetterIndex::Clear()
{
    if (lines_) {
        // Empty letters never match a block count, as a document has at least one block, so a
        // later Watch recounts.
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

std::vector<std::int32_t> LetterIndex::LineCounts() const
{
    if (!lines_ || !document_ || lines_->letters.empty())
        return {};
    const auto& letters = lines_->letters;
    const bool emptyLast = document_->lastBlock().length() <= 1;
    // The 0 for an empty last block is left out, giving one entry per line.
    return {letters.begin(), emptyLast ? letters.end() - 1 : letters.end()};
}

void LetterIndex::recountAll()
{
    DocumentLines& lines = *lines_;
    // G/C, N and the letter string are rebuilt only while they are kept.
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
        const seq::BaseCounts counts = CountLine(text, letterSet_);
        lines.letters.push_back(static_cast<std::int32_t>(counts.Letters()));
        lines.total += counts.Letters();
        if (composition) {
            lines.gc.push_back(static_cast<std::uint32_t>(counts.Gc()));
            lines.n.push_back(static_cast<std::uint32_t>(counts.n));
            AppendLetters(lines.text, text, letterSet_);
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
    // Turning composition on fills gc, n and text by counting every line again.
    recountAll();
}

void LetterIndex::ReleaseComposition()
{
    if (!lines_ || !lines_->composition)
        return;
    lines_->dropComposition();
    sumsUpTo_ = 0;
}

// A change that moves the characters (no new layout) is counted over the
// lines it touched, or over all when it cannot be placed among them.
void LetterIndex::contentsChange(int position, int charsRemoved, int charsAdded)
{
    if (!document_ || !lines_)
        return;
    DocumentLines& lines = *lines_;
    const int characters = document_->characterCount();
    // The net size of a real edit must match the change in character count; example: a relayout
    // reporting (0, 0, 100) on a 100-character text leaves the count unmoved, 0 ≠ 100, so nothing
    // is logged or emitted.
    if (characters - lines.characters != charsAdded - charsRemoved) {
        // No edit: a new layout tells of the whole text as added (0, 0,
        // its length) without changing a character.
        if (lines.letters.size() != static_cast<std::size_t>(document_->blockCount()))
            recountAll();
        return;
    }
    emit Edited();
    lines.characters = characters;
    // The total before the edit, from which the letters it removed are worked out.
    const std::uint64_t had = lines.total;
    const ChangedLines changed = LinesChanged(*document_, position, charsAdded, lines.letters.size());
    if (!changed.valid) {
        // Noted as the whole text replaced.
        recountAll();
        // A change that cannot be placed is logged as every old letter removed and every new one
        // inserted at 0.
        note(0, had, lines.total);
        return;
    }
    const auto [at, inserted] = recountChanged(position, charsAdded, changed);
    // Example: with had 50, replacing 3 letters by 5 leaves a total of 52 with 5 inserted, so 50 +
    // 5 − 52 = 3 removed.
    note(at, had + inserted - lines.total, inserted);
}

// Only the lines between the change's first and last place are counted
// again; the lines after it keep their figures and move up or down. The
// letters before the change are those of the lines before its first line
// (unchanged) and of the part of that line before it (unchanged too); the
// letters it removed are what the old lines of the span held beyond what
// their new text keeps around the inserted part.
std::pair<std::uint64_t, std::uint64_t> LetterIndex::recountChanged(int position, int charsAdded,
                                                                   const ChangedLines& changed)
{
    DocumentLines& lines = *lines_;
    const std::size_t first = changed.firstNumber;
    const auto at = static_cast<std::ptrdiff_t>(first);
    const auto oldEnd = static_cast<std::ptrdiff_t>(first + changed.oldSpan);
    const auto newEnd = static_cast<std::ptrdiff_t>(first + changed.newSpan);
    const std::uint64_t before = sumBefore(first).letters;
    std::uint64_t oldLetters = 0;
    for (auto i = at; i < oldEnd; ++i)
        oldLetters += static_cast<std::uint64_t>(lines.letters[static_cast<std::size_t>(i)]);
    // Entries after the span are shifted by inserting zeros or erasing at its old end, so later
    // lines keep their figures under their new numbers.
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
    std::uint64_t newLetters = 0, prefix = 0, inserted = 0;
    std::string added;  // the letters of the new lines, for the letters held
    QTextBlock block = changed.first;
    for (auto i = static_cast<std::size_t>(at); i < static_cast<std::size_t>(newEnd); ++i, block = block.next()) {
        const QString text = block.text();
        const seq::BaseCounts counts = CountLine(text, letterSet_);
        lines.letters[i] = static_cast<std::int32_t>(counts.Letters());
        newLetters += counts.Letters();
        if (lines.composition) {
            lines.gc[i] = static_cast<std::uint32_t>(counts.Gc());
            lines.n[i] = static_cast<std::uint32_t>(counts.n);
            AppendLetters(added, text, letterSet_);
        }
        // The part of this line's text that the change put there.
        const int start = block.position();
        // from and to clip the inserted range [position, position + charsAdded) to this line's
        // text as offsets within it; a line the insertion does not reach gives to ≤ from and adds
        // nothing.
        const int from = std::max(position, start) - start;
        const int to = std::min(position + charsAdded, start + static_cast<int>(text.size())) - start;
        if (i == first)
            prefix = CountLine(QStringView(text).left(from), letterSet_).Letters();
        if (to > from)
            inserted += CountLine(QStringView(text).mid(from, to - from), letterSet_).Letters();
    }
    if (lines.composition)
        lines.text.replace(static_cast<std::size_t>(before), static_cast<std::size_t>(oldLetters), added);
    sums_.resize(lines.letters.size() + 1);
    // Sums up to the first changed line stay valid; later ones are rebuilt when asked for.
    sumsUpTo_ = std::min(sumsUpTo_, first);
    lines.total = lines.total - oldLetters + newLetters;
    return {before + prefix, inserted};
}

void LetterIndex::note(std::uint64_t at, std::uint64_t removed, std::uint64_t inserted)
{
    using seq::features::Edit;
    // The letters before the change.
    const std::uint64_t before = (lines_ ? lines_->total : 0) + removed - inserted;
    // A replacement becomes a removal then an insertion at the same place; the insertion gets the
    // length left after the removal.
    if (removed > 0)
        edits_.push_back(Edit::Removal(at, removed, before));
    if (inserted > 0)
        edits_.push_back(Edit::Insertion(at, inserted, before - removed));
}

void LetterIndex::NoteReverse()
{
    edits_.push_back(seq::features::Edit::Reversal(lines_ && document_ ? lines_->total : 0));
}

const LetterIndex::Tally& LetterIndex::sumBefore(std::size_t line)
{
    const DocumentLines& lines = *lines_;
    line = std::min(line, lines.letters.size());
    // Extends the sums one line at a time only as far as asked; gc and n are summed only while
    // composition is kept.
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
    // A position past the end of the text finds no block and gives every letter.
    if (!block.isValid())
        return sumBefore(lines_->letters.size()).letters;
    const std::uint64_t above = sumBefore(static_cast<std::size_t>(block.blockNumber())).letters;
    const QString text = block.text();
    return above + CountLine(QStringView(text).left(position - block.position()), letterSet_).Letters();
}

LetterIndex::Tally LetterIndex::Before(int position)
{
    if (!document_)
        return {};
    // Asking for G/C and N turns composition on, with a full recount the first time.
    ensureComposition();
    const QTextBlock block = document_->findBlock(std::max(0, position));
    if (!block.isValid())
        return Total();
    Tally tally = sumBefore(static_cast<std::size_t>(block.blockNumber()));
    const QString text = block.text();
    const seq::BaseCounts part = CountLine(QStringView(text).left(position - block.position()), letterSet_);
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
    // Counts left down over the line's letters; the letter met when it is 0 is the one asked for.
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

