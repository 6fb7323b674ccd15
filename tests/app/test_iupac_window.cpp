// The edit window on a record that keeps every IUPAC letter, beside one
// under the letter rule; and an entry cut short by the end of its file, in
// the grid's tooltip and the readout. Through real keys and clicks.
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QUrl>
#include <QtTest>

#include "AppTestSupport.h"
#include "SequenceTools.h"
#include "Unit1.h"
#include "Unit2.h"
#include "WindowActions.h"

namespace {

using apptest::ActivateEditWindow;
using apptest::ClickMemo1;
using apptest::Edit;

// An EMBL-style nucleotide record; with `features`, a feature table.
seq::SeqUnit Record(bool features)
{
    seq::SeqUnit e;
    e.Name = "VTR0009; SV 1; linear; genomic DNA; STD; SYN; 30 BP.";
    e.Type = seq::Kind::Embl;
    e.FileFormat = seq::FileFormat::Embl;
    e.Info = {"XX", "SQ   Sequence 30 BP; 7 A; 8 C; 6 G; 5 T; 4 other;"};
    if (features)
        e.Info.insert(e.Info.begin() + 1, "FT   misc_feature    11..13");
    e.Sequence = "ACGTACGTACCRGACGTACGTACGTWACSN";
    return e;
}

using apptest::Tool;

void OpenFind()
{
    ActivateEditWindow();
    QTest::keyClick(Form2->Memo1, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(QTest::qWaitForWindowActive(Form2->Tools));
}

void FindMotif(const QString& motif)
{
    QLineEdit* edit = Tool<QLineEdit>("MotifEdit");
    edit->selectAll();
    QTest::keyClicks(edit, motif);
    QTest::keyClick(edit, Qt::Key_Return);
}

// Presses "Save"; when the question about the annotation comes, answers
// with the button `answer`. True when it came.
bool SaveAnswering(const QString& answer)
{
    bool asked = false;
    apptest::ModalHook hook([&](QWidget* box) {
        for (QPushButton* button : box->findChildren<QPushButton*>())
            if (button->text() == answer) {
                asked = true;
                QTest::mouseClick(button, Qt::LeftButton);
                return;
            }
    });
    QTest::mouseClick(Form2->Button1, Qt::LeftButton);
    return asked;
}

}  // namespace

class TestIupacWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { apptest::EnsureWindows(); }
    void init() { apptest::ResetMainWindow(); }

    // Shown, counted, found and typed: the IUPAC letters are letters here.
    void annotatedRecordKeepsItsLetters()
    {
        seq::SeqUnit e = Record(true);
        const bool saved = Edit(e, [&] {
            QCOMPARE(Form2->Memo1->toPlainText(), QStringLiteral("ACGTACGTAC CRGACGTACG TACGTWACSN \n"));
            ClickMemo1(13, 0);  // after "ACGTACGTAC CR"
            QCOMPARE(Form2->Label4->text(), QStringLiteral("12"));
            ActivateEditWindow();
            QTest::keyClicks(Form2->Memo1, QStringLiteral("ky"));
            QCOMPARE(Form2->Label4->text(), QStringLiteral("14"));
            ActivateEditWindow();
            QVERIFY(SaveAnswering(QStringLiteral("Keep as written")));
        });
        QVERIFY(saved);
        QCOMPARE(QString::fromStdString(e.Sequence), QStringLiteral("ACGTACGTACCRKYGACGTACGTACGTWACSN"));

        seq::SeqUnit f = Record(true);
        Edit(f, [&] {
            OpenFind();
            FindMotif(QStringLiteral("CDG"));  // R is A or G, both within D
            QCOMPARE(Form2->Memo1->textCursor().selectedText(), QStringLiteral("CRG"));
            FindMotif(QStringLiteral("CAG"));  // R may be G: no match
            QCOMPARE(Tool<QLabel>("FindStatus")->text(), QStringLiteral("Not found"));
            FindMotif(QStringLiteral("TWAC"));  // on either strand: TWAC, or GTWA on the reverse one
            QVERIFY(Form2->Memo1->textCursor().selectedText().contains(QLatin1Char('W')));
            FindMotif(QStringLiteral("AAC"));  // W may be T: no match
            QCOMPARE(Tool<QLabel>("FindStatus")->text(), QStringLiteral("Not found"));
            // 30 letters; G+C of the 26 that are A, C, G or T (14 G or C).
            ClickMemo1(0, 0);
            QCOMPARE(Tool<QLabel>("LengthValue")->text(), QStringLiteral("30 letters in all"));
            QCOMPARE(Tool<QLabel>("GcValue")->text(), QStringLiteral("53.8 % in all"));
            QVERIFY(!Tool<QLabel>("CutShortNote")->isVisible());
        });
    }

