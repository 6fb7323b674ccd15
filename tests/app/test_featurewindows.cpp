// The feature table in the edit window, through real clicks and keys while
// EditEntry runs the window modally: the question at "Save" when the letters
// moved under the annotation, each of its answers and where it is not asked,
// and the sequence tools' features view.
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTextBlock>
#include <QtTest>

#include "AppTestSupport.h"
#include "FeaturesView.h"
#include "SequenceTools.h"
#include "Unit2.h"
#include "WindowActions.h"
#include "forms/Text.h"
#include "seq/Letters.h"

namespace {

using apptest::ActivateEditWindow;
using apptest::ClickMemo1;
using apptest::Edit;
using apptest::Memo1Point;
using apptest::OnNextMenu;
using Lines = std::vector<std::string>;

// 60 letters, one line of the view:
//   1-10 C, 11-28 the CDS ATG AAA CCC GGG TTT TAA (MKPGF), 29-40 C,
//   41-50 G (the misc_feature), 51-60 C.
// Columns of the view: letter k of a group g (0-based) at column 11 * g + k.
const std::string kLetters = "CCCCCCCCCC" "ATGAAACCCGGGTTTTAA" "CCCCCCCCCCCC" "GGGGGGGGGG" "CCCCCCCCCC";
const std::string kId = "TST1; SV 1; linear; genomic DNA; STD; SYN; 60 BP.";

Lines Annotation()
{
    return {"XX",
            "FH   Key             Location/Qualifiers",
            "FH",
            "FT   gene            11..28",
            "FT                   /gene=\"tstA\"",
            "FT   CDS             11..28",
            "FT                   /gene=\"tstA\"",
            "FT                   /translation=\"MKPGF\"",
            "FT   misc_feature    41..50",
            "FT                   /note=\"ten G\"",
            "XX",
            "SQ   Sequence 60 BP; 6 A; 35 C; 14 G; 5 T; 0 other;"};
}

seq::SeqUnit Entry(seq::Kind kind = seq::Kind::Embl, seq::FileFormat format = seq::FileFormat::Embl)
{
    seq::SeqUnit e;
    e.Name = kId;
    e.Type = kind;
    e.FileFormat = format;
    e.Info = kind == seq::Kind::Fasta ? Lines{"SQ"} : Annotation();
    e.Sequence = kLetters;
    return e;
}

// The lines with line `i` replaced by `line`.
Lines With(Lines lines, std::size_t i, const std::string& line)
{
    lines[i] = line;
    return lines;
}

// Runs a script of steps separated by blanks on Memo1:
//   @x       click at column x          S:x-x  select by click and Shift-click
//   t:TEXT   type TEXT                  B D    Backspace, Delete
//   I        press "Invers sequence"
void Run(const QString& script)
{
    for (const QString& step : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (step.startsWith(QLatin1Char('@'))) {
            ClickMemo1(step.mid(1).toInt(), 0);
        } else if (step.startsWith(QLatin1String("S:"))) {
            const QStringList ends = step.mid(2).split(QLatin1Char('-'));
            ClickMemo1(ends.value(0).toInt(), 0);
            ClickMemo1(ends.value(1).toInt(), 0, Qt::ShiftModifier);
        } else if (step.startsWith(QLatin1String("t:"))) {
            QTest::keyClicks(Form2->Memo1, step.mid(2));
        } else if (step == QLatin1String("B")) {
            QTest::keyClick(Form2->Memo1, Qt::Key_Backspace);
        } else if (step == QLatin1String("D")) {
            QTest::keyClick(Form2->Memo1, Qt::Key_Delete);
        } else if (step == QLatin1String("I")) {
            QTest::mouseClick(Form2->Button3, Qt::LeftButton);
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }
}

using apptest::Tool;
using apptest::Tools;

QTableView* Table()
{
    return Tool<QTableView>("FeatureTable");
}

QString Cell(int row, int column)
{
    return Table()->model()->index(row, column).data().toString();
}

// A row of the table: key, location, strand, length, name and edits, "|" between.
QString Row(int row)
{
    QStringList cells;
    for (int c = 0; c < FeatureModel::Columns; ++c)
        cells << Cell(row, c);
    return cells.join(QLatin1Char('|'));
}

// Ctrl+E in Memo1: the tools with their features view, the focus on the table.
void OpenFeatures()
{
    ActivateEditWindow();
    QTest::keyClick(Form2->Memo1, Qt::Key_E, Qt::ControlModifier);
    QVERIFY(Tools()->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(Tools()));
    QVERIFY(Tool<FeaturesView>("FeaturesView")->isVisible());
}

}  // namespace

class TestFeatureWindows : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { apptest::EnsureWindows(); }

