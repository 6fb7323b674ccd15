#include "Unit2.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextDocumentLayout>
#include <QPushButton>
#include <QTextDocument>
#include <algorithm>
#include <limits>
#include <unordered_map>

#include "DiscardQuestion.h"
#include "FeatureEditor.h"
#include "MapWindow.h"
#include "SequenceLines.h"
#include "SequenceTools.h"
#include "TextReadAside.h"
#include "Unit1.h"
#include "forms/BusyCursor.h"
#include "forms/Dialogs.h"
#include "forms/Text.h"
#include "seq/Annotation.h"
#include "seq/LetterSet.h"
#include "seq/Letters.h"
#include "seq/Writers.h"

TForm2* Form2 = nullptr;

namespace {

// A label that grows with its text, from its top-left corner.
void setAutoSizedText(QLabel* label, const QString& text, int minWidth)
{
    label->setText(text);
    label->resize(std::max(minWidth, label->sizeHint().width()), label->height());
}

}  // namespace

TForm2::TForm2(QWidget* parent) : forms::TForm(parent), prepared_(this)
{
    CreateControls();
    createReadAside();
    LettersPerLine = 60;
    index_.Watch(Memo1->document());
    connect(&index_, &LetterIndex::Edited, this, &TForm2::memo1Edited);
    // The window owns its tools window, as its Qt child.
    Tools = new SequenceTools(this, Memo1, index_);
    connect(Tools, &SequenceTools::CaretPlaced, this, [this] { UpdateCounter(); });
    Tools->SetAnnotationSource([this] { return AnnotationNow(); });
    connect(Memo2, &QPlainTextEdit::textChanged, Tools, &SequenceTools::AnnotationEdited);
    connect(Edit1, &QLineEdit::textChanged, Tools, &SequenceTools::AnnotationEdited);
    createMap();
    featureEditor_ = std::make_unique<FeatureEditor>(*this, index_);
}

TForm2::~TForm2()
{
    // The tools window goes with the window's children, after the index it
    // reads: it is hidden and unhooked first, so that nothing of it reads
    // the index again.
    Tools->hide();
    Tools->disconnect(this);
    disconnect(Tools);
    index_.Clear();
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
    if (letterSet() == seq::LetterSet::Iupac)
        return seq::CleanSequence(text, mode, seq::LetterSet::Iupac);
    return Form1 ? Form1->CleanSequence(text, mode) : seq::CleanSequence(text, mode);
}

const std::string& TForm2::tagSq() const
{
    static const std::string sq = "SQ";
    return Form1 ? Form1->TagSq : sq;
}

const std::string& TForm2::headerTag(const seq::SeqUnit& entry) const
{
    static const std::string origin = "ORIGIN";
    if (entry.Type == seq::Kind::GenBank)
        return Form1 ? Form1->TagOrigin : origin;
    return tagSq();
}

// ---------------------------------------------------------------------------
// The sequence view and its counter.

void TForm2::ShowSequence(const std::string& sequence)
{
    // The whole laid-out text is built once and set in one go: adding a
    // hundred thousand lines one by one would take seconds. Each line is
    // GroupByTen of its letters followed by a line break, as if added to a
    // cleared memo.
    prepared_.Drop();
    stopReadingAgain();
    shownLetters_.reset();
    const auto width = static_cast<std::size_t>(LettersPerLine);
    const bool clean = seq::CountLetters(sequence, letterSet()) == sequence.size();
    const bool prepare = clean && sequence.size() >= kPrepareFrom;
    // While the window opens, the reverse complement of a long sequence is
    // laid out on the second core as this one lays out the letters, so it
    // is ready about when the window shows. In a window already shown, the
    // letters the user waits for come first.
    const bool reverseFirst = !isVisible();
    if (prepare && reverseFirst)
        prepared_.Prepare(sequence, width);
    std::vector<std::int32_t> counts;
    const std::string text = LayOutLetters(sequence, width, counts);
    // Setting the text is no edit: the index takes the counts of the layout.
    index_.Watch(nullptr);
    Memo1->setPlainText(forms::FromBytes(text));
    index_.Watch(Memo1->document(), std::move(counts));

    // Until Memo1 changes, its cleaned lines are these letters.
    if (clean)
        shownLetters_ = sequence;
    if (prepare && !reverseFirst)
        prepared_.Prepare(sequence, width);
}

