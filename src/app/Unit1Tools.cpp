// The grid's context menu and its shortcuts: marking every entry, sorting
// the list, its original order, taking back the last delete, the find
// window and the clipboard.
#include <QAction>
#include <QContextMenuEvent>
#include <QKeySequence>
#include <QMenu>

#include "EntryModel.h"
#include "FindEntries.h"
#include "Unit1.h"

// Every command goes into the grid's context menu and is also added to the window itself, so a
// command's shortcut works while the menu is closed.
void TForm1::CreateListMenu()
{
    ListMenu = new QMenu(this);
    ListMenu->setObjectName(QStringLiteral("ListMenu"));
    // Each command is in the menu and, where it has one, on its shortcut in
    // the whole window.
    auto item = [this](const QString& caption, QKeySequence keys, std::function<void()> command) {
        QAction* action = ListMenu->addAction(caption);
        action->setShortcut(keys);
        action->setShortcutContext(Qt::WindowShortcut);
        // With the window shortcut context, the key fires from any widget in this window, not only
        // from the grid.
        addAction(action);
        connect(action, &QAction::triggered, this, [command] { forms::RunHandler(command); });
        return action;
    };
    MarkAllAction = item(QStringLiteral("Mark all"), QKeySequence(Qt::CTRL | Qt::Key_A), [this] { MarkAll(); });
    UnmarkAllAction = item(QStringLiteral("Unmark all"), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_A),
                           [this] { UnmarkAll(); });
    // An empty key sequence gives the command no shortcut; it is reached only from the menu.
    InvertMarksAction = item(QStringLiteral("Invert marks"), {}, [this] { InvertMarks(); });
    FindEntriesAction = item(QStringLiteral("Find entries..."), QKeySequence(Qt::CTRL | Qt::Key_F),
                             [this] { OpenFindWindow(); });
    ListMenu->addSeparator();
    SortByIdentifierAction = item(QStringLiteral("Sort by identifier"), {},
                                  [this] { SortBy(seq::EntryList::SortKey::Identifier); });
    SortByLengthAction = item(QStringLiteral("Sort by length"), {}, [this] { SortBy(seq::EntryList::SortKey::Length); });
    SortByKindAction = item(QStringLiteral("Sort by kind"), {}, [this] { SortBy(seq::EntryList::SortKey::Kind); });
    OriginalOrderAction = item(QStringLiteral("Original order"), {}, [this] { RestoreOriginalOrder(); });
    ListMenu->addSeparator();
    CopyAsFastaAction = item(QStringLiteral("Copy as FASTA"), QKeySequence(Qt::CTRL | Qt::Key_C), [this] { CopyAsFasta(); });
    PasteEntriesAction =
        item(QStringLiteral("Paste entries"), QKeySequence(Qt::CTRL | Qt::Key_V), [this] { PasteEntries(); });
    ListMenu->addSeparator();
    UndoDeleteAction = item(QStringLiteral("Undo delete"), QKeySequence(Qt::CTRL | Qt::Key_Z), [this] { UndoDelete(); });

    // With the custom policy, a right click on the grid emits customContextMenuRequested instead
    // of showing a default menu.
    StringGrid1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The point arrives in the viewport's coordinates, so it is mapped to the screen from the
    // viewport before the menu pops up there.
    connect(StringGrid1, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { ListMenu->popup(StringGrid1->viewport()->mapToGlobal(at)); });
}

void TForm1::MarkAll()
{
    // Marks go through EntryRows, so the grid hears which rows changed.
    EntryRows->SetAllMarks(1);
}

void TForm1::UnmarkAll()
{
    EntryRows->SetAllMarks(0);
}

void TForm1::InvertMarks()
{
    EntryRows->InvertMarks();
}

void TForm1::SortBy(seq::EntryList::SortKey key)
{
    EntryRows->Sort(key);
}

void TForm1::RestoreOriginalOrder()
{
    EntryRows->OriginalOrder();
}

void TForm1::deleting()
{
    // Keeps the flag from before the delete. For example, with an unchanged list (false), Delete
    // Current sets it true, and Undo delete puts false back.
    changedBeforeDelete_ = ListChanged;
}

void TForm1::UndoDelete()
{
    // With nothing to restore, ListChanged keeps its value.
    if (!EntryRows->CanRestore())
        return;
    EntryRows->Restore();
    // A delete taken back is no change.
    ListChanged = changedBeforeDelete_;
}

void TForm1::OpenFindWindow()
{
    // Made once, with this window as its parent; later calls reuse it.
    if (!FindWindow)
        FindWindow = new FindEntries(*EntryRows, StringGrid1, this);
    FindWindow->Open();
}