    // "Invers sequence" complements each IUPAC letter.
    void inversComplementsEachLetter()
    {
        seq::SeqUnit e = Record(true);
        bool asked = false;
        const bool saved = Edit(e, [&] {
            QTest::mouseClick(Form2->Button3, Qt::LeftButton);
            // The feature moves: the question at Save, answered "Update annotation".
            asked = SaveAnswering(QStringLiteral("Update annotation"));
        });
        QVERIFY(saved);
        QVERIFY(asked);
        QCOMPARE(QString::fromStdString(e.Sequence), QStringLiteral("NSGTWACGTACGTACGTCYGGTACGTACGT"));
        QCOMPARE(QString::fromStdString(e.Info[1]), QStringLiteral("FT   misc_feature    complement(18..20)"));
        QCOMPARE(QString::fromStdString(e.Info[2]), QStringLiteral("SQ   Sequence 30 BP; 5 A; 6 C; 8 G; 7 T; 4 other;"));
    }

    // Without a feature table the letter rule holds, as it always has.
    void otherEntriesKeepTheLetterRule()
    {
        seq::SeqUnit e = Record(false);
        const bool saved = Edit(e, [&] {
            ClickMemo1(13, 0);
            QCOMPARE(Form2->Label4->text(), QStringLiteral("11"));  // R is no letter here...
            ActivateEditWindow();
            QTest::keyClicks(Form2->Memo1, QStringLiteral("ky"));
            QCOMPARE(Form2->Label4->text(), QStringLiteral("11"));
            QTest::mouseClick(Form2->Button1, Qt::LeftButton);
        });
        QVERIFY(saved);
        // ...the entry held it as read, and Save keeps what the rule keeps.
        QCOMPARE(QString::fromStdString(e.Sequence), QStringLiteral("ACGTACGTACCGACGTACGTACGTACN"));
    }

    // A GenBank file cut short in its feature table: the row's tooltip and
    // the readout say which entry was cut.
    void fileCutShortIsMarked()
    {
        apptest::QtTempFolder dir;
        const QString cut = dir.Path(QStringLiteral("cut.gb"));
        apptest::WriteFile(cut, "LOCUS       X1                      7477 bp    DNA     linear   SYN 01-JAN-2024\n"
                                "FEATURES             Location/Qualifiers\n"
                                "     source          1..7477\n"
                                "     CDS             100..400\n");
        QString message;
        apptest::ModalHook hook([&](QWidget* box) {
            message = apptest::MessageText(box);
            apptest::CloseMessage(box);
        });
        QVERIFY(apptest::DropUrls({QUrl::fromLocalFile(cut)}));
        QVERIFY(hook.waitRan());
        QCOMPARE(message, QStringLiteral("Cannot read file correctly\ncut short: the file ends inside the entry X1"));
        QAbstractItemModel* model = Form1->StringGrid1->model();
        QCOMPARE(model->data(model->index(0, 1), Qt::ToolTipRole).toString(),
                 QStringLiteral("genbank, 0 letters, cut short: the file ends inside this entry, read from ") + cut);

        // Opened in the edit window, the readout says so too.
        seq::SeqUnit copy = *Form1->Entries.View(0).Copy();
        QVERIFY(copy.CutShort);
        Edit(copy, [&] {
            OpenFind();
            QVERIFY(Tool<QLabel>("CutShortNote")->isVisible());
            QCOMPARE(Tool<QLabel>("CutShortNote")->text(), QStringLiteral("Cut short: the file ends inside this entry"));
        });
        seq::SeqUnit whole = Record(true);
        Edit(whole, [&] {
            OpenFind();
            QVERIFY(!Tool<QLabel>("CutShortNote")->isVisible());
        });
    }
};

QTEST_MAIN(TestIupacWindow)
#include "test_iupac_window.moc"
