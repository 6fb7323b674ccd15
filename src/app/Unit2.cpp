#include "Unit2.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextDocumentLayout>
#include <QPushButton>
#include <QTextBlock>
#include <QTextDocument>
#include <QThread>
#include <algorithm>
#include <limits>
#include <string_view>
#include <unordered_map>

#include "Unit1.h"
#include "forms/BusyCursor.h"
#include "forms/Dialogs.h"
#include "forms/Text.h"
#include "seq/Letters.h"
#include "seq/Writers.h"

TForm2* Form2 = nullptr;

namespace {

// The number of sequence letters in a line, as CleanSequence in mode 0 would
// keep them. A character beyond ASCII becomes bytes of 0x80 and above, none of
// which is a letter, so counting the characters counts the line's bytes.
std::int32_t lettersIn(QStringView text)
{
    std::int32_t count = 0;
    for (QChar c : text) {
        const char16_t u = c.unicode();
        count += u < 0x80 && seq::IsSequenceLetter(static_cast<unsigned char>(u));
    }
    return count;
}

// Sequences from this length on get their reverse complement prepared aside.
constexpr std::size_t kPrepareFrom = 200000;

// The laid-out text of `letters` (each line GroupByTen of its letters and a
// line break) and the letters of each line.
std::string layOut(std::string_view letters, std::size_t width, std::vector<std::int32_t>& counts)
{
    std::string text;
    text.reserve(letters.size() + letters.size() / 10 + letters.size() / width + 2);
    counts.clear();
    counts.reserve(letters.size() / width + 1);
    for (std::size_t pos = 0; pos < letters.size(); pos += width) {
        const std::string_view part = letters.substr(pos, width);
        seq::AppendGroupByTen(text, part);
        text.push_back('\n');
        counts.push_back(static_cast<std::int32_t>(part.size()));
    }
    return text;
}

// A label that grows with its text, from its top-left corner.
void setAutoSizedText(QLabel* label, const QString& text, int minWidth)
{
    label->setText(text);
    label->resize(std::max(minWidth, label->sizeHint().width()), label->height());
}

}  // namespace

TForm2::TForm2(QWidget* parent) : forms::TForm(parent)
{
    CreateControls();
    LettersPerLine = 60;
    connect(Memo1->document(), &QTextDocument::contentsChange, this, &TForm2::memo1ContentsChange);
}

TForm2::~TForm2()
{
    dropPrepared();
    reapRetired(true);
    LineCounts.clear();
    LineCounts.shrink_to_fit();
}

void TForm2::showEvent(QShowEvent* event)
{
    forms::TForm::showEvent(event);
    // The frame exists only once the window shows: the outer size and the
    // limits set before counted none.
    if (!shownBefore_) {
        shownBefore_ = true;
        SetWindowBounds();
    }
}

std::string TForm2::GroupByTen(const std::string& text)
{
    return seq::GroupByTen(text);
}

std::string TForm2::cleanSequence(const std::string& text, std::int16_t mode) const
{
    // The letter rule belongs to the main window, which exists whenever this
    // one does in the program.
    return Form1 ? Form1->CleanSequence(text, mode) : seq::CleanSequence(text, mode);
}

const std::string& TForm2::tagSq() const
{
    static const std::string sq = "SQ";
    return Form1 ? Form1->TagSq : sq;
}

// ---------------------------------------------------------------------------
// The sequence view and its counter.

void TForm2::ShowSequence(const std::string& sequence)
{
    // The whole laid-out text is built once and set in one go: adding a
    // hundred thousand lines one by one would take seconds. Each line is
    // GroupByTen of its letters followed by a line break, as if added to a
    // cleared memo.
    dropPrepared();
    const std::string_view letters(sequence);
    const std::string text = layOut(letters, static_cast<std::size_t>(LettersPerLine), LineCounts);

    showingSequence_ = true;
    Memo1->setPlainText(forms::FromBytes(text));
    showingSequence_ = false;
    blockCount_ = Memo1->document()->blockCount();
    countsInStep_ = true;
    // Until Memo1 changes, its cleaned lines are these letters.
    memo1AsShown_ = seq::CountLetters(letters) == letters.size();
    if (memo1AsShown_)
        shownLetters_ = sequence;
    else
        shownLetters_.clear();
    if (memo1AsShown_ && letters.size() >= kPrepareFrom)
        prepareReverse();
}

