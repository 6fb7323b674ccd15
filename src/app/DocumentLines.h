// The figures of one document's lines, as the letter index keeps them: the
// letters of each line, and once asked for their G and C, N and the letters
// of all lines as one string. Kept on the document as its child, so that
// they go with it wherever it is shown and go when it goes.
#pragma once

#include <QObject>
#include <QStringView>
#include <QTextBlock>
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "seq/Composition.h"
#include "seq/LetterSet.h"

class QTextDocument;

// One entry per block: the last block, when empty, has 0 letters.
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


// Appends the letters of `text` in `set` to `out`, upper-cased.
void AppendLetters(std::string& out, QStringView text, seq::LetterSet set);

// The letters of a line by base. In the IUPAC set the letters beyond A, C,
// G, T and N count with N: letters, but no known base.
seq::BaseCounts CountLine(QStringView text, seq::LetterSet set);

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
ChangedLines LinesChanged(const QTextDocument& document, int position, int charsAdded, std::size_t blocksBefore);