    void question_data();
    void question();
    void updatesWhatTheUserSaves();
    void noQuestion_data();
    void noQuestion();

    void featuresOpen_data();
    void featuresOpen();
    void featureRows();
    void leftAsWrittenInTheQuestion();
    void choosingRows();
    void cdsVerdictAndCopies();
    void keptCurrentWhileEditing();
};

// ---------------------------------------------------------------------------
// The question at "Save".

void TestFeatureWindows::question_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<QString>("answer");  // a button's object name, or "Escape"
    QTest::addColumn<QStringList>("said");  // lines the question's text holds
    QTest::addColumn<std::string>("name");  // after "Update annotation"
    QTest::addColumn<Lines>("info");

    const Lines a = Annotation();
    // One letter typed after letter 5: every feature moves by one.
    const Lines inserted = With(With(With(With(a, 3, "FT   gene            12..29"), 5, "FT   CDS             12..29"), 8,
                                     "FT   misc_feature    42..51"),
                                11, "SQ   Sequence 61 BP; 6 A; 36 C; 14 G; 5 T; 0 other;");
    const std::string id61 = "TST1; SV 1; linear; genomic DNA; STD; SYN; 61 BP.";
    QTest::newRow("insertion, Update annotation")
        << "@5 t:c" << "UpdateAnnotationButton" << QStringList{"3 features move."} << id61 << inserted;
    QTest::newRow("insertion, Keep as written") << "@5 t:c" << "KeepAsWrittenButton" << QStringList{} << kId << a;
    QTest::newRow("insertion, Cancel") << "@5 t:c" << "CancelButton" << QStringList{} << kId << a;
    QTest::newRow("insertion, Escape") << "@5 t:c" << "Escape" << QStringList{} << kId << a;

    // Letters 46-55 removed: the misc_feature keeps 41-45.
    QTest::newRow("deletion cuts a feature")
        << "S:49-60 D" << "UpdateAnnotationButton"
        << QStringList{"1 feature moves.", "Cut by the edits:\n  misc_feature 41..50"}
        << std::string("TST1; SV 1; linear; genomic DNA; STD; SYN; 50 BP.")
        << With(With(a, 8, "FT   misc_feature    41..45"), 11, "SQ   Sequence 50 BP; 6 A; 30 C; 9 G; 5 T; 0 other;");
    // The misc_feature's letters and the five before them gone.
    QTest::newRow("deletion removes a feature")
        << "S:38-56 D" << "UpdateAnnotationButton"
        << QStringList{"0 features move.", "Removed with their letters:\n  misc_feature 41..50"}
        << std::string("TST1; SV 1; linear; genomic DNA; STD; SYN; 44 BP.")
        << Lines{a[0], a[1], a[2], a[3], a[4], a[5], a[6], a[7], a[10],
                 "SQ   Sequence 44 BP; 6 A; 29 C; 4 G; 5 T; 0 other;"};
    // A letter typed inside the CDS, after letter 13: the reading frame shifts.
    QTest::newRow("insertion inside a CDS")
        << "@14 t:c" << "UpdateAnnotationButton"
        << QStringList{"3 features move.", "CDS whose letters changed (/translation no longer fits):\n  CDS 11..28 tstA"}
        << id61
        << With(With(With(With(a, 3, "FT   gene            11..29"), 5, "FT   CDS             11..29"), 8,
                     "FT   misc_feature    42..51"),
                11, "SQ   Sequence 61 BP; 6 A; 36 C; 14 G; 5 T; 0 other;");
    QTest::newRow("Invers sequence")
        << "I" << "UpdateAnnotationButton" << QStringList{"3 features move."} << kId
        << With(With(With(With(a, 3, "FT   gene            complement(33..50)"), 5,
                          "FT   CDS             complement(33..50)"),
                     8, "FT   misc_feature    complement(11..20)"),
                11, "SQ   Sequence 60 BP; 5 A; 14 C; 35 G; 6 T; 0 other;");
}

