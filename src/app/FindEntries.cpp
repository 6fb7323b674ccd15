/*
 * Finds entries by a text in their identifiers. EntrySearch keeps a chain of earlier texts, each
 * with its sorted match positions, so each keystroke narrows the last answer; its static helpers
 * pick the match at, after or before a position, wrapping around. FindEntries, a modeless dialog,
 * turns the field's text into bytes, asks for the matches, moves the grid's current row to one of
 * them and reports its place or the count; it marks or unmarks them all through EntryModel. When
 * the model reports changed entries, the kept matches are forgotten and recounted once the event
 * loop runs, or at the next Open.
 */
#include "FindEntries.h"

#include <QHBoxLayout>
#include <QKeySequence>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTimer>
#include <QVBoxLayout>
#include <algorithm>

#include "EntryModel.h"
#include "forms/Dialogs.h"
#include "forms/TStringGrid.h"
#include "forms/Text.h"
#include "seq/AsciiCase.h"

namespace {

// Earlier texts kept, each with its matches; enough for a name typed and
// taken back letter by letter.
constexpr std::size_t kKeptTexts = 16;

}  // namespace

// --- The search --------------------------------------------------------------

const std::vector<std::size_t>& EntrySearch::Find(const seq::EntryList& entries, const std::string& text)
{
    const std::string folded = seq::LowerAscii(text);
    // The latest text kept that this one holds: its matches are the only
    // entries that can match now.
    for (std::size_t k = found_.size(); k-- > 0;) {
        // Each kept text holds the one before it, so the latest one that the new text holds gives
        // the narrowest set of candidates.
        if (folded.find(found_[k].first) == std::string::npos)
            continue;
        // Texts kept after k are not held by the new text and are dropped: with "a", "ab" and
        // "abc" kept, going back to "ab" leaves "a" and "ab" and returns the kept answer without a
        // search.
        found_.resize(k + 1);
        if (found_[k].first != folded) {
            // Only the earlier matches are searched, so typing "abd" after "ab" looks only among
            // the entries that held "ab".
            std::vector<std::size_t> narrowed = entries.Find(text, found_[k].second);
            // At 16 kept texts the oldest one goes.
            if (found_.size() == kKeptTexts)
                found_.erase(found_.begin());
            found_.emplace_back(folded, std::move(narrowed));
        }
        return found_.back().second;
    }
    // When no kept text is held (an unrelated text, or nothing kept since Forget), a new chain
    // starts with a search of the whole list.
    found_.clear();
    found_.emplace_back(folded, entries.Find(text));
    return found_.back().second;
}

std::size_t EntrySearch::FirstFrom(const std::vector<std::size_t>& matches, std::size_t from, bool& wrapped)
{
    // With matches {3, 7, 12}: from 7 gives index 1 (entry 7 itself); from 13 finds nothing at or
    // after and wraps to index 0. Empty matches give 0, which is past the end.
    const auto at = std::lower_bound(matches.begin(), matches.end(), from);
    wrapped = at == matches.end() && !matches.empty();
    return wrapped ? 0 : static_cast<std::size_t>(at - matches.begin());
}

std::size_t EntrySearch::Next(const std::vector<std::size_t>& matches, std::size_t from, bool& wrapped)
{
    // upper_bound skips the current entry: from 7 gives index 2 (entry 12), and from 12 wraps to
    // index 0.
    const auto at = std::upper_bound(matches.begin(), matches.end(), from);
    wrapped = at == matches.end() && !matches.empty();
    return wrapped ? 0 : static_cast<std::size_t>(at - matches.begin());
}

