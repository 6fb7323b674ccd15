// The commands on the list of entries: Edit, New and the three Delete
// commands, driven by clicks on the real main window and edit window.
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include "AppTestSupport.h"
#include "WindowActions.h"
#include "Unit1.h"
#include "Unit2.h"

namespace {

using apptest::ClickCell;
using apptest::Grid;
using apptest::ListedMarks;
using apptest::ListedNames;
using apptest::MarkList;
using Names = QStringList;

// Fills the list with entries of these names and marks, and rebuilds the grid.
void Fill(const Names& names, const MarkList& marks = {})
{
    apptest::ResetMainWindow();
    for (qsizetype i = 0; i < names.size(); ++i) {
        std::unique_ptr<seq::SeqUnit> entry(Form1->NewEntry());
        entry->Name = names[i].toStdString();
        entry->Type = i % 2 == 0 ? seq::Kind::Embl : seq::Kind::Fasta;
        entry->Sequence = "ACGT";
        Form1->Entries.Add(std::move(entry), static_cast<std::int16_t>(i < marks.size() ? marks[i] : 1));
    }
    Form1->RefreshGrid();
}

// The grid's rows as "mark|name|type", without the header.
QStringList GridRows()
{
    QStringList out;
    for (int r = 1; r < Grid()->RowCount(); ++r)
        out << QString::fromStdString(Grid()->Cell(0, r) + "|" + Grid()->Cell(1, r) + "|" + Grid()->Cell(2, r));
    return out;
}

// Presses "Delete" and clicks one item of its menu.
void ChooseDelete(QAction* item)
{
    apptest::ChooseFromMenu(Form1->BitBtn5, Form1->PopupMenu1->Menu(), item);
}

// What the edit window showed when it opened.
struct EditSeen {
    bool opened = false;
    QString name;
};

// Acts on the edit window when it opens, while the hook it returns lives:
// "Cancel", or a new name and "Save".
apptest::ModalHook OnEditWindow(EditSeen& seen, bool save, const QString& newName = {})
{
    return apptest::ModalHook([&seen, save, newName](QWidget* modal) {
        seen.opened = modal == Form2;
        if (modal != Form2) {
            modal->close();
            return;
        }
        seen.name = Form2->Edit1->text();
        if (save && !newName.isEmpty()) {
            Form2->Edit1->selectAll();
            QTest::keyClicks(Form2->Edit1, newName);
        }
        if (save)
            QTest::mouseClick(Form2->Button1, Qt::LeftButton);
        else
            apptest::CancelEditing();
    });
}

}  // namespace

class TestListCommands : public QObject {
    Q_OBJECT

private:
    // After every command: both lists of one length, and the grid one row per
    // entry plus the header and the trailing empty row.
    static void CheckLists()
    {
        QCOMPARE(Form1->Marks.size(), Form1->Entries.size());
        QCOMPARE(Grid()->RowCount(), static_cast<int>(Form1->Entries.size()) + 2);
        const int last = Grid()->RowCount() - 1;
        for (int c = 0; c < 3; ++c)
            QVERIFY(Grid()->Cell(c, last).empty());
    }

private slots:
    void initTestCase() { apptest::EnsureWindows(); }
    void cleanup() { apptest::ResetMainWindow(); }

    // "Edit" and a double-click on the trailing empty row make a new entry.
    void trailingRowRunsNew_data()
    {
        QTest::addColumn<Names>("names");
        QTest::addColumn<bool>("doubleClick");
        QTest::newRow("empty list, Edit") << Names{} << false;
        QTest::newRow("empty list, double-click") << Names{} << true;
        QTest::newRow("trailing row, Edit") << Names{"A", "B"} << false;
        QTest::newRow("trailing row, double-click") << Names{"A", "B"} << true;
    }

    void trailingRowRunsNew()
    {
        QFETCH(Names, names);
        QFETCH(bool, doubleClick);
        Fill(names, MarkList(names.size(), 0));
        const int trailing = static_cast<int>(names.size()) + 1;
        EditSeen seen;
        const auto hook = OnEditWindow(seen, true, QStringLiteral("Fresh"));
        if (doubleClick) {
            apptest::DoubleClickCell(trailing, 1);
        } else {
            ClickCell(trailing, 1);
            QTest::mouseClick(Form1->BitBtn3, Qt::LeftButton);
        }
        QVERIFY(seen.opened);
        QCOMPARE(seen.name, QStringLiteral("New sequence"));
        CheckLists();
        QCOMPARE(ListedNames(), names + Names{"Fresh"});
        QCOMPARE(Form1->Marks.back(), std::int16_t(1));
        QCOMPARE(Form1->Entries.View(Form1->Entries.size() - 1).FileFormat, seq::FileFormat::New);
    }

    // "Edit" and "Current" act on the top row of a range only, whichever way
    // the range was drawn.
    void rangeActsOnTopRow_data()
    {
        QTest::addColumn<int>("anchor");
        QTest::addColumn<int>("extent");
        QTest::newRow("downwards") << 2 << 4;
        QTest::newRow("upwards") << 4 << 2;
        QTest::newRow("onto the trailing row") << 3 << 5;
    }

