// The edit window's sequence tools: a small window of its own beside it,
// not modal, with Find (a motif of base codes on both strands), Go to
// letter, and a readout of what the caret and the selection hold (letter
// numbers, length, G+C, translation). It works on the letters of the
// sequence memo, numbered as the edit window's counter numbers them, and
// goes when the edit window closes.
#pragma once

#include <QWidget>
#include <cstddef>
#include <cstdint>

#include "LetterIndex.h"
#include "seq/Motif.h"

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class SequenceTools : public QWidget {
    Q_OBJECT
public:
    // A tool window of `editWindow` over the letters of `memo`. It puts its
    // shortcuts on the edit window (Ctrl+F, Ctrl+G, F3, Shift+F3) and its two
    // commands into the memo's context menu.
    SequenceTools(QWidget* editWindow, QPlainTextEdit* memo);

    // Selections up to this many letters get their translation shown.
    static constexpr std::uint64_t kTranslateUpTo = 10000;

    // Controls.
    QLineEdit* MotifEdit = nullptr;
    QPushButton* FindNextButton = nullptr;
    QPushButton* FindPreviousButton = nullptr;
    QLabel* FindStatus = nullptr;
    QLineEdit* LetterEdit = nullptr;
    QPushButton* GoButton = nullptr;
    QLabel* GoStatus = nullptr;
    QLabel* CaretValue = nullptr;      // the letters before the caret
    QLabel* SelectionValue = nullptr;  // the selection's first and last letter
    QLabel* LengthValue = nullptr;
    QLabel* GcValue = nullptr;
    QPlainTextEdit* TranslationView = nullptr;

    // Shows the window beside the edit window with the focus on the motif
    // or on the letter number.
    void ShowFind();
    void ShowGoTo();

    // The commands; each returns whether it moved the memo's caret.
    bool FindNext();
    bool FindPrevious();
    bool GoToLetter();

    // Brings the readout up to date with the memo's caret and selection.
    void UpdateReadout();

signals:
    // Find or Go to letter has put the memo's caret somewhere new.
    void CaretPlaced();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void createControls();
    void bindEditWindow();
    void showMemoMenu(const QPoint& at);
    void placeBesideEditWindow();
    bool find(seq::Direction direction);
    // Follows the memo's document, which the edit window may swap for another.
    LetterIndex& index();
    void selectLetters(std::uint64_t first, std::uint64_t length);

    QWidget* editWindow_;
    QPlainTextEdit* memo_;
    LetterIndex index_;
    bool placed_ = false;
};
