// The sequence tools' readout of what the caret and the selection of the
// sequence memo hold: the letters before the caret, the selection's first
// and last letter, its length, G+C and translation.
#pragma once

#include <QGroupBox>
#include <QString>
#include <cstdint>

class LetterIndex;
class QLabel;
class QPlainTextEdit;

// Letter numbers as a reader writes them: 1,201.
QString GroupedNumber(std::uint64_t number);
// "letter 5" or "letters 5-9".
QString LetterRangeText(std::uint64_t first, std::uint64_t last);

class SequenceReadout : public QGroupBox {
    Q_OBJECT
public:
    // Reads the caret and the selection of `memo`, counted by `index`.
    SequenceReadout(QWidget* parent, QPlainTextEdit* memo, LetterIndex& index);

    // Selections up to this many letters get their translation shown.
    static constexpr std::uint64_t kTranslateUpTo = 10000;

    // Brings the readout up to date with the memo's caret and selection.
    void Update();
    // Says, above the figures, that the entry shown was cut short by the
    // end of its file.
    void SetCutShort(bool cutShort);

private:
    QPlainTextEdit* memo_;
    LetterIndex& index_;
    QLabel* caretValue_ = nullptr;      // the letters before the caret
    QLabel* selectionValue_ = nullptr;  // the selection's first and last letter
    QLabel* lengthValue_ = nullptr;
    QLabel* gcValue_ = nullptr;
    QPlainTextEdit* translationView_ = nullptr;
    QLabel* cutShortNote_ = nullptr;
};
