// The find window on the real main window: opened by Ctrl+F and from the
// grid's context menu, finding by typing from the current row on, the next
// and previous match with wrapping, no match, marking and unmarking every
// match, and a list sorted under an open window.
#include <QContextMenuEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QtTest>

#include "AppTestSupport.h"
#include "EntryModel.h"
#include "FindEntries.h"
#include "Unit1.h"

namespace {

using apptest::ChooseFromListMenu;
using apptest::Grid;
using apptest::ListedMarks;
using apptest::MarkList;

// Entries 0 to 5; "chr7" is held by 1, 3 and 5, in either case.
const char* const kNames[] = {"NM_001", "chr7_a", "xx", "CHR7_b", "chr1", "zchr7"};

void Fill()
{
    apptest::ResetMainWindow();
    for (const char* name : kNames) {
        std::unique_ptr<seq::SeqUnit> e(Form1->NewEntry());
        e->Name = name;
        e->Sequence = "ACGT";
        Form1->EntryRows->Add(std::move(e), 0);
    }
    Form1->ListChanged = false;
}

// Ctrl+F in the main window: the find window, its text field focused.
FindEntries* OpenWithKeys()
{
    Form1->activateWindow();
    if (!QTest::qWaitForWindowActive(Form1))
        return nullptr;
    QTest::keyClick(Grid(), Qt::Key_F, Qt::ControlModifier);
    FindEntries* find = Form1->FindWindow;
    if (!find || !QTest::qWaitFor([find] { return QApplication::activeWindow() == find; }))
        return nullptr;
    return find;
}

int CurrentEntry()
{
    return Grid()->Row() - 1;
}

}  // namespace

