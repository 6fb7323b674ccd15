// The main window's clipboard through real keys and its context menu: text
// pasted in read as a file is read (EMBL-style, GenBank, FASTA, bare letters),
// an empty or letterless clipboard, and entries copied out as FASTA.
#include <QClipboard>
#include <QContextMenuEvent>
#include <QMenu>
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

void AddEntry(const std::string& name, const std::string& letters, std::int16_t mark)
{
    std::unique_ptr<seq::SeqUnit> e(Form1->NewEntry());
    e->Name = name;
    e->Sequence = letters;
    Form1->EntryRows->Add(std::move(e), mark);
}

// One entry already listed, unmarked, and the list counted as saved.
void FillOne()
{
    apptest::ResetMainWindow();
    AddEntry("old", "A", 0);
    Form1->ListChanged = false;
}

QString Kinds()
{
    QStringList kinds;
    for (int r = 1; r < Grid()->RowCount() - 1; ++r)
        kinds << QString::fromStdString(Grid()->Cell(2, r));
    return kinds.join(' ');
}

}  // namespace

class TestClipboard : public QObject {
    Q_OBJECT

private slots:
    void initTestCase()
    {
        apptest::EnsureWindows();
        Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
    }

    // The keys go to the main window, active again after a message box.
    void init()
    {
        Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
    }

    void cleanup()
    {
        QTRY_VERIFY(!QApplication::activeModalWidget());
        apptest::ResetMainWindow();
    }

    // Ctrl+V appends what the text holds, each entry marked, after the
    // entries listed; the close question then counts them.
    void paste_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<Names>("names");
        QTest::addColumn<QString>("kinds");
        QTest::addColumn<QString>("letters");  // of the last entry pasted
        QTest::addColumn<QString>("message");
        QTest::newRow("EMBL-style")
            << "ID   X1 test entry\nXX\nDE   d\nSQ   Sequence 12 BP;\n     acgtacgtac gn 12\n//\n"
            << Names{"old", "X1 test entry"} << "embl embl" << "ACGTACGTACGN" << "";
        QTest::newRow("GenBank") << "LOCUS       AB0001   8 bp    DNA\r\nDEFINITION  x.\r\nORIGIN\r\n        1 "
                                    "acgtaccc\r\n//\r\n"
                                 << Names{"old", "AB0001   8 bp    DNA"} << "embl gb" << "ACGTACCC" << "";
        QTest::newRow("FASTA, two entries") << ">a one\nACGT\n>b\nggcc\ntt" << Names{"old", "a one", "b"}
                                            << "embl fasta fasta" << "GGCCTT" << "";
        QTest::newRow("bare letters with digits and blanks")
            << "   1 acgtacgtac gtucg\n  16 ttttt  uu\r\n"
            << Names{"old", "Pasted sequence"} << "embl fasta" << "ACGTACGTACGTCGTTTTT"
            << "3 letters other than A, C, G, T and N were left out of 1 entry of the clipboard (U 3)";
        QTest::newRow("EMBL-style cut short")
            << "ID   cut\nSQ\nacgt\n" << Names{"old", "cut"} << "embl embl" << ""
            << "Cannot read the clipboard correctly";
    }

    void paste()
    {
        QFETCH(QString, text);
        QFETCH(Names, names);
        QFETCH(QString, kinds);
        QFETCH(QString, letters);
        QFETCH(QString, message);
        FillOne();
        QGuiApplication::clipboard()->setText(text);
        QString shown;
        apptest::ModalHook hook([&](QWidget* box) {
            shown = apptest::MessageText(box);
            apptest::CloseMessage(box);
        });
        QTest::keyClick(Grid(), Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(shown, message);
        QCOMPARE(ListedNames(), names);
        QCOMPARE(Kinds(), kinds);
        QCOMPARE(QString::fromStdString(std::string(Form1->Entries.View(Form1->Entries.size() - 1).Sequence)),
                 letters);
        MarkList marks(names.size(), 1);
        marks[0] = 0;
        QCOMPARE(ListedMarks(), marks);
        QVERIFY(Form1->ListChanged);
    }

    // Nothing to paste says so and adds nothing; from the context menu.
    void nothingToPaste_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << "" << "The clipboard holds no text";
        QTest::newRow("no letters") << " 12 345\n--- uu\n" << "The clipboard holds no sequence letters";
    }

    void nothingToPaste()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        FillOne();
        QGuiApplication::clipboard()->setText(text);
        QString shown;
        apptest::ModalHook hook([&](QWidget* box) {
            shown = apptest::MessageText(box);
            apptest::CloseMessage(box);
        });
        ChooseFromListMenu(Form1->PasteEntriesAction);
        QVERIFY(hook.waitRan());
        QCOMPARE(shown, message);
        QCOMPARE(ListedNames(), (Names{"old"}));
        QVERIFY(!Form1->ListChanged);
    }

    // Ctrl+C copies the marked entries, or the current one when none is
    // marked, in the FASTA writer's layout: 100 letters a line, "\n" after each.
    void copyAsFasta_data()
    {
        QTest::addColumn<MarkList>("marks");
        QTest::addColumn<bool>("menu");
        QTest::addColumn<QString>("text");
        const QString hundred(100, 'A');
        QTest::newRow("marked, keys") << MarkList{1, 0, 1} << false
                                      << ">e1\n" + hundred + "\nAAAAA\n>e3 \xc3\xa9\n";
        QTest::newRow("marked, menu") << MarkList{0, 1, 0} << true << ">e2\nGGTT\n";
        QTest::newRow("none marked: the current one") << MarkList{0, 0, 0} << false << ">e3 \xc3\xa9\n";
    }

    void copyAsFasta()
    {
        QFETCH(MarkList, marks);
        QFETCH(bool, menu);
        QFETCH(QString, text);
        apptest::ResetMainWindow();
        AddEntry("e1", std::string(105, 'A'), 1);
        AddEntry("e2", "GGTT", 1);
        AddEntry("e3 \xc3\xa9", "", 1);  // a name in UTF-8, no letters
        apptest::ClickCell(3, 1);  // the current entry: e3
        for (int i = 0; i < 3; ++i)
            Form1->EntryRows->SetMark(static_cast<std::size_t>(i), static_cast<std::int16_t>(marks[i]));
        QGuiApplication::clipboard()->setText("before");
        if (menu)
            ChooseFromListMenu(Form1->CopyAsFastaAction);
        else
            QTest::keyClick(Grid(), Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
        QCOMPARE(ListedMarks(), marks);  // copying changes nothing
    }
};

QTEST_MAIN(TestClipboard)
#include "test_clipboard.moc"
