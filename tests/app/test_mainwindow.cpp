// The main window: its start state and layout, the grid's rows and marks,
// the grid's click and key rules, the resize rule, and Add file through the
// real open dialog.
#include <QDir>
#include <QAbstractItemView>
#include <QComboBox>
#include <QCompleter>
#include <QFileDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <memory>
#include <optional>
#include <unistd.h>

#include "AppTestSupport.h"
#include "EntryModel.h"
#include "GzipFixtures.h"
#include "Unit1.h"
#include "Unit2.h"
#include "Unit3.h"

namespace {

using apptest::CellCentre;
using apptest::ClickCell;
using apptest::DoubleClickCell;
using apptest::Grid;
using apptest::ListedMarks;
using apptest::MarkList;

// Column 0 of every row below the header, as the grid holds it.
QStringList MarkColumn()
{
    QStringList out;
    for (int r = 1; r < Grid()->RowCount(); ++r)
        out << QString::fromStdString(Grid()->Cell(0, r));
    return out;
}

// Puts entries of these names in the list (all marked); the grid shows them.
void Fill(int count)
{
    apptest::ResetMainWindow();
    for (int i = 0; i < count; ++i) {
        std::unique_ptr<seq::SeqUnit> entry(Form1->NewEntry());
        entry->Name = "E" + std::to_string(i + 1);
        Form1->EntryRows->Add(std::move(entry), 1);
    }
}

// Counts the grid's double-click events while a test runs, instead of
// opening the edit window.
struct DblClickCounter {
    std::function<void()> saved = Grid()->OnDblClick;
    int count = 0;
    DblClickCounter() { Grid()->OnDblClick = [this] { ++count; }; }
    ~DblClickCounter() { Grid()->OnDblClick = saved; }
};

QString Shown(int row, int col)
{
    if (row == 0)
        return Grid()->model()->headerData(col, Qt::Horizontal, Qt::DisplayRole).toString();
    return Grid()->model()->data(Grid()->ViewIndex(col, row), Qt::DisplayRole).toString();
}

}  // namespace

class TestMainWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        apptest::EnsureWindows();
        Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
    }

    // Before anything else touches the window.
    void startState()
    {
        QVERIFY(Form1 && Form2 && AboutBox);
        QVERIFY(Form1->isVisible());
        QVERIFY(!Form2->isVisible());
        QVERIFY(!AboutBox->isVisible());
        QCOMPARE(Form1->windowTitle(), QStringLiteral("Vantrel"));
        QVERIFY(Form1->Entries.empty());
        QVERIFY(Form1->Marks.empty());
        QCOMPARE(Grid()->RowCount(), 2);
        QCOMPARE(Grid()->ColCount(), 3);
        QCOMPARE(Shown(0, 0), QString());
        QCOMPARE(Shown(0, 1), QStringLiteral("Identity (ID)"));
        QCOMPARE(Shown(0, 2), QStringLiteral("Type"));
        for (int c = 0; c < 3; ++c)
            QCOMPARE(Shown(1, c), QString());
        QCOMPARE(Grid()->Row(), 1);
        QCOMPARE(Form1->TagId, std::string("ID"));
        QCOMPARE(Form1->TagFasta, std::string(">"));
        QCOMPARE(Form1->TagSq, std::string("SQ"));
        QCOMPARE(Form1->TagEnd, std::string("//"));
        QCOMPARE(Form1->TagXx, std::string("XX"));

        char cwd[256] = {};
        QVERIFY(::getcwd(cwd, sizeof cwd - 1));
        QCOMPARE(QString::fromLocal8Bit(Form1->StartDir.data()), QString::fromLocal8Bit(cwd));
        QCOMPARE(Form1->OpenDialog1->InitialDir, QString::fromLocal8Bit(cwd));
        QCOMPARE(Form1->SaveDialog1->InitialDir, QString::fromLocal8Bit(cwd));
        QCOMPARE(Form1->OpenDialog1->Filter,
                 QStringLiteral("*.embl, *.seq|*.embl; *.seq|*.fasta|*.fasta|*.*|*.*"
                                "|GenBank files (*.gb *.gbk *.gbff *.genbank)|*.gb; *.gbk; *.gbff; *.genbank"
                                "|Compressed files (*.gz)|*.gz"));
        QCOMPARE(Form1->OpenDialog1->FilterIndex, 1);
    }

    void layout()
    {
        QCOMPARE(Form1->Left(), 367);
        QCOMPARE(Form1->Top(), 131);
        QCOMPARE(Form1->Width(), 429);
        QCOMPARE(Form1->Height(), 501);
        const struct {
            QWidget* control;
            QString caption;
            QRect geometry;
        } controls[] = {
            {Form1->BitBtn1, QStringLiteral("Add file"), {16, 16, 75, 25}},
            {Form1->BitBtn2, QStringLiteral("Save"), {96, 16, 75, 25}},
            {Grid(), QString(), {16, 56, 305, 401}},
            {Form1->BitBtn3, QStringLiteral("Edit"), {336, 56, 75, 25}},
            {Form1->BitBtn4, QStringLiteral("New"), {336, 88, 75, 25}},
            {Form1->BitBtn5, QStringLiteral("Delete"), {336, 120, 75, 25}},
            {Form1->Button1, QStringLiteral("About"), {176, 16, 41, 25}},
        };
        for (const auto& c : controls) {
            QCOMPARE(c.control->geometry(), c.geometry);
            if (auto* b = qobject_cast<QPushButton*>(c.control))
                QCOMPARE(b->text(), c.caption);
        }
        // Tab order 0 to 6, round the window.
        QWidget* w = Form1->BitBtn1;
        for (const auto& c : controls) {
            QCOMPARE(w, c.control);
            w = w->nextInFocusChain();
            while (w->focusPolicy() == Qt::NoFocus || !w->isVisible() || w->parentWidget() != Form1)
                w = w->nextInFocusChain();
        }
        QCOMPARE(w, static_cast<QWidget*>(Form1->BitBtn1));

        QCOMPARE(Grid()->columnWidth(0), 15);
        QCOMPARE(Grid()->columnWidth(1), 223);
        QCOMPARE(Grid()->columnWidth(2), 42);
        QCOMPARE(Grid()->horizontalHeader()->height(), 20);
        Fill(2);
        QCOMPARE(Grid()->rowHeight(0), 20);
        QCOMPARE(Grid()->rowHeight(1), 20);
        QCOMPARE(Grid()->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(Grid()->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
        QCOMPARE(Form1->font().pixelSize(), 11);

        // No wider than 438, however it is asked.
        Form1->SetWidth(600);
        QTRY_COMPARE(Form1->Width(), 438);
        Form1->SetBounds(367, 131, 429, 501);
        QTRY_COMPARE(Form1->Width(), 429);
    }

    void threeEntriesGiveFiveMarkedRows()
    {
        apptest::ResetMainWindow();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("three.embl"));
        apptest::WriteFile(path, "ID   X1\nSQ\nacgt\n//\n>f1 first\nAC\n>f2\nGG\n");
        QVERIFY(Form1->LoadFile(QFile::encodeName(path).toStdString(), 1));
        QCOMPARE(Grid()->RowCount(), 5);
        QCOMPARE(ListedMarks(), (MarkList{1, 1, 1}));
        const QStringList rows[] = {
            {QString(), QStringLiteral("Identity (ID)"), QStringLiteral("Type")},
            {QStringLiteral("*"), QStringLiteral("X1"), QStringLiteral("embl")},
            {QStringLiteral("*"), QStringLiteral("f1 first"), QStringLiteral("fasta")},
            {QStringLiteral("*"), QStringLiteral("f2"), QStringLiteral("fasta")},
            {QString(), QString(), QString()},
        };
        for (int r = 0; r < 5; ++r)
            for (int c = 0; c < 3; ++c)
                QCOMPARE(Shown(r, c), rows[r][c]);
        QCOMPARE(Form1->Entries.View(1).FileFormat, seq::FileFormat::Embl);
    }

    // Only column 0 of an entry row toggles; every plain click does, also on
    // the cell that is already current.
    void markToggle_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::addColumn<MarkList>("afterOne");
        QTest::addColumn<MarkList>("afterTwo");
        QTest::newRow("mark of entry 1") << 0 << 1 << MarkList{0, 1, 1} << MarkList{1, 1, 1};
        QTest::newRow("mark of entry 3") << 0 << 3 << MarkList{1, 1, 0} << MarkList{1, 1, 1};
        QTest::newRow("name column") << 1 << 2 << MarkList{1, 1, 1} << MarkList{1, 1, 1};
        QTest::newRow("type column") << 2 << 2 << MarkList{1, 1, 1} << MarkList{1, 1, 1};
        QTest::newRow("trailing row") << 0 << 4 << MarkList{1, 1, 1} << MarkList{1, 1, 1};
    }

    void markToggle()
    {
        QFETCH(int, col);
        QFETCH(int, row);
        QFETCH(MarkList, afterOne);
        QFETCH(MarkList, afterTwo);
        Fill(3);
        auto starsOf = [](const MarkList& marks) {
            QStringList out;
            for (int m : marks)
                out << (m == 1 ? QStringLiteral("*") : QString());
            return out << QString();
        };
        QSignalSpy changed(Grid()->model(), &QAbstractItemModel::dataChanged);
        QSignalSpy reset(Grid()->model(), &QAbstractItemModel::modelReset);
        ClickCell(row, col);
        QCOMPARE(ListedMarks(), afterOne);
        QCOMPARE(MarkColumn(), starsOf(afterOne));
        // A toggle tells the view of its one cell; no row is rebuilt.
        QCOMPARE(reset.count(), 0);
        if (afterOne == MarkList{1, 1, 1}) {
            QCOMPARE(changed.count(), 0);
        } else {
            QCOMPARE(changed.count(), 1);
            QCOMPARE(changed[0][0].value<QModelIndex>(), Grid()->ViewIndex(0, row));
            QCOMPARE(changed[0][1].value<QModelIndex>(), Grid()->ViewIndex(0, row));
        }
        QCOMPARE(Shown(1, 0), starsOf(afterOne)[0]);
        QCOMPARE(Grid()->Row(), row);
        QCOMPARE(Grid()->Col(), col);
        ClickCell(row, col);
        QCOMPARE(ListedMarks(), afterTwo);
        QCOMPARE(MarkColumn(), starsOf(afterTwo));
    }

    // A click on the header selects nothing and toggles nothing.
    void headerIsNotSelectable()
    {
        Fill(2);
        ClickCell(2, 0);
        QCOMPARE(ListedMarks(), (MarkList{1, 0}));
        QHeaderView* header = Grid()->horizontalHeader();
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionPosition(0) + 5, 10));
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, QPoint(header->sectionPosition(1) + 5, 10));
        QCOMPARE(ListedMarks(), (MarkList{1, 0}));
        QCOMPARE(Grid()->Row(), 2);
        QCOMPARE(Grid()->Selection().Top, 2);
    }

    // Shift-click and a drag draw a range without select-cell; the current
    // cell stays where the plain click put it.
    void rangesRaiseNothing()
    {
        Fill(5);
        ClickCell(2, 0);  // toggles entry 2, current cell row 2, column 0
        QCOMPARE(ListedMarks(), (MarkList{1, 0, 1, 1, 1}));
        ClickCell(4, 0, Qt::ShiftModifier);
        QCOMPARE(ListedMarks(), (MarkList{1, 0, 1, 1, 1}));
        QCOMPARE(Grid()->Row(), 2);
        auto sel = Grid()->Selection();
        QCOMPARE(QRect(QPoint(sel.Left, sel.Top), QPoint(sel.Right, sel.Bottom)), QRect(QPoint(0, 2), QPoint(0, 4)));
        ClickCell(1, 2, Qt::ShiftModifier);  // upwards: the top row is the anchor's
        sel = Grid()->Selection();
        QCOMPARE(QRect(QPoint(sel.Left, sel.Top), QPoint(sel.Right, sel.Bottom)), QRect(QPoint(0, 1), QPoint(2, 2)));
        QVERIFY(Grid()->selectionModel()->isSelected(Grid()->ViewIndex(1, 1)));
        QCOMPARE(ListedMarks(), (MarkList{1, 0, 1, 1, 1}));

        // A drag from the name column over the mark column of other rows.
        QWidget* vp = Grid()->viewport();
        QTest::mousePress(vp, Qt::LeftButton, {}, CellCentre(5, 1));
        QTest::mouseMove(vp, CellCentre(4, 0));
        QTest::mouseMove(vp, CellCentre(3, 0));
        QTest::mouseRelease(vp, Qt::LeftButton, {}, CellCentre(3, 0));
        QCOMPARE(ListedMarks(), (MarkList{1, 0, 1, 1, 1}));
        QCOMPARE(Grid()->Row(), 5);
        sel = Grid()->Selection();
        QCOMPARE(QRect(QPoint(sel.Left, sel.Top), QPoint(sel.Right, sel.Bottom)), QRect(QPoint(0, 3), QPoint(1, 5)));

        // Shift and the arrows extend too; a plain arrow moves the current cell.
        ClickCell(1, 0);
        QCOMPARE(ListedMarks(), (MarkList{0, 0, 1, 1, 1}));
        QTest::keyClick(Grid(), Qt::Key_Down, Qt::ShiftModifier);
        QTest::keyClick(Grid(), Qt::Key_Down, Qt::ShiftModifier);
        QCOMPARE(ListedMarks(), (MarkList{0, 0, 1, 1, 1}));
        QCOMPARE(Grid()->Selection().Top, 1);
        QCOMPARE(Grid()->Selection().Bottom, 3);
        QTest::keyClick(Grid(), Qt::Key_Down);  // from the current cell, row 1 column 0
        QCOMPARE(Grid()->Row(), 2);
        QCOMPARE(Grid()->Selection().Bottom, 2);
        QCOMPARE(ListedMarks(), (MarkList{0, 1, 1, 1, 1}));
    }

    // Every keyboard move raises select-cell, so moving down the mark column
    // toggles each row it reaches; moving along a row does not.
    void keyboardMoves()
    {
        Fill(3);
        Grid()->setFocus();
        QCOMPARE(Grid()->Row(), 1);
        QCOMPARE(Grid()->Col(), 0);
        QTest::keyClick(Grid(), Qt::Key_Down);
        QTest::keyClick(Grid(), Qt::Key_Down);
        QCOMPARE(ListedMarks(), (MarkList{1, 0, 0}));
        QTest::keyClick(Grid(), Qt::Key_Down);  // onto the trailing row
        QTest::keyClick(Grid(), Qt::Key_Down);  // nowhere to go: no event
        QCOMPARE(Grid()->Row(), 4);
        QTest::keyClick(Grid(), Qt::Key_Up);
        QCOMPARE(ListedMarks(), (MarkList{1, 0, 1}));
        QTest::keyClick(Grid(), Qt::Key_Right);
        QTest::keyClick(Grid(), Qt::Key_Home, Qt::ControlModifier);  // to row 1, column 0
        QCOMPARE(Grid()->Row(), 1);
        QCOMPARE(ListedMarks(), (MarkList{0, 0, 1}));
        // Tab leaves the grid for "Edit".
        QTest::keyClick(Grid(), Qt::Key_Tab);
        QVERIFY(Form1->BitBtn3->hasFocus());
    }

    // A double click toggles once, with its first click, then raises the
    // double click event once.
    void doubleClick_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<MarkList>("marks");
        QTest::newRow("mark column") << 0 << MarkList{1, 0, 1};
        QTest::newRow("name column") << 1 << MarkList{1, 1, 1};
    }

    void doubleClick()
    {
        QFETCH(int, col);
        QFETCH(MarkList, marks);
        Fill(3);
        DblClickCounter counter;
        DoubleClickCell(2, col);
        QCOMPARE(counter.count, 1);
        QCOMPARE(ListedMarks(), marks);
        QCOMPARE(Grid()->Row(), 2);
    }

    // A rebuild puts the cursor in row 1 and changes no mark, however far
    // down it was.
    void rebuildMovesCursorToRowOne_data()
    {
        QTest::addColumn<int>("col");
        QTest::addColumn<int>("row");
        QTest::newRow("row 4, mark column") << 0 << 4;
        QTest::newRow("row 4, name column") << 1 << 4;
        QTest::newRow("trailing row") << 0 << 6;
        QTest::newRow("row 1") << 0 << 1;
    }

    void rebuildMovesCursorToRowOne()
    {
        QFETCH(int, col);
        QFETCH(int, row);
        Fill(5);
        ClickCell(row, col);
        ClickCell(5, 2, Qt::ShiftModifier);
        const MarkList marks = ListedMarks();
        Form1->RefreshGrid();
        QCOMPARE(ListedMarks(), marks);
        QCOMPARE(Grid()->Row(), 1);
        QCOMPARE(Grid()->Col(), col);
        const auto sel = Grid()->Selection();
        QCOMPARE(QRect(QPoint(sel.Left, sel.Top), QPoint(sel.Right, sel.Bottom)), QRect(QPoint(col, 1), QPoint(col, 1)));
        QCOMPARE(Grid()->currentIndex(), Grid()->ViewIndex(col, 1));
        QCOMPARE(Grid()->RowCount(), 7);
    }

    // A shorter list leaves nothing of a removed entry in the last row.
    void shorterListClearsLastRow()
    {
        Fill(3);
        Form1->EntryRows->Remove(Form1->Entries.size() - 1);
        QCOMPARE(Grid()->RowCount(), 4);
        for (int c = 0; c < 3; ++c)
            QCOMPARE(Shown(3, c), QString());
    }

    void resizeFollowsHeight()
    {
        const QRect before = Form1->BitBtn3->geometry();
        Form1->SetHeight(600);
        QTRY_COMPARE(Form1->Height(), 600);
        QCOMPARE(Grid()->height(), 500);
        QCOMPARE(Grid()->width(), 305);
        QCOMPARE(Grid()->pos(), QPoint(16, 56));
        QCOMPARE(Form1->BitBtn3->geometry(), before);
        Form1->SetHeight(501);
        QTRY_COMPARE(Grid()->height(), 401);
    }

    // Bytes are shown as UTF-8 where they are valid UTF-8, else as Latin-1,
    // and stay as they were read.
    void namesShowUtf8OrLatin1()
    {
        apptest::ResetMainWindow();
        QTemporaryDir dir;
        const QString path = dir.filePath(QStringLiteral("bytes.fasta"));
        apptest::WriteFile(path, ">G\xc3\xa8ne \xe2\x80\x94 1\nAC\n>Prot\xe9ine\nGG\n");
        QVERIFY(Form1->LoadFile(QFile::encodeName(path).toStdString(), 2));
        QCOMPARE(Shown(1, 1), QStringLiteral("G\u00e8ne \u2014 1"));
        QCOMPARE(Shown(2, 1), QStringLiteral("Prot\u00e9ine"));
        QCOMPARE(std::string(Form1->Entries.View(1).Name), std::string("Prot\xe9ine"));
    }

    // "Add file" through the real open dialog: the path typed into its name
    // box; a failed read shows the message and lists what was read.
    void addFile_data()
    {
        const QString cannotRead = QStringLiteral("Cannot read file correctly");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("message");  // the message shown, %1 the path; empty: none
        QTest::addColumn<QStringList>("names");
        QTest::addColumn<int>("format");
        QTest::newRow("embl") << "a.embl" << QByteArray("ID   X1\nSQ\nacgt\n//\n>f\nAC\n") << QString()
                              << QStringList{"X1", "f"} << 1;
        QTest::newRow("fasta") << "a.fasta" << QByteArray(">f\nAC\n") << QString() << QStringList{"f"} << 2;
        QTest::newRow("seq") << "a.seq" << QByteArray(">f\nAC\n") << QString() << QStringList{"f"} << 3;
        QTest::newRow("other extension") << "a.FASTA" << QByteArray(">f\nAC\n") << QString() << QStringList{"f"} << 4;
        QTest::newRow("no entry") << "empty.txt" << QByteArray("") << QString() << QStringList{} << 0;
        QTest::newRow("unfinished") << "cut.embl" << QByteArray("ID   X1\nSQ\nac\n//\nID   X2\nXX\n") << cannotRead
                                    << QStringList{"X1", "X2"} << 1;
        // The letters of the lines after it are kept, the other characters told.
        QTest::newRow("FASTA takes what follows")
            << "f.embl" << QByteArray(">f\nAC\nID   X1\nXX\nSQ\nac\n")
            << "7 letters other than A, C, G, T and N were left out of 1 entry of %1 (X 3, D 1, I 1, Q 1, S 1)"
            << QStringList{"f"} << 1;
        QTest::newRow("unfinished EMBL") << "cut2.embl" << QByteArray("ID   X1\nXX\nSQ\nac\n") << cannotRead
                                         << QStringList{"X1"} << 1;
        QTest::newRow("zero byte") << "zero.fasta" << QByteArray(">f\nAC\n\0\n>g\nT\n", 12) << cannotRead
                                   << QStringList{} << 0;
        QTest::newRow("missing file") << "" << QByteArray() << cannotRead << QStringList{} << 0;
        // Compressed files: gzip by the first bytes, the code from the name without ".gz".
        const std::string packed = gzfix::Member(">f\nAC\n>g\nT\n");
        QTest::newRow("fasta.gz") << "a.fasta.gz" << QByteArray::fromStdString(packed) << QString()
                                  << QStringList{"f", "g"} << 2;
        QTest::newRow("two members") << "m.embl.gz"
                                     << QByteArray::fromStdString(gzfix::Member("ID   X1\nS") + gzfix::Member("Q\nac\n//\n"))
                                     << QString() << QStringList{"X1"} << 1;
        QTest::newRow("cut gzip") << "cut.fasta.gz" << QByteArray::fromStdString(packed.substr(0, packed.size() - 3))
                                  << cannotRead << QStringList{} << 0;
        QTest::newRow("plain named .gz") << "p.seq.gz" << QByteArray(">f\nAC\n") << QString() << QStringList{"f"} << 3;
    }

    void addFile()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, bytes);
        QFETCH(QString, message);
        QFETCH(QStringList, names);
        QFETCH(int, format);
        Fill(1);  // entries already listed stay first
        QTemporaryDir dir;
        QString path;
        if (name.isEmpty()) {
            path = dir.filePath(QStringLiteral("missing.fasta"));
        } else {
            path = dir.filePath(name);
            apptest::WriteFile(path, bytes.toStdString());
        }
        // The open dialog accepts only existing files; a missing one is
        // refused there, so it is read as if the dialog had let it through.
        const bool viaDialog = !name.isEmpty();

        QString filterSeen;
        int filters = 0;
        QStringList filterTexts;  // as the dialog shows them
        QString shownMessage;
        QString chosen;
        // The message of a failed read comes once the dialog has gone; its
        // hook is made while the dialog shows and lives to the end of the case.
        std::optional<apptest::ModalHook> messageHook;
        if (viaDialog) {
            apptest::ModalHook dialogHook([&](QWidget* modal) {
                auto* dialog = qobject_cast<QFileDialog*>(modal);
                if (!dialog) {
                    modal->close();
                    return;
                }
                filterSeen = dialog->selectedNameFilter();
                filters = static_cast<int>(dialog->nameFilters().size());
                if (auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo")))
                    for (int i = 0; i < combo->count(); ++i)
                        filterTexts << combo->itemText(i);
                auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
                if (edit) {
                    // Typed as a user types: into the focused name box.
                    dialog->activateWindow();
                    (void)QTest::qWaitForWindowActive(dialog);
                    edit->setFocus();
                    edit->clear();
                    QTest::keyClicks(edit, name);
                    (void)QTest::qWaitFor([&] { return dialog->selectedFiles().value(0) == path; });
                    chosen = dialog->selectedFiles().value(0);
                    if (!message.isEmpty())
                        messageHook.emplace([&shownMessage](QWidget* box) {
                            shownMessage = apptest::MessageText(box);
                            apptest::CloseMessage(box);
                        });
                    // Typing opens the name completer's list; it goes, then the
                    // dialog is accepted as its Open button does.
                    if (QCompleter* completer = edit->completer())
                        completer->popup()->hide();
                    static_cast<QDialog*>(dialog)->accept();
                }
                if (dialog->isVisible())
                    dialog->reject();
            });
            // The dialog opens in the test's folder; the file's name is typed.
            const QString startDir = Form1->OpenDialog1->InitialDir;
            Form1->OpenDialog1->InitialDir = dir.path();
            QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
            Form1->OpenDialog1->InitialDir = startDir;
            QVERIFY(dialogHook.ran());
            QCOMPARE(chosen, path);
            QVERIFY(filterSeen.startsWith(QStringLiteral("*.embl, *.seq")));
            QCOMPARE(filters, 5);
            // The designed three in their order, then GenBank and compressed files.
            QCOMPARE(filterTexts, (QStringList{"*.embl, *.seq", "*.fasta", "*.*",
                                               "GenBank files (*.gb *.gbk *.gbff *.genbank)", "Compressed files (*.gz)"}));
        } else {
            QVERIFY(!Form1->LoadFile(QFile::encodeName(path).toStdString(), 2));
        }
        if (!message.isEmpty() && viaDialog) {
            QVERIFY(messageHook && messageHook->waitRan());
            QCOMPARE(shownMessage, message.contains(QLatin1String("%1")) ? message.arg(path) : message);
        }
        QStringList listed;
        for (std::size_t i = 1; i < Form1->Entries.size(); ++i) {
            listed << QString::fromStdString(std::string(Form1->Entries.View(i).Name));
            QCOMPARE(int(Form1->Entries.View(i).FileFormat), format);
        }
        QCOMPARE(listed, names);
        QCOMPARE(Form1->Marks.size(), Form1->Entries.size());
        QCOMPARE(Grid()->RowCount(), static_cast<int>(Form1->Entries.size()) + 2);
        QCOMPARE(Shown(1, 1), QStringLiteral("E1"));
        for (int i = 0; i < names.size(); ++i)
            QCOMPARE(Shown(i + 2, 1), names[i]);
    }

    void addFileCancelled()
    {
        Fill(2);
        ClickCell(1, 0);
        apptest::ModalHook hook([](QWidget* modal) {
            if (auto* dialog = qobject_cast<QFileDialog*>(modal))
                dialog->reject();
            else
                modal->close();
        });
        QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
        QVERIFY(hook.ran());
        QCOMPARE(Form1->Entries.size(), std::size_t(2));
        QCOMPARE(Grid()->Row(), 1);
        QCOMPARE(ListedMarks(), (MarkList{0, 1}));
    }
};

QTEST_MAIN(TestMainWindow)
#include "test_mainwindow.moc"