std::size_t EntrySearch::Previous(const std::vector<std::size_t>& matches, std::size_t from, bool& wrapped)
{
    const auto at = std::lower_bound(matches.begin(), matches.end(), from);
    // The match before is the one just below the lower bound: from 7 gives index 0 (entry 3), and
    // from 3 nothing lies below, so it wraps to the last, index 2.
    wrapped = at == matches.begin() && !matches.empty();
    // With no matches the function returns 0, past the end, before the subtraction below could
    // underflow.
    if (matches.empty())
        return 0;
    return wrapped ? matches.size() - 1 : static_cast<std::size_t>(at - matches.begin()) - 1;
}

// --- The window --------------------------------------------------------------

FindEntries::FindEntries(EntryModel& rows, forms::TStringGrid* grid, QWidget* parent)
    : QDialog(parent), rows_(rows), entries_(rows.Entries()), grid_(grid)
{
    setObjectName(QStringLiteral("FindEntries"));
    setWindowTitle(QStringLiteral("Find entries"));
    // The window is modeless, so the grid stays usable while it is open.
    setModal(false);

    auto* label = new QLabel(QStringLiteral("&Find:"), this);
    FindText = new QLineEdit(this);
    FindText->setObjectName(QStringLiteral("FindText"));
    FindText->setMinimumWidth(220);
    label->setBuddy(FindText);
    Answer = new QLabel(this);
    Answer->setObjectName(QStringLiteral("Answer"));
    Answer->setMinimumWidth(260);
    MarkAllButton = new QPushButton(this);
    MarkAllButton->setObjectName(QStringLiteral("MarkAllButton"));
    UnmarkAllButton = new QPushButton(this);
    UnmarkAllButton->setObjectName(QStringLiteral("UnmarkAllButton"));
    auto* close = new QPushButton(QStringLiteral("Close"), this);
    // Enter in the text field goes to the next match, never to a button.
    for (QPushButton* b : {MarkAllButton, UnmarkAllButton, close})
        b->setAutoDefault(false);

    auto* field = new QHBoxLayout;
    field->addWidget(label);
    field->addWidget(FindText, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(MarkAllButton);
    buttons->addWidget(UnmarkAllButton);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(field);
    layout->addWidget(Answer);
    layout->addLayout(buttons);

    connect(FindText, &QLineEdit::textChanged, this, [this] { forms::RunHandler([this] { textChanged(); }); });
    connect(FindText, &QLineEdit::returnPressed, this, [this] { forms::RunHandler([this] { FindNext(); }); });
    // The shortcuts belong to this window, so F3 and Shift+F3 step through matches only while it
    // is active.
    auto* next = new QShortcut(QKeySequence(Qt::Key_F3), this);
    connect(next, &QShortcut::activated, this, [this] { forms::RunHandler([this] { FindNext(); }); });
    auto* previous = new QShortcut(QKeySequence(Qt::SHIFT | Qt::Key_F3), this);
    connect(previous, &QShortcut::activated, this, [this] { forms::RunHandler([this] { FindPrevious(); }); });
    connect(MarkAllButton, &QPushButton::clicked, this, [this] { forms::RunHandler([this] { MarkMatches(true); }); });
    connect(UnmarkAllButton, &QPushButton::clicked, this,
            [this] { forms::RunHandler([this] { MarkMatches(false); }); });
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    // Sorting, adding, removing or editing entries: the matches are looked
    // for again once the list has settled.
    auto* refresh = new QTimer(this);
    refresh->setSingleShot(true);
    // An interval of 0 fires once control returns to the event loop, so several EntriesChanged in
    // a row give one recount; a hidden window leaves stale_ set for Open.
    refresh->setInterval(0);
    connect(refresh, &QTimer::timeout, this, [this] {
        if (isVisible())
            forms::RunHandler([this] { showCount(); });
    });
    connect(&rows_, &EntryModel::EntriesChanged, this, [this, refresh] {
        // Any sort, addition or removal changes positions, so the kept matches are dropped before
        // anything asks again.
        search_.Forget();
        stale_ = true;
        refresh->start();
    });
    showCount();
}

void FindEntries::Open()
{
    if (stale_)
        showCount();
    show();
    raise();
    activateWindow();
    FindText->setFocus(Qt::ShortcutFocusReason);
    FindText->selectAll();
}

const std::vector<std::size_t>& FindEntries::matches()
{
    static const std::vector<std::size_t> none;
    // Every recount or move asks for the matches here, so this is where the window counts as up to
    // date again.
    stale_ = false;
    // An empty text matches nothing rather than every entry.
    if (text_.empty())
        return none;
    return search_.Find(entries_, text_);
}

std::size_t FindEntries::currentEntry() const
{
    // Grid row 1 shows entry 0, since select moves to match + 1; row 0 or less gives entry 0, and
    // the result is capped at the entry count.
    const int row = grid_->Row() - 1;
    return row < 0 ? 0 : std::min(static_cast<std::size_t>(row), entries_.size());
}

void FindEntries::textChanged()
{
    text_ = forms::ToBytes(FindText->text());
    const std::vector<std::size_t>& found = matches();
    bool wrapped = false;
    // The search starts from the current row, so an entry that still matches after a keystroke
    // stays chosen.
    const std::size_t k = EntrySearch::FirstFrom(found, currentEntry(), wrapped);
    select(k, wrapped, true);
}

void FindEntries::FindNext()
{
    const std::vector<std::size_t>& found = matches();
    bool wrapped = false;
    const std::size_t k = EntrySearch::Next(found, currentEntry(), wrapped);
    select(k, wrapped, true);
}

void FindEntries::FindPrevious()
{
    const std::vector<std::size_t>& found = matches();
    bool wrapped = false;
    const std::size_t k = EntrySearch::Previous(found, currentEntry(), wrapped);
    select(k, wrapped, false);
}

void FindEntries::select(std::size_t match, bool wrapped, bool forward)
{
    const std::vector<std::size_t>& found = matches();
    // showCount sets the buttons and a plain answer first, and a move below overwrites the answer.
    // With no match, match is past the end, so the count's answer stays and the row does not move.
    showCount();
    if (match >= found.size())
        return;
    // The column stays; grid rows are entries shifted down by one.
    grid_->MoveTo(grid_->Col(), static_cast<int>(found[match]) + 1);
    // match is 0-based, while the answer counts from 1.
    QString answer = QStringLiteral("%1 of %2 entries").arg(match + 1).arg(found.size());
    if (wrapped)
        answer += forward ? QStringLiteral(" (wrapped to the first)") : QStringLiteral(" (wrapped to the last)");
    Answer->setText(answer);
}

void FindEntries::MarkMatches(bool mark)
{
    // All matches get the same mark, 1 or 0, in a single call.
    rows_.SetMarks(matches(), mark ? 1 : 0);
}

void FindEntries::showCount()
{
    const std::vector<std::size_t>& found = matches();
    const std::size_t n = found.size();
    MarkAllButton->setText(QStringLiteral("Mark all %1").arg(n));
    UnmarkAllButton->setText(QStringLiteral("Unmark all %1").arg(n));
    MarkAllButton->setEnabled(n != 0);
    UnmarkAllButton->setEnabled(n != 0);
    // An empty text clears the answer, while the buttons still read 0 and are disabled.
    if (text_.empty()) {
        Answer->clear();
        return;
    }
    if (n == 0) {
        Answer->setText(QStringLiteral("No entry holds \"%1\"").arg(FindText->text()));
        return;
    }
    // Where the current row stands among the matches, when it is one.
    const std::size_t current = currentEntry();
    const auto at = std::lower_bound(found.begin(), found.end(), current);
    // lower_bound finds the current entry if it is among the sorted matches.
    if (at != found.end() && *at == current)
        Answer->setText(QStringLiteral("%1 of %2 entries").arg(at - found.begin() + 1).arg(n));
    else
        Answer->setText(QStringLiteral("%1 entries hold \"%2\"").arg(n).arg(FindText->text()));
}