void TestFeatureWindows::question()
{
    QFETCH(QString, script);
    QFETCH(QString, answer);
    QFETCH(QStringList, said);
    QFETCH(std::string, name);
    QFETCH(Lines, info);
    const seq::SeqUnit original = Entry();
    seq::SeqUnit e = original;
    std::string shownLetters;
    const bool saved = Edit(e, [&] {
        Run(script);
        shownLetters = seq::CleanSequence(forms::ToBytes(Form2->Memo1->toPlainText()), 0);
        QString title, text;
        QStringList buttons;
        apptest::ModalHook hook([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            title = box->text();
            text = box->informativeText();
            for (QAbstractButton* b : box->buttons())
                buttons << b->text();
            if (answer == "Escape")
                QTest::keyClick(box, Qt::Key_Escape);
            else
                QTest::mouseClick(box->findChild<QPushButton*>(answer), Qt::LeftButton);
        });
        QTest::mouseClick(Form2->Button1, Qt::LeftButton);
        QVERIFY(hook.waitRan());
        QCOMPARE(title, QStringLiteral("The letters changed. Bring the annotation in step with them?"));
        buttons.sort();
        QCOMPARE(buttons, (QStringList{"Cancel", "Keep as written", "Update annotation"}));
        for (const QString& line : said)
            QVERIFY2(text.contains(line), qPrintable(text));
        const bool cancelled = answer == "CancelButton" || answer == "Escape";
        // Cancelled, the window goes on with the edits as they were.
        QCOMPARE(Form2->isVisible(), cancelled);
        if (cancelled)
            QCOMPARE(seq::CleanSequence(forms::ToBytes(Form2->Memo1->toPlainText()), 0), shownLetters);
    });
    if (answer == "CancelButton" || answer == "Escape") {
        QVERIFY(!saved);
        QCOMPARE(e.Name, original.Name);
        QCOMPARE(e.Info, original.Info);
        QCOMPARE(e.Sequence, original.Sequence);
        return;
    }
    QVERIFY(saved);
    QCOMPARE(e.Sequence, shownLetters);
    QCOMPARE(e.Name, name);
    QCOMPARE(e.Info, info);
}

// A location the edits cannot move (the removal takes a letter its one-of()
// names) is named under "Left as written" and stays as it was, while the
// others move.
void TestFeatureWindows::leftAsWrittenInTheQuestion()
{
    seq::SeqUnit e = Entry();
    e.Info.insert(e.Info.begin() + 10, "FT   repeat_region   one-of(41,46)..55");
    QString text;
    const bool saved = Edit(e, [&] {
        Run(QStringLiteral("S:49-60 D"));  // letters 46-55
        apptest::ModalHook hook([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            text = box->informativeText();
            QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("UpdateAnnotationButton")), Qt::LeftButton);
        });
        QTest::mouseClick(Form2->Button1, Qt::LeftButton);
        QVERIFY(hook.waitRan());
    });
    QVERIFY(saved);
    QVERIFY2(text.contains(QStringLiteral("Left as written:\n  repeat_region one-of(41,46)..55")), qPrintable(text));
    QCOMPARE(e.Info[8], std::string("FT   misc_feature    41..45"));
    QCOMPARE(e.Info[10], std::string("FT   repeat_region   one-of(41,46)..55"));
}