    void rangeActsOnTopRow()
    {
        QFETCH(int, anchor);
        QFETCH(int, extent);
        const int top = qMin(anchor, extent);
        Fill({"A", "B", "C", "D"});
        const MarkList marks = ListedMarks();

        ClickCell(anchor, 1);
        ClickCell(extent, 1, Qt::ShiftModifier);
        QCOMPARE(Grid()->Selection().Top, top);
        QCOMPARE(Grid()->Selection().Bottom, qMax(anchor, extent));
        QCOMPARE(ListedMarks(), marks);  // drawing the range toggled nothing
        EditSeen seen;
        const auto hook = OnEditWindow(seen, false);
        QTest::mouseClick(Form1->BitBtn3, Qt::LeftButton);
        QVERIFY(seen.opened);
        QCOMPARE(seen.name, ListedNames()[top - 1]);
        CheckLists();

        ClickCell(anchor, 1);
        ClickCell(extent, 1, Qt::ShiftModifier);
        Names expected = ListedNames();
        expected.removeAt(top - 1);
        ChooseDelete(Form1->Current1);
        CheckLists();
        QCOMPARE(ListedNames(), expected);
    }

    // New, then Cancel: nothing changes and the grid is not rebuilt (the
    // cursor stays where it was). New, then Save: one more row, marked.
    void newEntry_data()
    {
        QTest::addColumn<Names>("names");
        QTest::addColumn<bool>("save");
        QTest::newRow("empty, Cancel") << Names{} << false;
        QTest::newRow("three, Cancel") << Names{"A", "B", "C"} << false;
        QTest::newRow("empty, Save") << Names{} << true;
        QTest::newRow("three, Save") << Names{"A", "B", "C"} << true;
    }

    void newEntry()
    {
        QFETCH(Names, names);
        QFETCH(bool, save);
        const int k = static_cast<int>(names.size());
        Fill(names, MarkList(k, 0));
        const int cursor = k >= 3 ? 3 : 1;
        ClickCell(cursor, 1);
        const QStringList rowsBefore = GridRows();

        EditSeen seen;
        const auto hook = OnEditWindow(seen, save, QStringLiteral("Made here"));
        QTest::mouseClick(Form1->BitBtn4, Qt::LeftButton);
        QVERIFY(seen.opened);
        QCOMPARE(seen.name, QStringLiteral("New sequence"));
        CheckLists();
        if (!save) {
            QCOMPARE(ListedNames(), names);
            QCOMPARE(GridRows(), rowsBefore);
            QCOMPARE(Grid()->Row(), cursor);
            return;
        }
        QCOMPARE(Grid()->RowCount(), k + 3);
        QCOMPARE(ListedNames(), names + Names{"Made here"});
        QCOMPARE(ListedMarks(), MarkList(k, 0) + MarkList{1});
        QCOMPARE(GridRows().at(k), QStringLiteral("*|Made here|embl"));
        QCOMPARE(Grid()->Row(), 1);
    }

    // Edit, then Cancel: no rebuild. Edit, then Save on row 5: the new name
    // shows and the cursor is back in row 1.
    void editEntry_data()
    {
        QTest::addColumn<bool>("doubleClick");
        QTest::addColumn<bool>("save");
        QTest::newRow("Edit, Cancel") << false << false;
        QTest::newRow("double-click, Cancel") << true << false;
        QTest::newRow("Edit, Save") << false << true;
        QTest::newRow("double-click, Save") << true << true;
    }

    void editEntry()
    {
        QFETCH(bool, doubleClick);
        QFETCH(bool, save);
        Fill({"A", "B", "C", "D", "E"}, {1, 0, 1, 0, 1});
        EditSeen seen;
        const auto hook = OnEditWindow(seen, save, QStringLiteral("Renamed"));
        if (doubleClick) {
            apptest::DoubleClickCell(5, 1);
        } else {
            ClickCell(5, 1);
            QTest::mouseClick(Form1->BitBtn3, Qt::LeftButton);
        }
        QVERIFY(seen.opened);
        QCOMPARE(seen.name, QStringLiteral("E"));
        CheckLists();
        QCOMPARE(ListedMarks(), (MarkList{1, 0, 1, 0, 1}));
        if (!save) {
            QCOMPARE(ListedNames(), (Names{"A", "B", "C", "D", "E"}));
            QCOMPARE(Grid()->Row(), 5);
            return;
        }
        QCOMPARE(ListedNames(), (Names{"A", "B", "C", "D", "Renamed"}));
        QCOMPARE(GridRows().at(4), QStringLiteral("*|Renamed|embl"));
        QCOMPARE(Grid()->Row(), 1);
    }