class TestFindEntries : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { apptest::EnsureWindows(); }

    void cleanup()
    {
        if (Form1->FindWindow) {
            Form1->FindWindow->FindText->clear();
            Form1->FindWindow->close();
        }
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }

    // Typing selects the first entry holding the text from the current row
    // on, wrapping to the top; the window tells where it stands.
    void typing_data()
    {
        QTest::addColumn<int>("fromEntry");
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("entry");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("count");
        QTest::newRow("from the top") << 0 << "chr7" << 1 << "1 of 3 entries" << 3;
        QTest::newRow("any case, from the current row") << 2 << "CHR7" << 3 << "2 of 3 entries" << 3;
        QTest::newRow("the current row itself") << 3 << "r7_B" << 3 << "1 of 1 entries" << 1;
        QTest::newRow("wraps to the first") << 5 << "chr1" << 4 << "1 of 1 entries (wrapped to the first)" << 1;
        // "c", "ch" and "chr" have moved on to entry 3 before "chr9" finds none.
        QTest::newRow("no match") << 2 << "chr9" << 3 << "No entry holds \"chr9\"" << 0;
    }

    void typing()
    {
        QFETCH(int, fromEntry);
        QFETCH(QString, text);
        QFETCH(int, entry);
        QFETCH(QString, answer);
        QFETCH(int, count);
        Fill();
        apptest::ClickCell(fromEntry + 1, 1);
        FindEntries* find = OpenWithKeys();
        QVERIFY(find);
        QVERIFY(!find->isModal());
        QVERIFY(find->FindText->hasFocus());
        QTest::keyClicks(find->FindText, text);
        QCOMPARE(CurrentEntry(), entry);
        QCOMPARE(find->Answer->text(), answer);
        QCOMPARE(ListedMarks(), (MarkList{0, 0, 0, 0, 0, 0}));  // finding marks nothing
        QCOMPARE(find->MarkAllButton->text(), QString("Mark all %1").arg(count));
        QCOMPARE(find->UnmarkAllButton->text(), QString("Unmark all %1").arg(count));
        QCOMPARE(find->MarkAllButton->isEnabled(), count != 0);
    }

    // Enter and F3 go to the next match, Shift+F3 to the previous, wrapping
    // both ways and saying so; a letter taken back finds the wider answer.
    void nextAndPrevious()
    {
        Fill();
        apptest::ClickCell(1, 1);
        FindEntries* find = OpenWithKeys();
        QVERIFY(find);
        QTest::keyClicks(find->FindText, "chr79");
        QCOMPARE(find->Answer->text(), QString("No entry holds \"chr79\""));
        QTest::keyClick(find->FindText, Qt::Key_Backspace);
        QCOMPARE(CurrentEntry(), 1);
        QCOMPARE(find->Answer->text(), QString("1 of 3 entries"));
        struct Step {
            Qt::Key key;
            Qt::KeyboardModifiers mods;
            int entry;
            const char* answer;
        };
        const Step steps[] = {
            {Qt::Key_Return, {}, 3, "2 of 3 entries"},
            {Qt::Key_F3, {}, 5, "3 of 3 entries"},
            {Qt::Key_F3, {}, 1, "1 of 3 entries (wrapped to the first)"},
            {Qt::Key_F3, Qt::ShiftModifier, 5, "3 of 3 entries (wrapped to the last)"},
            {Qt::Key_F3, Qt::ShiftModifier, 3, "2 of 3 entries"},
        };
        for (const Step& step : steps) {
            QTest::keyClick(find->FindText, step.key, step.mods);
            QCOMPARE(CurrentEntry(), step.entry);
            QCOMPARE(find->Answer->text(), QString(step.answer));
        }
        // The grid's row moved as a program move: no mark toggled.
        QCOMPARE(ListedMarks(), (MarkList{0, 0, 0, 0, 0, 0}));
    }

    // "Mark all N" and "Unmark all N" act on the matches alone; opened from
    // the context menu.
    void markAndUnmarkTheMatches()
    {
        Fill();
        Form1->EntryRows->SetMark(2, 1);
        ChooseFromListMenu(Form1->FindEntriesAction);
        FindEntries* find = Form1->FindWindow;
        QVERIFY(find);
        QTRY_VERIFY(find->isVisible());
        QTest::keyClicks(find->FindText, "chr7");
        QCOMPARE(find->MarkAllButton->text(), QString("Mark all 3"));
        QCOMPARE(find->UnmarkAllButton->text(), QString("Unmark all 3"));
        QTest::mouseClick(find->MarkAllButton, Qt::LeftButton);
        QCOMPARE(ListedMarks(), (MarkList{0, 1, 1, 1, 0, 1}));
        QCOMPARE(QString::fromStdString(Grid()->Cell(0, 4)), QString("*"));
        Form1->EntryRows->SetMark(0, 1);
        QTest::mouseClick(find->UnmarkAllButton, Qt::LeftButton);
        QCOMPARE(ListedMarks(), (MarkList{1, 0, 1, 0, 0, 0}));
        QVERIFY(!Form1->ListChanged);
    }

    // A sort under an open window: the matches are those of the new order.
    void listSortedWhileOpen()
    {
        Fill();
        apptest::ClickCell(1, 1);
        FindEntries* find = OpenWithKeys();
        QVERIFY(find);
        QTest::keyClicks(find->FindText, "chr7");
        QCOMPARE(CurrentEntry(), 1);
        ChooseFromListMenu(Form1->SortByIdentifierAction);  // CHR7_b NM_001 chr1 chr7_a xx zchr7
        QCOMPARE(CurrentEntry(), 0);
        QTRY_COMPARE(find->Answer->text(), QString("1 of 3 entries"));
        find->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(find));
        QTest::keyClick(find->FindText, Qt::Key_F3);
        QCOMPARE(CurrentEntry(), 3);
        QCOMPARE(find->Answer->text(), QString("2 of 3 entries"));
        // Deleting entries changes the count on the buttons.
        Form1->EntryRows->Remove(3);
        QTRY_COMPARE(find->MarkAllButton->text(), QString("Mark all 2"));
    }
};

QTEST_MAIN(TestFindEntries)
#include "test_findentries.moc"