// The update starts from the identifier and the lines the user leaves in the
// window, not from the entry's own: a line typed above the features and a
// new identifier are kept, and the features still move.
void TestFeatureWindows::updatesWhatTheUserSaves()
{
    seq::SeqUnit e = Entry();
    const bool saved = Edit(e, [&] {
        Form2->Memo2->setFocus();
        QTest::keyClick(Form2->Memo2, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClicks(Form2->Memo2, QStringLiteral("CC   typed"));
        QTest::keyClick(Form2->Memo2, Qt::Key_Return);
        Form2->Edit1->setFocus();
        QTest::keyClick(Form2->Edit1, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(Form2->Edit1, QStringLiteral("TST2; SV 2; linear; genomic DNA; STD; SYN; 60 BP."));
        Form2->Memo1->setFocus();
        Run(QStringLiteral("@5 t:c"));
        apptest::ModalHook hook([](QWidget* box) {
            QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("UpdateAnnotationButton")), Qt::LeftButton);
        });
        QTest::mouseClick(Form2->Button1, Qt::LeftButton);
        QVERIFY(hook.waitRan());
    });
    QVERIFY(saved);
    QCOMPARE(e.Name, std::string("TST2; SV 2; linear; genomic DNA; STD; SYN; 61 BP."));
    Lines want = Annotation();
    want[3] = "FT   gene            12..29";
    want[5] = "FT   CDS             12..29";
    want[8] = "FT   misc_feature    42..51";
    want[11] = "SQ   Sequence 61 BP; 6 A; 36 C; 14 G; 5 T; 0 other;";
    want.insert(want.begin(), "CC   typed");
    QCOMPARE(e.Info, want);
}

void TestFeatureWindows::noQuestion_data()
{
    QTest::addColumn<int>("kind");
    QTest::addColumn<int>("format");
    QTest::addColumn<QString>("script");
    const int embl = int(seq::Kind::Embl), fasta = int(seq::Kind::Fasta);
    const int fromEmbl = int(seq::FileFormat::Embl);
    QTest::newRow("letters unchanged") << embl << fromEmbl << "";
    QTest::newRow("a letter typed and taken back") << embl << fromEmbl << "@5 t:c B";
    QTest::newRow("Invers sequence twice") << embl << fromEmbl << "I I";
    QTest::newRow("what is no letter typed") << embl << fromEmbl << "@5 t:x7";
    QTest::newRow("FASTA entry") << fasta << int(seq::FileFormat::Fasta) << "@5 t:c";
    QTest::newRow("seq entry") << embl << int(seq::FileFormat::Seq) << "@5 t:c";
    QTest::newRow("new entry") << embl << int(seq::FileFormat::New) << "@5 t:c";
}

void TestFeatureWindows::noQuestion()
{
    QFETCH(int, kind);
    QFETCH(int, format);
    QFETCH(QString, script);
    const seq::SeqUnit original = Entry(seq::Kind(kind), seq::FileFormat(format));
    seq::SeqUnit e = original;
    std::string shownLetters;
    QString shownInfo;
    bool asked = false;
    const bool saved = Edit(e, [&] {
        Run(script);
        shownLetters = seq::CleanSequence(forms::ToBytes(Form2->Memo1->toPlainText()), 0);
        apptest::ModalHook hook([&](QWidget* box) {
            asked = true;
            box->close();
        });
        QTest::mouseClick(Form2->Button1, Qt::LeftButton);
        QVERIFY(!Form2->isVisible());
    });
    QVERIFY(!asked);
    QVERIFY(saved);
    // Saved as "Save" always saves.
    QCOMPARE(e.Name, original.Name);
    QCOMPARE(e.Info, original.Info);
    QCOMPARE(e.Sequence, shownLetters);
}

// ---------------------------------------------------------------------------
// The features view.

void TestFeatureWindows::featuresOpen_data()
{
    QTest::addColumn<QString>("how");
    QTest::newRow("Ctrl+E") << "Ctrl+E";
    QTest::newRow("menu Features...") << "FeaturesAction";
}

