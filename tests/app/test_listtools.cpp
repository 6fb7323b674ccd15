// The grid's context menu and its shortcuts on the real main window: marking
// every entry, the sorts and the original order, and taking back each kind
// of Delete.
#include <QContextMenuEvent>
#include <QMenu>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionViewItem>
#include <QtTest>

#include "AppTestSupport.h"
#include "EntryModel.h"
#include "Unit1.h"

namespace {

using apptest::ChooseFromListMenu;
using apptest::Grid;
using apptest::ListedMarks;
using apptest::ListedNames;
using apptest::MarkList;
using Names = QStringList;

// Entries "name" with letters and kinds as given, every one marked, the
// grid rebuilt and the list counted as saved.
void Fill(const QList<std::tuple<const char*, int, seq::Kind>>& entries)
{
    apptest::ResetMainWindow();
    for (const auto& [name, letters, kind] : entries) {
        std::unique_ptr<seq::SeqUnit> e(Form1->NewEntry());
        e->Name = name;
        e->Type = kind;
        e->Sequence.assign(static_cast<std::size_t>(letters), 'A');
        Form1->EntryRows->Add(std::move(e), 1);
    }
    Form1->ListChanged = false;
}

void FillFive()
{
    Fill({{"d", 3, seq::Kind::Embl},
          {"b", 1, seq::Kind::Fasta},
          {"e", 2, seq::Kind::Embl},
          {"a", 3, seq::Kind::Fasta},
          {"c", 1, seq::Kind::Embl}});
}

QStringList MarkColumn()
{
    QStringList out;
    for (int r = 1; r < Grid()->RowCount() - 1; ++r)
        out << QString::fromStdString(Grid()->Cell(0, r));
    return out;
}

}  // namespace

