// Letter numbers over a text document: how many sequence letters stand
// before a place in the text, where the n-th letter stands, and the letters
// themselves. Letters are what the edit window's counter counts (a, c, g, t,
// n in either case); every other character (the blanks between groups, line
// breaks, digits) counts for nothing.
//
// Per line it keeps the letters, G and C, and N, with running sums over the
// lines, so that a place maps to its letter number by one sum and one line,
// and a letter number to its place by a binary search and one line. The
// letters themselves are gathered on the walk that counts the lines. A change
// of the text recounts only the lines it touched and patches the letters
// there; the sums are brought up to date only when asked for.
#pragma once

#include <QObject>
#include <QPointer>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "seq/Composition.h"

class QTextDocument;

class LetterIndex : public QObject {
    Q_OBJECT
public:
    explicit LetterIndex(QObject* parent = nullptr);

    // Follows `document` from now on (nullptr: none, and the counts go).
    void Watch(QTextDocument* document);
    QTextDocument* Document() const { return document_; }

    struct Tally {
        std::uint64_t letters = 0, gc = 0, n = 0;
        std::uint64_t Known() const { return letters - n; }  // A, C, G and T
    };
    // The letters before document position `position`.
    Tally Before(int position);
    std::uint64_t LettersBefore(int position) { return Before(position).letters; }
    // All letters of the document.
    Tally Total();
    // The document position of the letter with 0-based number `index`
    // (less than Total().letters).
    int PositionOfLetter(std::uint64_t index);
    // The letters of the whole text, upper-cased.
    const std::string& Letters();

private:
    struct LineTally {
        std::uint32_t letters = 0, gc = 0, n = 0;
    };
    static LineTally countLine(const QString& text);
    void contentsChange(int position, int charsRemoved, int charsAdded);
    void rebuild();
    void ensureCounts();
    void ensureSums(std::size_t lines);
    void extendSums(std::size_t lines);  // from the counts as they stand

    QPointer<QTextDocument> document_;
    bool stale_ = true;         // the per-line counts must be made afresh
    int blockCount_ = 0;        // the document's blocks when the counts were last right
    std::vector<LineTally> lines_;  // one per block
    std::vector<Tally> sums_;       // sums_[i]: the lines before line i; right up to sumsUpTo_
    std::size_t sumsUpTo_ = 0;
    std::string letters_;
    bool lettersRight_ = false;
};
