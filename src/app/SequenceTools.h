// The edit window's sequence tools: a small window of its own beside it,
// not modal, with Find (a motif of base codes on both strands), Go to
// letter, copying the selected letters, and a readout of what the caret and the selection hold (letter
// numbers, length, G+C, translation). It works on the letters of the
// sequence memo, numbered as the edit window's counter numbers them through
// the window's letter index, and goes when the edit window closes. Its
// controls are found by their object names.
#pragma once

#include <QTimer>
#include <QWidget>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <vector>

#include "FeaturesView.h"
#include "seq/Motif.h"

class OrfsView;
class SitesView;

class LetterIndex;
class QLabel;
class QMenu;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class SequenceReadout;

class SequenceTools : public QWidget {
    Q_OBJECT
public:
    // A tool window of `editWindow` over the letters of `memo`, counted by
    // `index`. It puts its shortcuts on the edit window (Ctrl+F, Ctrl+G, F3,
    // Shift+F3, and Ctrl+Shift+C) and its commands into the memo's context
    // menu.
    SequenceTools(QWidget* editWindow, QPlainTextEdit* memo, LetterIndex& index);

    // Shows the window beside the edit window with the focus on the motif
    // or on the letter number.
    void ShowFind();
    void ShowGoTo();
    // Shows the window with its features view, the focus on the table.
    void ShowFeatures();
    FeaturesView* Features() const { return features_; }
    // Shows the window with its "Sites" part (Ctrl+R) or its "ORFs" part,
    // the focus on the part's table.
    void ShowSites();
    void ShowOrfs();
    SitesView* Sites() const { return sites_; }
    OrfsView* Orfs() const { return orfs_; }
    // Where the features view takes the annotation from; call
    // AnnotationEdited when the annotation lines or the identifier change.
    void SetAnnotationSource(FeaturesView::Source source);
    void AnnotationEdited();

    // The commands; each returns whether it moved the memo's caret.
    bool FindNext();
    bool FindPrevious();
    bool GoToLetter();

    // Puts the letters of the memo's selection on the clipboard, without
    // the blanks and line breaks between them, or their reverse complement;
    // returns false (and leaves the clipboard alone) without a selection.
    bool CopyLetters(bool reverseComplement);

    // Brings the readout up to date with the memo's caret and selection.
    void UpdateReadout();
    // Whether the entry shown was cut short by the end of its file; the
    // readout says so.
    void SetCutShort(bool cutShort);

    // Adds commands of other windows to the memo's context menu, after the
    // tools' own.
    void AddMemoCommands(std::function<void(QMenu&)> add) { memoCommands_.push_back(std::move(add)); }

signals:
    // Find or Go to letter has put the memo's caret somewhere new.
    void CaretPlaced();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QWidget* createFind();
    QWidget* createGoTo();
    void bindEditWindow();
    // The keys of the edit window (Ctrl+F, Ctrl+G, F3, Shift+F3, Ctrl+R,
    // Ctrl+E) on `window`.
    void bindKeys(QWidget* window);
    void addFeaturesCommand(QMenu& menu);
    void addAnalysisCommands(QMenu& menu);
    void createAnalysisParts();
    // Shows `part` with the focus on `table`.
    void showPart(QWidget* part, QWidget* table);
    void showMemoMenu(const QPoint& at);
    void placeBesideEditWindow();
    // Shows the window with the focus on `field`, its text selected.
    void showWithFocus(QLineEdit* field);
    bool find(seq::Direction direction);
    void selectLetters(std::uint64_t first, std::uint64_t length);

    QWidget* editWindow_;
    QPlainTextEdit* memo_;
    LetterIndex& index_;

    QLineEdit* motifEdit_ = nullptr;
    QPushButton* findNextButton_ = nullptr;
    QPushButton* findPreviousButton_ = nullptr;
    QLabel* findStatus_ = nullptr;
    QLineEdit* letterEdit_ = nullptr;
    QPushButton* goButton_ = nullptr;
    QLabel* goStatus_ = nullptr;
    SequenceReadout* readout_ = nullptr;
    FeaturesView* features_ = nullptr;  // shown once asked for
    SitesView* sites_ = nullptr;        // shown once asked for
    OrfsView* orfs_ = nullptr;          // shown once asked for
    // F3 and Shift+F3 go from site to site once a site was chosen, until Find is used again.
    bool siteSteps_ = false;
    std::vector<std::function<void(QMenu&)>> memoCommands_;
    QTimer readoutLater_;  // the readout again once a change of the text has run its course
};