// The first change of the laid-out text makes the letters it showed, and
// their prepared reverse complement, stale.
void TForm2::memo1Edited()
{
    readAgainLater();
    if (!shownLetters_)
        return;
    shownLetters_.reset();
    prepared_.Drop();
}

void TForm2::UpdateCounter()
{
    // The lines above the caret by their counts, and the part of the
    // caret's line left of it; a selection counts as a caret at its end.
    Label4->setText(QString::number(index_.LettersBefore(Memo1->textCursor().selectionEnd())));
}

void TForm2::Memo1Click(QObject*)
{
    UpdateCounter();
}

void TForm2::Memo1KeyUp(QObject*, std::uint16_t& Key, Qt::KeyboardModifiers)
{
    // The recount that a key other than an arrow key (37 to 40) asks for has
    // been done already: the letter index recounts the lines of every change
    // of the text as it is made, however it was made.
    Q_UNUSED(Key);
    UpdateCounter();
}

void TForm2::FormClose(QObject*)
{
    openedLetters_ = nullptr;
    prepared_.Drop();
    stopReadingAgain();
    index_.Clear();
    shownLetters_.reset();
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
        index_.SetLetterSet(seq::LettersOf(*entry));
        Tools->SetCutShort(entry->CutShort);
        ShowSequence(entry->Sequence);
        index_.ClearEdits();
        // The edits are counted in the letters shown: the entry's own, unless
        // they held other bytes.
        openedCleaned_.clear();
        openedLetters_ = &entry->Sequence;
        if (!shownLetters_ && seq::CountLetters(entry->Sequence, letterSet()) != entry->Sequence.size()) {
            openedCleaned_ = cleanSequence(entry->Sequence, 0);
            openedLetters_ = &openedCleaned_;
        }
        QStringList info;
        info.reserve(static_cast<qsizetype>(entry->Info.size()));
        for (const std::string& line : entry->Info)
            info.append(forms::FromBytes(line));
        Memo2->SetLines(info);
        Edit1->setText(forms::FromBytes(entry->Name));
        // A new entry: the features view starts afresh, and a long
        // identifier shows from its start.
        Tools->AnnotationEdited();
        Edit1->setCursorPosition(0);
        featureEditor_->Reset();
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
    if (shownLetters_)
        return mode == 0 ? *shownLetters_ : cleanSequence(*shownLetters_, mode);
    return cleanSequence(forms::ToBytes(Memo1->toPlainText()), mode);
}

std::vector<std::string> TForm2::memo2Lines(const std::vector<std::string>& shown) const
{
    // An annotation line that is shown as it was keeps its own bytes, wherever
    // it now stands; a changed one is stored as typed. A line of ASCII
    // characters can only have come from those same bytes, so only the
    // others are looked up among the lines shown.
    std::unordered_map<QString, std::size_t> at;
    auto lookUp = [&](const QString& line) -> const std::string* {
        if (at.empty())
            for (std::size_t j = shown.size(); j-- > 0;)
                at[forms::FromBytes(shown[j])] = j;
        const auto found = at.find(line);
        return found != at.end() ? &shown[found->second] : nullptr;
    };
    const QStringList lines = Memo2->Lines();
    std::vector<std::string> bytes;
    bytes.reserve(static_cast<std::size_t>(lines.size()));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        const auto index = static_cast<std::size_t>(i);
        const bool ascii = std::all_of(line.begin(), line.end(), [](QChar c) { return c.unicode() < 0x80; });
        if (ascii)
            bytes.push_back(line.toLatin1().toStdString());
        else if (index < shown.size() && forms::FromBytes(shown[index]) == line)
            bytes.push_back(shown[index]);
        else if (const std::string* found = lookUp(line))
            bytes.push_back(*found);
        else
            bytes.push_back(forms::ToBytes(line));
    }
    return bytes;
}

