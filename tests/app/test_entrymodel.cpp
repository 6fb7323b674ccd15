// The grid's model on the real main window, under Qt's model tester: every
// command that changes the list tells the grid in rows (never as a reset),
// what the rows show between the signals is the list as the signals say it
// stands, one EntriesChanged follows each change, and the grid's cursor then
// stands where a rebuild leaves it.
#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include "AppTestSupport.h"
#include "EntryModel.h"
#include "Unit1.h"

namespace {

using apptest::ChooseFromListMenu;
using apptest::ClickCell;
using apptest::Grid;
using apptest::ListedMarks;
using apptest::ListedNames;
using apptest::MarkList;
using Names = QStringList;

// The grid's entry rows as "mark|name", read from the cells.
QStringList GridRows()
{
    QStringList out;
    for (int r = 1; r < Grid()->RowCount() - 1; ++r)
        out << QString::fromStdString(Grid()->Cell(0, r) + "|" + Grid()->Cell(1, r));
    return out;
}

// The list as "mark|name", as the grid should show it.
QStringList ListRows()
{
    QStringList out;
    const Names names = ListedNames();
    const MarkList marks = ListedMarks();
    for (qsizetype i = 0; i < names.size(); ++i)
        out << (marks[i] == 1 ? "*|" : "|") + names[i];
    return out;
}

class TestEntryModel : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { apptest::EnsureWindows(); }

    void everyChangeIsToldInRows()
    {
        apptest::ResetMainWindow();
        QAbstractItemModelTester tester(Form1->EntryRows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy resets(Form1->EntryRows, &QAbstractItemModel::modelReset);
        QSignalSpy changed(Form1->EntryRows, &EntryModel::EntriesChanged);
        QSignalSpy removed(Form1->EntryRows, &QAbstractItemModel::rowsRemoved);
        QSignalSpy inserted(Form1->EntryRows, &QAbstractItemModel::rowsInserted);

        // Seven entries, the marked ones apart from each other: f b g d a e c.
        const char* names[] = {"f", "b", "g", "d", "a", "e", "c"};
        const int marks[] = {0, 1, 0, 1, 1, 0, 1};
        for (int i = 0; i < 7; ++i) {
            std::unique_ptr<seq::SeqUnit> e(Form1->NewEntry());
            e->Name = names[i];
            Form1->EntryRows->Add(std::move(e), static_cast<std::int16_t>(marks[i]));
        }
        QCOMPARE(inserted.count(), 7);
        QCOMPARE(changed.count(), 7);
        QCOMPARE(GridRows(), ListRows());

        struct Step {
            const char* what;
            std::function<void()> act;
            Names names;
            bool changes;  // raises EntriesChanged
        };
        const Step steps[] = {
            {"Delete, Selected",
             [] { apptest::ChooseFromMenu(Form1->BitBtn5, Form1->PopupMenu1->Menu(), Form1->Selected1); },
             {"f", "g", "e"}, true},
            {"Undo delete", [] { ChooseFromListMenu(Form1->UndoDeleteAction); },
             {"f", "b", "g", "d", "a", "e", "c"}, true},
            {"Sort by identifier", [] { ChooseFromListMenu(Form1->SortByIdentifierAction); },
             {"a", "b", "c", "d", "e", "f", "g"}, true},
            {"Delete, Current (row 2)",
             [] {
                 ClickCell(2, 1);
                 apptest::ChooseFromMenu(Form1->BitBtn5, Form1->PopupMenu1->Menu(), Form1->Current1);
             },
             {"a", "c", "d", "e", "f", "g"}, true},
            {"Original order", [] { ChooseFromListMenu(Form1->OriginalOrderAction); },
             {"f", "g", "d", "a", "e", "c"}, true},
            {"Undo delete after the original order", [] { ChooseFromListMenu(Form1->UndoDeleteAction); },
             {"f", "b", "g", "d", "a", "e", "c"}, true},
            {"Invert marks", [] { ChooseFromListMenu(Form1->InvertMarksAction); },
             {"f", "b", "g", "d", "a", "e", "c"}, false},
            {"A mark clicked", [] { ClickCell(7, 0); }, {"f", "b", "g", "d", "a", "e", "c"}, false},
            {"An entry edited",
             [] {
                 Form1->EntryRows->Edit(2, [](seq::SeqUnit& e) {
                     e.Name = "G";
                     return true;
                 });
             },
             {"f", "b", "G", "d", "a", "e", "c"}, true},
            {"Delete, Selected of the inverted marks",
             [] { apptest::ChooseFromMenu(Form1->BitBtn5, Form1->PopupMenu1->Menu(), Form1->Selected1); },
             {"b", "d", "a"}, true},
            {"Delete, All", [] { apptest::ChooseFromMenu(Form1->BitBtn5, Form1->PopupMenu1->Menu(), Form1->All1); },
             {}, true},
            {"Undo delete of all", [] { ChooseFromListMenu(Form1->UndoDeleteAction); }, {"b", "d", "a"},
             true},
        };
        for (const Step& step : steps) {
            const QString what = QString::fromLatin1(step.what);
            ClickCell(3, 1);  // the cursor away from row 1
            const int before = static_cast<int>(changed.count());
            step.act();
            QCOMPARE(ListedNames(), step.names);
            QVERIFY2(GridRows() == ListRows(), qPrintable(what));
            QCOMPARE(Grid()->RowCount(), static_cast<int>(step.names.size()) + 2);
            QVERIFY2(changed.count() == before + (step.changes ? 1 : 0), qPrintable(what));
            if (step.changes)
                QVERIFY2(Grid()->Row() == 1, qPrintable(what));
        }
        QCOMPARE(resets.count(), 0);
        QVERIFY(removed.count() > 0);
        apptest::ResetMainWindow();
    }

    // A file added joins the list at its end in one insertion of its rows;
    // a read that fails changes nothing and still puts the cursor in row 1.
    void addFileInsertsItsRows()
    {
        apptest::ResetMainWindow();
        apptest::QtTempFolder folder;
        QVERIFY(folder.isValid());
        const QString path = folder.Path("three.fasta");
        apptest::WriteFile(path, ">x\nA\n>y\nC\n>z\nG\n");
        Form1->AddFiles({path});
        QAbstractItemModelTester tester(Form1->EntryRows, QAbstractItemModelTester::FailureReportingMode::QtTest);
        QSignalSpy inserted(Form1->EntryRows, &QAbstractItemModel::rowsInserted);
        ClickCell(3, 1);
        Form1->AddFiles({path});
        QCOMPARE(inserted.count(), 1);
        QCOMPARE(inserted.first().at(1).toInt(), 3);
        QCOMPARE(inserted.first().at(2).toInt(), 5);
        QCOMPARE(ListedNames(), (Names{"x", "y", "z", "x", "y", "z"}));
        QCOMPARE(Grid()->Row(), 1);

        ClickCell(4, 1);
        QSignalSpy changed(Form1->EntryRows, &EntryModel::EntriesChanged);
        QString message;
        {
            apptest::ModalHook hook([&](QWidget* box) {
                message = apptest::MessageText(box);
                apptest::CloseMessage(box);
            });
            Form1->AddFiles({folder.Path("missing.fasta")});
        }
        QCOMPARE(message, QString("Cannot read file correctly"));
        QCOMPARE(changed.count(), 0);
        QCOMPARE(Grid()->Row(), 1);
        QCOMPARE(ListedNames().size(), 6);
        apptest::ResetMainWindow();
    }
};

}  // namespace

QTEST_MAIN(TestEntryModel)
#include "test_entrymodel.moc"