void TForm2::prepareReverse()
{
    dropPrepared();
    preparedValid_ = true;
    preparingResult_ = std::make_shared<PreparedView>();
    QThread* gui = thread();
    preparing_ = std::thread([result = preparingResult_, letters = shownLetters_, gui,
                              width = static_cast<std::size_t>(LettersPerLine)]() mutable {
        // Only plain data and a document with no layout and no parent are
        // touched here; the document moves to the window's thread at the end,
        // unless the view went stale meanwhile.
        struct Done {
            PreparedView& view;
            ~Done() { view.finished = true; }
        } done{*result};
        std::string reversed = seq::ReverseComplement(letters);
        letters = std::string();
        const std::string text = layOut(reversed, width, result->counts);
        if (result->unwanted)
            return;
        auto* document = new QTextDocument;
        document->setUndoRedoEnabled(false);
        document->setPlainText(forms::FromBytes(text));
        document->setUndoRedoEnabled(true);
        if (result->unwanted) {
            delete document;
            return;
        }
        document->moveToThread(gui);
        result->letters = std::move(reversed);
        result->document = document;
    });
}

void TForm2::finishPreparing()
{
    if (!preparing_.joinable())
        return;
    preparing_.join();
    prepared_ = std::move(preparingResult_);
    if (prepared_ && prepared_->document)
        prepared_->document->setParent(this);
}

void TForm2::dropPrepared()
{
    preparedValid_ = false;
    if (preparing_.joinable()) {
        preparingResult_->unwanted = true;
        retired_.push_back(RetiredWorker{std::move(preparing_), std::move(preparingResult_)});
    }
    reapRetired(false);
    if (prepared_ && prepared_->document != Memo1->document())
        delete prepared_->document;
    prepared_.reset();
}

void TForm2::reapRetired(bool wait)
{
    for (auto it = retired_.begin(); it != retired_.end();) {
        if (!wait && !it->result->finished) {
            ++it;
            continue;
        }
        it->worker.join();
        delete it->result->document;  // made before the worker saw it was unwanted
        it = retired_.erase(it);
    }
}

void TForm2::attachMemo1Document(QTextDocument* document)
{
    QTextDocument* old = Memo1->document();
    disconnect(old, &QTextDocument::contentsChange, this, &TForm2::memo1ContentsChange);
    // The memo deletes a document it owns when another takes its place; this
    // window keeps both.
    old->setParent(this);
    if (!qobject_cast<QPlainTextDocumentLayout*>(document->documentLayout()))
        document->setDocumentLayout(new QPlainTextDocumentLayout(document));
    document->setDefaultFont(Memo1->font());
    showingSequence_ = true;
    Memo1->setDocument(document);
    showingSequence_ = false;
    connect(document, &QTextDocument::contentsChange, this, &TForm2::memo1ContentsChange);
}

bool TForm2::swapToPrepared()
{
    if (!memo1AsShown_ || !preparedValid_)
        return false;
    finishPreparing();
    if (!prepared_ || !prepared_->document)
        return false;
    // The document shown now becomes the prepared view of the next press:
    // the reverse complement of the reverse complement is these letters.
    auto next = std::make_shared<PreparedView>();
    next->letters = std::move(shownLetters_);
    next->counts = std::move(LineCounts);
    next->document = Memo1->document();
    attachMemo1Document(prepared_->document);
    shownLetters_ = std::move(prepared_->letters);
    LineCounts = std::move(prepared_->counts);
    prepared_ = std::move(next);
    preparedValid_ = true;
    blockCount_ = Memo1->document()->blockCount();
    countsInStep_ = true;
    memo1AsShown_ = true;
    return true;
}

void TForm2::recountAllLines()
{
    const QTextDocument* doc = Memo1->document();
    const qsizetype lines = Memo1->LineCount();
    LineCounts.clear();
    LineCounts.reserve(static_cast<std::size_t>(lines));
    QTextBlock block = doc->firstBlock();
    for (qsizetype i = 0; i < lines; ++i, block = block.next())
        LineCounts.push_back(lettersIn(block.text()));
    blockCount_ = doc->blockCount();
    countsInStep_ = true;
}

