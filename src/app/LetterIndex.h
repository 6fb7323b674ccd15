// The letters of the edit window's sequence view, line by line: how many
// sequence letters stand before a place in the text, where the n-th letter
// stands, and the letters themselves. Letters are what the window's counter
// counts (a, c, g, t, n in either case; every IUPAC letter for an entry that
// keeps them); every other character (the blanks between groups, line
// breaks, digits) counts for nothing.
//
// The figures of each line are kept on the document they describe, so a
// document laid out aside and swapped in brings its own. The index follows
// every change of the text (typing, pasting by keyboard or menu, undo and
// redo, dropping), recounting only the lines the change touched; running
// sums over the lines are brought up to date only as far as they are asked
// for. G and C, N and the letters as one string are gathered only once the
// sequence tools ask for them, and kept up from then on.
#pragma once

#include <QObject>
#include <QPointer>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "seq/LetterSet.h"
#include "seq/features/Location.h"

class DocumentLines;
class QTextDocument;
struct ChangedLines;

class LetterIndex : public QObject {
    Q_OBJECT
public:
    explicit LetterIndex(QObject* parent = nullptr);
    ~LetterIndex() override;

    // Puts on `document`, whose text has just been set to these lines, the
    // letters of each of them (`counts`, one per line). Called from the
    // thread that owns the document.
    static void Attach(QTextDocument& document, std::vector<std::int32_t> counts);

    // Follows `document` from now on (nullptr: none). A document that has
    // its figures on it keeps them; any other is counted afresh.
    void Watch(QTextDocument* document);
    // The same for a document whose text was just set to lines of `counts`.
    void Watch(QTextDocument* document, std::vector<std::int32_t> counts);
    QTextDocument* Document() const { return document_; }

    // The letters counted: the letter rule's, or every IUPAC letter for an
    // entry that keeps them (seq::LettersOf). Set before the entry's text is
    // watched; the letters beyond A, C, G, T and N count in the tallies' N.
    void SetLetterSet(seq::LetterSet set) { letterSet_ = set; }
    seq::LetterSet CountedSet() const { return letterSet_; }
    // True for a character the counter counts as a letter.
    bool IsLetter(char16_t c) const;
    // Stops following and lets the figures go.
    void Clear();

    struct Tally {
        std::uint64_t letters = 0, gc = 0, n = 0;
        std::uint64_t Known() const { return letters - n; }  // A, C, G and T
    };
    // The letters before document position `position`.
    std::uint64_t LettersBefore(int position);
    // The same with their G and C and N.
    Tally Before(int position);
    // All letters of the document.
    Tally Total();
    // The document position of the letter with 0-based number `index`
    // (less than Total().letters).
    int PositionOfLetter(std::uint64_t index);
    // The letters of the whole text, upper-cased.
    const std::string& Letters();
    // Lets G and C, N and the letters go until they are asked for again.
    void ReleaseComposition();

    // Every change of the letters of the followed documents, in the order
    // made, as the feature locations follow them: edits as the document
    // reports them (undo and redo included; a replacement is a removal then
    // an insertion at the same place), and the reverse complements noted
    // with NoteReverse. Setting a whole text through Watch with counts is no
    // edit.
    const std::vector<seq::features::Edit>& Edits() const { return edits_; }
    void ClearEdits() { edits_.clear(); }
    // The followed document now shows the reverse complement of the
    // letters it showed.
    void NoteReverse();

    // The letters on each block of the document (the last, when empty, has
    // 0), and on each of its lines (a last line that is empty, the place
    // after a final line break, is no line).
    const std::vector<std::int32_t>& LineLetters() const;
    std::vector<std::int32_t> LineCounts() const;

signals:
    // The text changed by an edit (not by Watch with counts).
    void Edited();

private:
    static DocumentLines& linesOf(QTextDocument& document);
    void contentsChange(int position, int charsRemoved, int charsAdded);
    // Recounts the lines of a change placed among the known ones; returns
    // the letters before it and the letters it inserted.
    std::pair<std::uint64_t, std::uint64_t> recountChanged(int position, int charsAdded, const ChangedLines& changed);
    // Logs a change of `removed` letters to `inserted` after the first `at`.
    void note(std::uint64_t at, std::uint64_t removed, std::uint64_t inserted);
    void recountAll();
    void ensureComposition();
    // The running sums of the lines before line `line`, made right up to it.
    const Tally& sumBefore(std::size_t line);

    QPointer<QTextDocument> document_;
    DocumentLines* lines_ = nullptr;  // kept on document_
    // sums_[i]: the lines before line i; right up to sumsUpTo_.
    std::vector<Tally> sums_;
    std::size_t sumsUpTo_ = 0;
    std::vector<seq::features::Edit> edits_;
    seq::LetterSet letterSet_ = seq::LetterSet::Plain;
};