void TestFeatureWindows::featuresOpen()
{
    QFETCH(QString, how);
    seq::SeqUnit e = Entry();
    Edit(e, [&] {
        ActivateEditWindow();
        if (how == "Ctrl+E") {
            QTest::keyClick(Form2->Memo1, Qt::Key_E, Qt::ControlModifier);
        } else {
            OnNextMenu(how);
            QWidget* window = Form2->Memo1->window();
            QTest::mouseClick(window->windowHandle(), Qt::RightButton, Qt::NoModifier,
                              Form2->Memo1->viewport()->mapTo(window, Memo1Point(3, 0)));
        }
        QVERIFY(Tools()->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(Tools()));
        QVERIFY(Tool<FeaturesView>("FeaturesView")->isVisible());
        QCOMPARE(Tools()->focusWidget(), static_cast<QWidget*>(Table()));
        QCOMPARE(Table()->model()->rowCount(), 3);
        // Find is a compact window again once the tools have gone.
        apptest::CancelEditing();
    });
    Edit(e, [&] {
        ActivateEditWindow();
        QTest::keyClick(Form2->Memo1, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(Tools()->isVisible());
        QVERIFY(!Tool<FeaturesView>("FeaturesView")->isVisible());
    });
}

void TestFeatureWindows::featureRows()
{
    seq::SeqUnit e = Entry(seq::Kind::Embl);
    // A feature on the other strand, one across two parts, one in an older
    // form and one whose location does not read.
    e.Info.insert(e.Info.begin() + 10, {"FT   tRNA            complement(52..58)", "FT                   /product=\"tRNA-Gly\"",
                                        "FT   exon            join(1..3,<7..9)", "FT   repeat_region   one-of(3,4)",
                                        "FT   repeat_region   bond(3,4)"});
    Edit(e, [&] {
        OpenFeatures();
        const QStringList rows{"gene|11..28|+|18|tstA|",
                               "CDS|11..28|+|18|tstA|",
                               "misc_feature|41..50|+|10|ten G|",
                               "tRNA|complement(52..58)|-|7|tRNA-Gly|",
                               "exon|join(1..3,<7..9)|+|6||",
                               "repeat_region|one-of(3,4)|+|1||",
                               "repeat_region|bond(3,4)||||kept as written"};
        QCOMPARE(Table()->model()->rowCount(), int(rows.size()));
        for (int i = 0; i < rows.size(); ++i)
            QCOMPARE(Row(i), rows[i]);
        QCOMPARE(Tool<QLabel>("FeaturesStatus")->text(), QStringLiteral("7 features"));
    });
}

// A row is chosen by a click or by the keyboard; its letters, lowest to
// highest, are selected in Memo1, and the readout and the counter show them.
void TestFeatureWindows::choosingRows()
{
    seq::SeqUnit e = Entry();
    e.Sequence = kLetters + std::string(6000, 'A');  // 101 lines: a feature far down scrolls into view
    e.Info.insert(e.Info.begin() + 10, {"FT   exon            join(5980..5990,5900..5910)"});
    Edit(e, [&] {
        OpenFeatures();
        QTableView* table = Table();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(2, 0)).center());
        QCOMPARE(Form2->Memo1->textCursor().selectedText(), QStringLiteral("GGGGGGGGGG"));
        QCOMPARE(Tool<QLabel>("SelectionValue")->text(), QStringLiteral("letters 41-50"));
        QCOMPARE(Form2->Label4->text(), QStringLiteral("50"));
        // Up the table by keys.
        QTest::keyClick(table, Qt::Key_Up);
        QCOMPARE(Tool<QLabel>("SelectionValue")->text(), QStringLiteral("letters 11-28"));
        // The join spans its lowest to its highest letter, far down the view.
        QTest::keyClick(table, Qt::Key_End, Qt::ControlModifier);
        QCOMPARE(Tool<QLabel>("SelectionValue")->text(), QStringLiteral("letters 5,900-5,990"));
        QVERIFY(Form2->Memo1->viewport()->rect().contains(Form2->Memo1->cursorRect().center()));
        QVERIFY(Form2->Memo1->cursorForPosition(QPoint(1, 1)).blockNumber() > 50);
        // Enter chooses the current row again after the caret moved, and
        // opens it in the dialog "Feature".
        ClickMemo1(0, 0);
        apptest::ModalHook dialog([](QWidget* modal) {
            QCOMPARE(modal->windowTitle(), QStringLiteral("Feature"));
            QTest::mouseClick(modal->findChild<QPushButton*>(QStringLiteral("CancelButton")), Qt::LeftButton);
        });
        QTest::keyClick(table, Qt::Key_Return);
        QVERIFY(dialog.waitRan());
        QCOMPARE(Tool<QLabel>("SelectionValue")->text(), QStringLiteral("letters 5,900-5,990"));
    });
}