class TestListTools : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        apptest::EnsureWindows();
        Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
    }

    // Ctrl+A marks every entry, Ctrl+Shift+A unmarks them, "Invert marks"
    // flips each; the grid shows it.
    void marks()
    {
        FillFive();
        apptest::ClickCell(2, 0);
        apptest::ClickCell(4, 0);
        QCOMPARE(ListedMarks(), (MarkList{1, 0, 1, 0, 1}));
        ChooseFromListMenu(Form1->InvertMarksAction);
        QCOMPARE(ListedMarks(), (MarkList{0, 1, 0, 1, 0}));
        QCOMPARE(MarkColumn(), (QStringList{"", "*", "", "*", ""}));
        QTest::keyClick(Grid(), Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(ListedMarks(), (MarkList{1, 1, 1, 1, 1}));
        QTest::keyClick(Grid(), Qt::Key_A, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(ListedMarks(), (MarkList{0, 0, 0, 0, 0}));
        QCOMPARE(MarkColumn(), (QStringList{"", "", "", "", ""}));
    }

    // Each sort is stable and keeps the marks with their entries; "Original
    // order" puts the list back as it was added.
    void sorts_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<Names>("names");
        QTest::addColumn<MarkList>("marks");
        QTest::newRow("identifier") << 0 << Names{"a", "b", "c", "d", "e"} << MarkList{1, 0, 1, 1, 0};
        QTest::newRow("length") << 1 << Names{"b", "c", "e", "d", "a"} << MarkList{0, 1, 0, 1, 1};
        QTest::newRow("kind") << 2 << Names{"d", "e", "c", "b", "a"} << MarkList{1, 0, 1, 0, 1};
    }

    void sorts()
    {
        QFETCH(int, which);
        QFETCH(Names, names);
        QFETCH(MarkList, marks);
        FillFive();
        apptest::ClickCell(2, 0);  // b
        apptest::ClickCell(3, 0);  // e
        QAction* sort[] = {Form1->SortByIdentifierAction, Form1->SortByLengthAction, Form1->SortByKindAction};
        ChooseFromListMenu(sort[which]);
        QCOMPARE(ListedNames(), names);
        QCOMPARE(ListedMarks(), marks);
        QCOMPARE(QString::fromStdString(Grid()->Cell(1, 1)), names[0]);
        QCOMPARE(Grid()->Row(), 1);
        ChooseFromListMenu(Form1->OriginalOrderAction);
        QCOMPARE(ListedNames(), (Names{"d", "b", "e", "a", "c"}));
        QCOMPARE(ListedMarks(), (MarkList{1, 0, 0, 1, 1}));
    }

    // Ctrl+Z after each kind of Delete puts the entries back where they
    // stood, with their marks; the list counts as unchanged again, so
    // closing asks nothing.
    void undoDelete_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("all") << "all";
        QTest::newRow("selected") << "selected";
        QTest::newRow("current") << "current";
    }

    void undoDelete()
    {
        QFETCH(QString, how);
        FillFive();
        apptest::ClickCell(2, 0);
        apptest::ClickCell(4, 1);  // the current row: a
        const Names names = ListedNames();
        const MarkList marks = ListedMarks();
        QAction* item = how == "all" ? Form1->All1 : how == "selected" ? Form1->Selected1 : Form1->Current1;
        apptest::ChooseFromMenu(Form1->BitBtn5, Form1->PopupMenu1->Menu(), item);
        QVERIFY(ListedNames() != names);
        QVERIFY(Form1->ListChanged);
        QTest::keyClick(Grid(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ListedNames(), names);
        QCOMPARE(ListedMarks(), marks);
        QCOMPARE(Grid()->RowCount(), 7);
        QVERIFY(!Form1->ListChanged);
        bool canClose = false;
        Form1->FormCloseQuery(Form1, canClose);  // asks nothing: no box to answer
        QVERIFY(canClose);
        // Only the last delete comes back, once.
        QTest::keyClick(Grid(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ListedNames(), names);
    }

    // A later Delete replaces what can be undone; so does a new entry.
    void onlyTheLastDeleteComesBack()
    {
        FillFive();
        apptest::ClickCell(1, 1);
        apptest::ChooseFromMenu(Form1->BitBtn5, Form1->PopupMenu1->Menu(), Form1->Current1);  // d
        apptest::ChooseFromMenu(Form1->BitBtn5, Form1->PopupMenu1->Menu(), Form1->Current1);  // b
        ChooseFromListMenu(Form1->UndoDeleteAction);
        QCOMPARE(ListedNames(), (Names{"b", "e", "a", "c"}));
        QVERIFY(Form1->ListChanged);  // the first delete stays
        Form1->EntryRows->Remove(0);
        Form1->EntryRows->ForgetRemoved();  // as Add file and a saved edit do
        QTest::keyClick(Grid(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(ListedNames(), (Names{"e", "a", "c"}));
    }

    // A row's tooltip tells the entry's kind, its length and the file it was
    // read from, also once the entry has been edited; a new entry has no file.
    void rowTooltips()
    {
        apptest::QtTempFolder folder;
        QVERIFY(folder.isValid());
        const QString path = folder.Path("two.fasta");
        apptest::WriteFile(path, ">one\nACGTA\n>two\nA\n");
        apptest::ResetMainWindow();
        Form1->AddFiles({path});
        std::unique_ptr<seq::SeqUnit> e(Form1->NewEntry());
        e->Sequence = "GG";
        Form1->EntryRows->Add(std::move(e), 1);
        Form1->EntryRows->Edit(1, [](seq::SeqUnit& entry) {
            entry.Sequence = "AC";
            return true;
        });
        auto tip = [](int row, int col) { return Grid()->ViewIndex(col, row).data(Qt::ToolTipRole).toString(); };
        QCOMPARE(tip(1, 1), "fasta, 5 letters, read from " + path);
        QCOMPARE(tip(1, 0), tip(1, 1));
        QCOMPARE(tip(2, 2), "fasta, 2 letters, read from " + path);
        QCOMPARE(tip(3, 1), QString("embl, 2 letters, not read from a file"));
        QVERIFY(tip(4, 1).isEmpty());  // the trailing empty row
        apptest::ResetMainWindow();
    }

    // The Type column shows every kind whole within its designed 42 pixels
    // ("gb" for genbank, whose tooltip names it in full), painted as it is
    // given, never cut short with an ellipsis.
    void kindsFitTheTypeColumn()
    {
        Fill({{"e", 1, seq::Kind::Embl}, {"f", 1, seq::Kind::Fasta}, {"g", 1, seq::Kind::GenBank}});
        QCOMPARE(Grid()->columnWidth(2), 42);
        const QStringList shown{"embl", "fasta", "gb"};
        for (int row = 1; row <= 3; ++row) {
            const QModelIndex cell = Grid()->ViewIndex(2, row);
            QCOMPARE(cell.data().toString(), shown[row - 1]);
            // The text as the view lays it out in the cell, margins and all.
            QStyleOptionViewItem option;
            option.initFrom(Grid());
            option.font = Grid()->font();
            option.fontMetrics = QFontMetrics(option.font);
            option.rect = Grid()->visualRect(cell);
            option.text = cell.data().toString();
            option.features |= QStyleOptionViewItem::HasDisplay;
            const QRect room = Grid()->style()->subElementRect(QStyle::SE_ItemViewItemText, &option, Grid());
            QVERIFY2(option.fontMetrics.horizontalAdvance(option.text) <= room.width(), qPrintable(option.text));
        }
        QVERIFY(Grid()->ViewIndex(2, 3).data(Qt::ToolTipRole).toString().startsWith("genbank, 1 letter"));
        apptest::ResetMainWindow();
    }
};

QTEST_MAIN(TestListTools)
#include "test_listtools.moc"
