// The lines of the edit window's sequence view: how letters are laid out on
// them, and how the letters on one of them are counted.
#pragma once

#include <QStringView>
#include <QTextBlock>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

// The laid-out text of `letters`: `width` letters a line, grouped by ten,
// each line ending in a line break. `counts` gets the letters of each line.
std::string LayOutLetters(std::string_view letters, std::size_t width, std::vector<std::int32_t>& counts);

// The number of sequence letters in a line, as CleanSequence in mode 0 would
// keep them.
std::int32_t LettersIn(QStringView line);

class QTextDocument;

// The lines a change of the document touched, for keeping per-line figures
// in step: `first` (numbered `firstNumber`) and the `newSpan` lines from it
// now stand where `oldSpan` lines stood. `valid` is false when the change
// cannot be placed among the `held` lines known from the `blocksBefore`
// blocks the document had; the figures are then counted anew.
struct ChangedLines {
    bool valid = false;
    QTextBlock first;
    int firstNumber = -1;
    int newSpan = 0;
    int oldSpan = 0;
};
ChangedLines LinesChanged(const QTextDocument& document, int position, int charsAdded, int blocksBefore,
                          std::size_t held);
