// The main window's find window: a text field whose text is looked for in
// the entries' identifiers (ignoring case) as it is typed, going from match
// to match, and marking or unmarking every match at once.
#pragma once

#include <QDialog>
#include <cstddef>
#include <string>
#include <utility>
#include <vector>

#include "seq/EntryList.h"

class QLabel;
class QLineEdit;
class QPushButton;
class EntryModel;
namespace forms {
class TStringGrid;
}

// The entries whose identifier holds a text, kept between keystrokes: a text
// that holds one looked for before is looked for only among that one's
// matches, so typing on narrows the last answer instead of reading the whole
// list again, and taking a letter back finds the earlier answer kept.
class EntrySearch {
public:
    // The positions, ascending, of the entries of `entries` whose identifier
    // holds `text`.
    const std::vector<std::size_t>& Find(const seq::EntryList& entries, const std::string& text);
    // The list has changed (sorted, entries added or removed, renamed): what
    // was found no longer holds.
    void Forget() { found_.clear(); }

    // The match at or after entry `from` (ascending), else the first one;
    // `wrapped` tells which. Past the end when there is no match.
    static std::size_t FirstFrom(const std::vector<std::size_t>& matches, std::size_t from, bool& wrapped);
    // The match after entry `from`, else the first; the match before `from`,
    // else the last.
    static std::size_t Next(const std::vector<std::size_t>& matches, std::size_t from, bool& wrapped);
    static std::size_t Previous(const std::vector<std::size_t>& matches, std::size_t from, bool& wrapped);

private:
    // The texts looked for since the list last changed, each with its
    // matches, the latest last.
    std::vector<std::pair<std::string, std::vector<std::size_t>>> found_;
};

class FindEntries : public QDialog {
    Q_OBJECT
public:
    // Finds among the entries of `rows`, whose marks it sets, moving the
    // current row of `grid`.
    FindEntries(EntryModel& rows, forms::TStringGrid* grid, QWidget* parent);

    QLineEdit* FindText = nullptr;
    QLabel* Answer = nullptr;
    QPushButton* MarkAllButton = nullptr;    // "Mark all N"
    QPushButton* UnmarkAllButton = nullptr;  // "Unmark all N"

    // Shows the window, or brings it to the front, with its text selected.
    void Open();
    // The match after the current row, and the one before it, wrapping.
    void FindNext();
    void FindPrevious();
    // Marks, or unmarks, every match.
    void MarkMatches(bool mark);

private:
    // The text has changed: the first match from the current row on.
    void textChanged();
    // The matches of the text as it stands (none for an empty text).
    const std::vector<std::size_t>& matches();
    void select(std::size_t match, bool wrapped, bool forward);
    // The captions that carry the count, and the answer without a move.
    void showCount();
    std::size_t currentEntry() const;

    EntryModel& rows_;
    const seq::EntryList& entries_;
    forms::TStringGrid* grid_;
    EntrySearch search_;
    std::string text_;  // the text field's text as bytes
    bool stale_ = false;  // the list has changed since the text was looked for
};