// Every change of Memo1's text reaches here, however it was made (typing,
// pasting through the keyboard or the context menu, undo and redo, dropping),
// with the range it replaced. Only the counts of the lines in that range are
// redone, so LineCounts always holds the count of every line and the key
// release has nothing left to recount.
void TForm2::memo1ContentsChange(int position, int charsRemoved, int charsAdded)
{
    Q_UNUSED(charsRemoved);
    if (showingSequence_)
        return;
    if (memo1AsShown_) {
        memo1AsShown_ = false;
        shownLetters_.clear();
        shownLetters_.shrink_to_fit();
        dropPrepared();
    }
    const QTextDocument* doc = Memo1->document();
    const int blocks = doc->blockCount();
    // Counts per block: the lines, and 0 for an empty last block.
    if (!countsInStep_ || LineCounts.size() + 1 < static_cast<std::size_t>(blockCount_)
        || LineCounts.size() > static_cast<std::size_t>(blockCount_)) {
        recountAllLines();
        return;
    }
    LineCounts.resize(static_cast<std::size_t>(blockCount_), 0);

    const QTextBlock first = doc->findBlock(position);
    QTextBlock last = doc->findBlock(position + charsAdded);
    if (!last.isValid())
        last = doc->lastBlock();
    const int firstNumber = first.isValid() ? first.blockNumber() : -1;
    const int newSpan = last.blockNumber() - firstNumber + 1;
    const int oldSpan = newSpan - (blocks - blockCount_);
    if (firstNumber < 0 || newSpan < 1 || oldSpan < 1
        || static_cast<std::size_t>(firstNumber) + static_cast<std::size_t>(oldSpan) > LineCounts.size()) {
        recountAllLines();
        return;
    }

    const auto at = LineCounts.begin() + firstNumber;
    if (newSpan > oldSpan)
        LineCounts.insert(at + oldSpan, static_cast<std::size_t>(newSpan - oldSpan), 0);
    else if (newSpan < oldSpan)
        LineCounts.erase(at + newSpan, at + oldSpan);
    QTextBlock block = first;
    for (int i = 0; i < newSpan; ++i, block = block.next())
        LineCounts[static_cast<std::size_t>(firstNumber + i)] = lettersIn(block.text());
    blockCount_ = blocks;
    if (doc->lastBlock().length() <= 1)  // the empty place after a final line break
        LineCounts.pop_back();
}

void TForm2::UpdateCounter()
{
    const forms::TMemo::Caret caret = Memo1->CaretPos();
    // The lines above the caret, as far as their counts go.
    const std::size_t above = std::min(static_cast<std::size_t>(caret.Y), LineCounts.size());
    std::uint64_t total = 0;
    for (std::size_t i = 0; i < above; ++i)
        total += static_cast<std::uint64_t>(LineCounts[i]);
    // The part of the caret's line left of the caret.
    if (caret.Y < Memo1->LineCount())
        total += static_cast<std::uint64_t>(lettersIn(QStringView(Memo1->Line(caret.Y)).left(caret.X)));
    Label4->setText(QString::number(total));
}

void TForm2::Memo1Click(QObject*)
{
    UpdateCounter();
}

void TForm2::Memo1KeyUp(QObject*, std::uint16_t& Key, Qt::KeyboardModifiers)
{
    // The arrow keys (37 to 40) only move the caret. Any other key may have
    // changed the text; the recount from the line above the caret to the end
    // would find the counts that the change notification has already stored
    // for every line, so only counts that fell out of step are rebuilt.
    const bool arrow = Key >= 37 && Key <= 40;
    if (!arrow && (!countsInStep_ || LineCounts.size() != static_cast<std::size_t>(Memo1->LineCount())))
        recountAllLines();
    UpdateCounter();
}

void TForm2::FormClose(QObject*)
{
    dropPrepared();
    LineCounts.clear();
    countsInStep_ = false;
    memo1AsShown_ = false;
    shownLetters_.clear();
    shownLetters_.shrink_to_fit();
}

// ---------------------------------------------------------------------------
// Editing an entry.