void TForm2::Button1Click(QObject*)
{
    seq::SeqUnit* entry = EditedEntry;
    if (!entry) {
        Close();
        return;
    }
    AnnotationSource source = annotationOf(*entry);
    std::string letters = memo1Letters(0);
    // Letters that moved under the annotation: the user chooses whether it
    // follows them before anything is stored.
    if (openedLetters_ && AnnotationFollowsLetters(*entry) && !source.Edits().empty()) {
        seq::features::AnnotationUpdate update =
            seq::features::UpdateAnnotation(source.Before(), letters, source.Edits());
        if (update.changed) {
            switch (AskAnnotationUpdate(this, update)) {
            case AnnotationAnswer::Cancel: return;
            case AnnotationAnswer::Keep: break;
            case AnnotationAnswer::Update:
                source.annotation.Name = std::move(update.name);
                source.annotation.Info = std::move(update.info);
                break;
            }
        }
    }
    // Letters typed into an entry that keeps every IUPAC letter stay, unless
    // the annotation saved no longer makes it such a record.
    if (letterSet() == seq::LetterSet::Iupac) {
        seq::EntryView saved;
        saved.Type = entry->Type;
        saved.Name = source.annotation.Name;
        saved.Info = seq::InfoLines(source.annotation.Info);
        if (!seq::KeepsIupacLetters(saved))
            letters = seq::CleanSequence(letters, 0);
    }
    entry->Name = std::move(source.annotation.Name);
    entry->Sequence = std::move(letters);
    entry->Info = std::move(source.annotation.Info);
    Saved = true;
    Close();
}

AnnotationSource TForm2::annotationOf(const seq::SeqUnit& entry) const
{
    AnnotationSource source;
    source.annotation.Name = forms::ToBytesKeeping(Edit1->text(), entry.Name);
    source.annotation.Type = entry.Type;
    source.annotation.FileFormat = entry.FileFormat;
    // A GenBank entry's annotation ends with its ORIGIN line, any other's
    // with its SQ line.
    source.annotation.Info = seq::KeptInfo(memo2Lines(entry.Info), headerTag(entry));
    if (openedLetters_)
        source.openedLetters = *openedLetters_;
    source.edits = &index_.Edits();
    return source;
}

std::optional<AnnotationSource> TForm2::AnnotationNow() const
{
    if (!EditedEntry || !openedLetters_)
        return std::nullopt;
    return annotationOf(*EditedEntry);
}

void TForm2::Button2Click(QObject*)
{
    if (EntryChanged() && !AskDiscardChanges(this))
        return;
    Saved = false;
    discardAnswered_ = true;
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
    index_.NoteReverse();
    setAutoSizedText(Label5, Reversed ? QStringLiteral("Sequence reversed") : QString(), 3);
    // The readout counted while the index was between documents.
    if (Tools->isVisible())
        Tools->UpdateReadout();
}

// Shows the prepared reverse complement, if there is one for what Memo1
// shows, by swapping documents.
bool TForm2::swapToPrepared()
{
    if (!shownLetters_)
        return false;
    std::optional<PreparedReverse::View> reversed = prepared_.Take();
    if (!reversed)
        return false;
    // The document shown now becomes the prepared view of the next press:
    // the reverse complement of the reverse complement is these letters.
    // Each document carries its letter counts with it. The memo would
    // delete a document of its own when another takes its place.
    std::unique_ptr<QTextDocument> shown(Memo1->document());
    shown->setParent(nullptr);
    PreparedReverse::View kept{std::move(*shownLetters_), std::move(shown)};
    shownLetters_ = std::move(reversed->letters);
    swapInDocument(std::move(reversed->document));
    prepared_.Keep(std::move(kept));
    return true;
}

void TForm2::swapInDocument(std::unique_ptr<QTextDocument> document)
{
    if (!qobject_cast<QPlainTextDocumentLayout*>(document->documentLayout()))
        document->setDocumentLayout(new QPlainTextDocumentLayout(document.get()));
    document->setDefaultFont(Memo1->font());
    // The memo holds the document it shows; it goes with the memo unless
    // the next swap takes it back.
    document->setParent(Memo1);
    QTextDocument* showing = document.release();
    index_.Watch(nullptr);
    Memo1->setDocument(showing);
    index_.Watch(showing);
}

void TForm2::FormResize(QObject*)
{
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