void TestFeatureWindows::cdsVerdictAndCopies()
{
    seq::SeqUnit e = Entry();
    // A second CDS on the other strand whose /translation is wrong at its third amino acid.
    e.Info.insert(e.Info.begin() + 10, {"FT   CDS             complement(11..28)", "FT                   /translation=\"LKVW\""});
    Edit(e, [&] {
        OpenFeatures();
        QTableView* table = Table();
        auto choose = [&](int row) {
            QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(row, 0)).center());
        };
        choose(1);
        QCOMPARE(Tool<QLabel>("CdsVerdict")->text(), QStringLiteral("matches /translation"));
        QCOMPARE(Tool<QPlainTextEdit>("CdsTranslation")->toPlainText(), QStringLiteral("MKPGF"));
        QTest::mouseClick(Tool<QPushButton>("CopyTranslationButton"), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("MKPGF"));
        QTest::mouseClick(Tool<QPushButton>("CopyFeatureLettersButton"), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("ATGAAACCCGGGTTTTAA"));

        // TTA AAA CCC GGG TTT CAT: L K P G F H.
        choose(3);
        QCOMPARE(Tool<QPlainTextEdit>("CdsTranslation")->toPlainText(), QStringLiteral("LKPGFH"));
        QCOMPARE(Tool<QLabel>("CdsVerdict")->text(),
                 QStringLiteral("differs from /translation at amino acid 3 (P here, V there)"));
        QTest::mouseClick(Tool<QPushButton>("CopyFeatureLettersButton"), Qt::LeftButton);
        QCOMPARE(QApplication::clipboard()->text(), QStringLiteral("TTAAAACCCGGGTTTCAT"));

        // No translation of a feature that is no CDS.
        choose(2);
        QVERIFY(!Tool<QPushButton>("CopyTranslationButton")->isEnabled());
        QVERIFY(Tool<QPlainTextEdit>("CdsTranslation")->toPlainText().isEmpty());
    });
}

// The rows follow the letters as they are edited, and the annotation lines.
void TestFeatureWindows::keptCurrentWhileEditing()
{
    seq::SeqUnit e = Entry();
    Edit(e, [&] {
        OpenFeatures();
        QTableView* table = Table();
        QTest::mouseClick(table->viewport(), Qt::LeftButton, {}, table->visualRect(table->model()->index(1, 0)).center());
        ActivateEditWindow();
        Run(QStringLiteral("@14 t:c"));
        QTRY_COMPARE(Row(1), QStringLiteral("CDS|11..29|+|19|tstA|"));
        QCOMPARE(Row(2), QStringLiteral("misc_feature|42..51|+|10|ten G|"));
        // The chosen row stays chosen, its verdict brought up to date.
        QCOMPARE(table->currentIndex().row(), 1);
        QCOMPARE(Tool<QLabel>("CdsVerdict")->text(),
                 QStringLiteral("differs from /translation at amino acid 2 (Q here, K there)"));
        // Letters 45-54 removed (the columns moved on by the letter typed):
        // the misc_feature, now 42-51, is cut.
        Run(QStringLiteral("S:48-59 D"));
        QTRY_COMPARE(Row(2), QStringLiteral("misc_feature|42..44|+|3|ten G|cut"));
        QCOMPARE(Tool<QLabel>("FeaturesStatus")->text(), QStringLiteral("3 features, 1 cut by the edits"));
        // "Invers sequence" turns them all round.
        Run(QStringLiteral("I"));
        QTRY_COMPARE(Row(0), QStringLiteral("gene|complement(23..41)|-|19|tstA|"));
        // A feature typed into the annotation lines comes in, read as the
        // annotation stood before the edits and moved through them, as
        // "Update annotation" would save it.
        Form2->Memo2->setFocus();
        QTest::keyClick(Form2->Memo2, Qt::Key_Home, Qt::ControlModifier);
        QTest::keyClicks(Form2->Memo2, QStringLiteral("FT   STS             1..5"));
        QTest::keyClick(Form2->Memo2, Qt::Key_Return);
        QTRY_COMPARE(Table()->model()->rowCount(), 4);
        QCOMPARE(Row(0), QStringLiteral("STS|complement(47..51)|-|5||"));
    });
}

QTEST_MAIN(TestFeatureWindows)
#include "test_featurewindows.moc"