    // A double-click on the mark column flips the mark once (with its first
    // click) and then opens that row's entry.
    void doubleClickOnMark()
    {
        Fill({"A", "B", "C"});
        EditSeen seen;
        const auto hook = OnEditWindow(seen, false);
        apptest::DoubleClickCell(2, 0);
        QVERIFY(seen.opened);
        QCOMPARE(seen.name, QStringLiteral("B"));
        QCOMPARE(ListedMarks(), (MarkList{1, 0, 1}));
        QCOMPARE(GridRows().at(1), QStringLiteral("|B|fasta"));
        CheckLists();
    }

    // "Selected" removes exactly the marked entries; the others keep their
    // order and their marks.
    void deleteSelected_data()
    {
        QTest::addColumn<MarkList>("marks");
        QTest::addColumn<Names>("left");
        QTest::newRow("marks at 0, 2 and 3") << MarkList{1, 0, 1, 1, 0} << Names{"B", "E"};
        QTest::newRow("none marked") << MarkList{0, 0, 0, 0, 0} << Names{"A", "B", "C", "D", "E"};
        QTest::newRow("all marked") << MarkList{1, 1, 1, 1, 1} << Names{};
        QTest::newRow("last only") << MarkList{0, 0, 0, 0, 1} << Names{"A", "B", "C", "D"};
    }

    void deleteSelected()
    {
        QFETCH(MarkList, marks);
        QFETCH(Names, left);
        const Names names{"A", "B", "C", "D", "E"};
        Fill(names, marks);
        ClickCell(4, 1);
        ChooseDelete(Form1->Selected1);
        CheckLists();
        QCOMPARE(ListedNames(), left);
        QCOMPARE(ListedMarks(), MarkList(left.size(), 0));
        QStringList rows;
        for (const QString& n : left)
            rows << QStringLiteral("|%1|%2").arg(n, names.indexOf(n) % 2 == 0 ? "embl" : "fasta");
        QCOMPARE(GridRows(), rows + QStringList{"||"});
        QCOMPARE(Grid()->Row(), 1);  // rebuilt, also when nothing was removed
    }

    void deleteAll_data()
    {
        QTest::addColumn<Names>("names");
        QTest::newRow("empty") << Names{};
        QTest::newRow("three") << Names{"A", "B", "C"};
    }

    void deleteAll()
    {
        QFETCH(Names, names);
        Fill(names, MarkList(names.size(), 0));
        ChooseDelete(Form1->All1);
        CheckLists();
        QVERIFY(Form1->Entries.empty());
        QCOMPARE(GridRows(), QStringList{"||"});
    }

    // "Current" on the last entry row, then again: the second removes the
    // first entry, since the rebuild put the cursor in row 1.
    void deleteCurrentTwice()
    {
        Fill({"A", "B", "C"});
        ClickCell(3, 1);
        ChooseDelete(Form1->Current1);
        CheckLists();
        QCOMPARE(ListedNames(), (Names{"A", "B"}));
        QCOMPARE(GridRows(), (QStringList{"*|A|embl", "*|B|fasta", "||"}));
        QCOMPARE(Grid()->Row(), 1);

        ChooseDelete(Form1->Current1);
        CheckLists();
        QCOMPARE(ListedNames(), (Names{"B"}));
        QCOMPARE(ListedMarks(), (MarkList{1}));
    }

    // On the trailing empty row, and on an emptied list, "Current" does
    // nothing, not even a rebuild.
    void deleteCurrentOnTrailingRow()
    {
        Fill({"A", "B"}, {0, 1});
        ClickCell(3, 1);
        ChooseDelete(Form1->Current1);
        CheckLists();
        QCOMPARE(ListedNames(), (Names{"A", "B"}));
        QCOMPARE(ListedMarks(), (MarkList{0, 1}));
        QCOMPARE(Grid()->Row(), 3);

        Fill({"A"});
        ClickCell(1, 1);
        ChooseDelete(Form1->Current1);
        CheckLists();
        QVERIFY(Form1->Entries.empty());
        ChooseDelete(Form1->Current1);
        CheckLists();
        QCOMPARE(Grid()->Row(), 1);
    }

    // The Delete menu opens at the window's outer corner plus the button's
    // place plus (3, 29), with its items in order.
    void deleteMenuPosition()
    {
        const QPoint oldPos(Form1->Left(), Form1->Top());
        Form1->move(100, 80);
        const int x = Form1->Left() + 336 + 3;
        const int y = Form1->Top() + 120 + 25 + 29;
        QMenu* menu = Form1->PopupMenu1->Menu();
        apptest::OpenMenu(Form1->BitBtn5, menu);
        QCOMPARE(menu->pos(), QPoint(x, y));
        QStringList items;
        for (QAction* a : menu->actions())
            items << a->text();
        QCOMPARE(items, (QStringList{"All", "Selected", "Current"}));
        QTest::keyClick(menu, Qt::Key_Escape);
        QTRY_VERIFY(!menu->isVisible());
        Form1->move(oldPos);
    }
};

QTEST_MAIN(TestListCommands)
#include "test_listcommands.moc"