bool TForm2::EditEntry(seq::SeqUnit* entry)
{
    if (!entry)
        return false;
    // The sequence view counts its characters in int: a sequence whose
    // laid-out text would not fit there is refused instead of overflowing.
    const std::uint64_t letters = entry->Sequence.size();
    if (letters + letters / 10 + letters / 60 + 2 >= static_cast<std::uint64_t>(std::numeric_limits<int>::max())) {
        forms::ShowMessage(QStringLiteral("The sequence is too long for the edit window"));
        return false;
    }
    {
        forms::BusyCursor busy;  // a long sequence takes a moment to lay out
        EditedEntry = entry;
        Label4->setText(QStringLiteral("Click on Sequence window"));
        Saved = false;
        Reversed = false;
        setAutoSizedText(Label5, QString(), 3);
        ShowSequence(entry->Sequence);
        QStringList info;
        info.reserve(static_cast<qsizetype>(entry->Info.size()));
        for (const std::string& line : entry->Info)
            info.append(forms::FromBytes(line));
        Memo2->SetLines(info);
        Edit1->setText(forms::FromBytes(entry->Name));
        Memo1->setFocus();
    }
    ShowModal();
    return Saved;
}

std::string TForm2::memo1Letters(std::int16_t mode) const
{
    // Untouched since it was laid out, Memo1 holds just the letters it was
    // given. Otherwise the text is read once; the line breaks between its
    // lines are no letters, so cleaning it whole gives the lines cleaned one
    // by one.
    if (memo1AsShown_)
        return mode == 0 ? shownLetters_ : cleanSequence(shownLetters_, mode);
    return cleanSequence(forms::ToBytes(Memo1->toPlainText()), mode);
}

void TForm2::Button1Click(QObject*)
{
    seq::SeqUnit* entry = EditedEntry;
    if (!entry) {
        Close();
        return;
    }
    entry->Name = forms::ToBytesKeeping(Edit1->text(), entry->Name);
    entry->Sequence = memo1Letters(0);

    // An annotation line that is shown as it was keeps its own bytes, wherever
    // it now stands; a changed one is stored as typed.
    std::vector<std::string> old = std::move(entry->Info);
    std::unordered_map<QString, std::size_t> shown;
    for (std::size_t j = old.size(); j-- > 0;)
        shown[forms::FromBytes(old[j])] = j;
    const QStringList lines = Memo2->Lines();
    const std::string& sq = tagSq();
    entry->Info.clear();
    bool ended = false;
    for (qsizetype i = 0; i < lines.size() && !ended; ++i) {
        const QString& line = lines[i];
        const auto index = static_cast<std::size_t>(i);
        std::string bytes;
        if (index < old.size() && forms::FromBytes(old[index]) == line)
            bytes = old[index];
        else if (const auto found = shown.find(line); found != shown.end())
            bytes = old[found->second];
        else
            bytes = forms::ToBytes(line);
        ended = seq::BeginsWith(bytes, sq);
        entry->Info.push_back(std::move(bytes));
    }
    if (!ended)
        entry->Info.push_back(sq);

    Saved = true;
    Close();
}

void TForm2::Button2Click(QObject*)
{
    Saved = false;
    Close();
}

void TForm2::Button3Click(QObject*)
{
    Reversed = !Reversed;
    forms::BusyCursor busy;
    if (!swapToPrepared()) {
        std::string letters = memo1Letters(1);
        std::reverse(letters.begin(), letters.end());
        ShowSequence(letters);
    }
    setAutoSizedText(Label5, Reversed ? QStringLiteral("Sequence reversed") : QString(), 3);
}

void TForm2::FormResize(QObject*)
{
    if (!resizedBefore_) {
        LastHeight = InitialHeight;
        resizedBefore_ = true;
    }
    const int d = Height() - LastHeight;
    if (d != 0) {
        const QList<QWidget*> grows{Memo1, Memo2};
        for (QWidget* control : grows)
            control->resize(control->width(), control->height() + d);
        const QList<QWidget*> moves{Button1, Button2, GroupBox1, Button3, Label5};
        for (QWidget* control : moves)
            control->move(control->x(), control->y() + d);
    }
    LastHeight = Height();
}
