// The edit window's sequence tools, driven through real clicks and keys while
// EditEntry runs the edit window modally: opening them, Find on both strands,
// Go to letter, and the readout of the caret and the selection.
#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTextBlock>
#include <QtTest>
#include <functional>

#include "AppTestSupport.h"
#include "WindowActions.h"
#include "SequenceTools.h"
#include "Unit1.h"
#include "Unit2.h"
#include "forms/Text.h"
#include "seq/Composition.h"
#include "seq/Letters.h"
#include "seq/features/GeneticCode.h"

namespace {

using apptest::ActivateEditWindow;
using apptest::ClickMemo1;
using apptest::Edit;
using apptest::Memo1Point;
using apptest::OnNextMenu;

// All A but for a few motifs (letter numbers from 1):
//   GATTACA at 21-27, within a group of ten;
//   TGTAATC at 36-42, across the blank after letter 40 (GATTACA on the reverse strand);
//   CCGTT at 58-62, across the line break after letter 60.
std::string FindLetters()
{
    std::string s(125, 'A');
    s.replace(20, 7, "GATTACA");
    s.replace(35, 7, "TGTAATC");
    s.replace(57, 5, "CCGTT");
    return s;
}

// The first line: a codon start, then five groups "ACGTACGTAC"; the second
// line begins with G, then T; the last letter is N. 31 G or C in all, of 124
// known bases.
std::string ReadoutLetters()
{
    std::string s = "ATGGCCTAAC";
    for (int i = 0; i < 5; ++i)
        s += "ACGTACGTAC";
    s += "G";
    s += std::string(63, 'T');
    s += "N";
    return s;
}

seq::SeqUnit Entry(const std::string& letters)
{
    seq::SeqUnit e;
    e.Name = "HSTEST";
    e.Type = seq::Kind::Embl;
    e.FileFormat = seq::FileFormat::Embl;
    e.Info = {"XX", "SQ   Sequence"};
    e.Sequence = letters;
    return e;
}

using apptest::Tool;
using apptest::Tools;

// A click that comes through the window system, as a user's does: a window
// that a modal one blocks would not get it.
void ClickThroughWindow(QWidget* widget, Qt::MouseButton button = Qt::LeftButton, QPoint at = QPoint(-1, -1))
{
    if (at == QPoint(-1, -1))
        at = widget->rect().center();
    QWidget* window = widget->window();
    QTest::mouseClick(window->windowHandle(), button, Qt::NoModifier, widget->mapTo(window, at));
}

// A click at the one place and a Shift-click at the other.
void SelectInMemo1(int x1, int y1, int x2, int y2)
{
    ClickMemo1(x1, y1);
    ClickMemo1(x2, y2, Qt::ShiftModifier);
}

// Ctrl+F in Memo1.
void OpenFind()
{
    ActivateEditWindow();
    QTest::keyClick(Form2->Memo1, Qt::Key_F, Qt::ControlModifier);
    QVERIFY(Tools()->isVisible());
    QVERIFY(QTest::qWaitForWindowActive(Tools()));
}

// Types `text` key by key; a character beyond ASCII comes as the text of a
// key Qt has no code for, as from an input method.
void Type(QWidget* widget, const QString& text)
{
    for (QChar c : text) {
        if (c.unicode() < 0x80)
            QTest::keyClick(widget, static_cast<char>(c.unicode()));
        else
            QTest::sendKeyEvent(QTest::Click, widget, Qt::Key_unknown, QString(c), Qt::NoModifier);
    }
}

QString Selected()
{
    return Form2->Memo1->textCursor().selectedText();
}

// The letters of a text, as the counter counts them.
QString LettersOf(const QString& text)
{
    return QString::fromStdString(seq::CleanSequence(forms::ToBytes(text), 0));
}

}  // namespace

class TestSequenceTools : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { apptest::EnsureWindows(); }

    void opening_data();
    void opening();
    void goesWithTheEditWindow();
    void find_data();
    void find();
    void findAfterAnEdit();
    void goToLetter_data();
    void goToLetter();
    void readout_data();
    void readout();
    void readoutLongSelection();
    void readoutAfterAnEdit();
    void copyLetters_data();
    void copyLetters();
};

void TestSequenceTools::opening_data()
{
    QTest::addColumn<QString>("how");
    QTest::addColumn<QString>("focus");
    QTest::newRow("Ctrl+F") << "Ctrl+F" << "MotifEdit";
    QTest::newRow("Ctrl+G") << "Ctrl+G" << "LetterEdit";
    QTest::newRow("menu Find...") << "FindAction" << "MotifEdit";
    QTest::newRow("menu Go to letter...") << "GoToAction" << "LetterEdit";
}

void TestSequenceTools::opening()
{
    QFETCH(QString, how);
    QFETCH(QString, focus);
    seq::SeqUnit e = Entry(FindLetters());
    Edit(e, [&] {
        QVERIFY(!Tools()->isVisible());
        ActivateEditWindow();
        if (how == "Ctrl+F") {
            QTest::keyClick(Form2->Memo1, Qt::Key_F, Qt::ControlModifier);
        } else if (how == "Ctrl+G") {
            QTest::keyClick(Form2->Memo1, Qt::Key_G, Qt::ControlModifier);
        } else {
            OnNextMenu(how);
            ClickThroughWindow(Form2->Memo1->viewport(), Qt::RightButton, Memo1Point(3, 0));
        }
        QVERIFY(Tools()->isVisible());
        QVERIFY(QTest::qWaitForWindowActive(Tools()));
        QCOMPARE(Tools()->focusWidget()->objectName(), focus);

        // A window of its own, of the edit window, not modal.
        QVERIFY(Tools()->isWindow());
        QCOMPARE(Tools()->windowType(), Qt::Tool);
        QCOMPARE(Tools()->parentWidget(), static_cast<QWidget*>(Form2));
        QCOMPARE(Tools()->windowModality(), Qt::NonModal);
        QCOMPARE(QApplication::activeModalWidget(), static_cast<QWidget*>(Form2));
        // Every control that takes input has a label naming it.
        for (QWidget* control : QList<QWidget*>{Tool<QLineEdit>("MotifEdit"), Tool<QLineEdit>("LetterEdit"), Tool<QPlainTextEdit>("TranslationView")}) {
            bool labelled = false;
            for (QLabel* label : Tools()->findChildren<QLabel*>())
                labelled = labelled || label->buddy() == control;
            QVERIFY2(labelled, qPrintable(control->objectName()));
        }
        // The edit window goes on working beside it: typing there moves the readout.
        ClickMemo1(0, 1);
        QCOMPARE(Tool<QLabel>("CaretValue")->text(), QStringLiteral("60"));
        QTest::keyClicks(Form2->Memo1, QStringLiteral("gg"));
        QCOMPARE(Tool<QLabel>("CaretValue")->text(), QStringLiteral("62"));
    });
}

void TestSequenceTools::goesWithTheEditWindow()
{
    seq::SeqUnit e = Entry(FindLetters());
    Edit(e, [&] {
        OpenFind();
        apptest::CancelEditing();
        QVERIFY(!Form2->isVisible());
        QVERIFY(!Tools()->isVisible());
    });
    // Opening the edit window again does not bring it back.
    Edit(e, [&] { QVERIFY(!Tools()->isVisible()); });
}

// `presses`, one character each: n clicks "Find next", p "Find previous"
// (through the window system, which would hold the clicks back if the edit
// window's modality blocked the tools),
// e presses Enter in the motif, 3 presses F3 and # Shift+F3.
void TestSequenceTools::find_data()
{
    QTest::addColumn<QString>("motif");
    QTest::addColumn<QString>("presses");
    QTest::addColumn<QString>("status");
    QTest::addColumn<QString>("selected");  // the letters selected in Memo1 afterwards
    QTest::addColumn<QString>("counter");  // Label4 (Ctrl+F released in Memo1 showed 0)
    QTest::newRow("shown strand") << "gattaca" << "n" << "letters 21-27, shown strand" << "GATTACA" << "27";
    QTest::newRow("reverse strand, across a group blank")
        << "GATTACA" << "ee" << "letters 36-42, reverse strand" << "TGTAATC" << "42";
    QTest::newRow("across a line break") << "CCGTT" << "3" << "letters 58-62, shown strand" << "CCGTT" << "62";
    QTest::newRow("IUPAC codes") << "GAWTACA" << "nn" << "letters 36-42, reverse strand" << "TGTAATC" << "42";
    QTest::newRow("U as T") << "tuac" << "n" << "letters 23-26, shown strand" << "TTAC" << "26";
    QTest::newRow("both strands") << "WWWW" << "n" << "letters 1-4, both strands" << "AAAA" << "4";
    QTest::newRow("wraps past the end")
        << "GATTACA" << "nnn" << "letters 21-27, shown strand (wrapped to the start)" << "GATTACA" << "27";
    QTest::newRow("previous wraps past the start")
        << "GATTACA" << "p" << "letters 36-42, reverse strand (wrapped to the end)" << "TGTAATC" << "42";
    QTest::newRow("previous, Shift+F3") << "GATTACA" << "ee#" << "letters 21-27, shown strand" << "GATTACA" << "27";
    QTest::newRow("not found") << "CCCC" << "n" << "Not found" << "" << "0";
    QTest::newRow("invalid") << "GAXT" << "e"
                             << "Not a base code: \"X\" (character 3); use A C G T U N R Y K M S W B D H V" << ""
                             << "0";
    QTest::newRow("invalid, not ASCII") << "GA\u00e9" << "n"
                                        << "Not a base code: \"\u00e9\" (character 3); use A C G T U N R Y K M S W B D H V"
                                        << "" << "0";
    QTest::newRow("empty") << "" << "e" << "Type a motif of the codes A C G T U N R Y K M S W B D H V" << ""
                           << "0";
}

void TestSequenceTools::find()
{
    QFETCH(QString, motif);
    QFETCH(QString, presses);
    QFETCH(QString, status);
    QFETCH(QString, selected);
    QFETCH(QString, counter);
    seq::SeqUnit e = Entry(FindLetters());
    Edit(e, [&] {
        OpenFind();
        QLineEdit* edit = Tool<QLineEdit>("MotifEdit");
        QTest::keyClick(edit, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(edit, Qt::Key_Delete);
        Type(edit, motif);
        for (QChar press : presses) {
            switch (press.unicode()) {
            case 'n': ClickThroughWindow(Tool<QPushButton>("FindNextButton")); break;
            case 'p': ClickThroughWindow(Tool<QPushButton>("FindPreviousButton")); break;
            case 'e': QTest::keyClick(edit, Qt::Key_Return); break;
            case '3': QTest::keyClick(edit, Qt::Key_F3); break;
            case '#': QTest::keyClick(edit, Qt::Key_F3, Qt::ShiftModifier); break;
            }
        }
        QCOMPARE(Tool<QLabel>("FindStatus")->text(), status);
        QCOMPARE(LettersOf(Selected()), selected);
        QCOMPARE(Form2->Label4->text(), counter);
        // The match is in view.
        if (!selected.isEmpty())
            QVERIFY(Form2->Memo1->viewport()->rect().contains(Form2->Memo1->cursorRect().center()));
        if (QTest::currentDataTag() == QByteArray("across a line break"))
            QVERIFY(Selected().contains(QChar::ParagraphSeparator));
        if (QTest::currentDataTag() == QByteArray("reverse strand, across a group blank"))
            QCOMPARE(Selected(), QStringLiteral("TGTAA TC"));
    });
}

// Find works on the text as it stands, and from the caret: a motif typed
// in, a line split, and the caret put after the first match.
void TestSequenceTools::findAfterAnEdit()
{
    seq::SeqUnit e = Entry(FindLetters());
    Edit(e, [&] {
        OpenFind();
        QTest::keyClicks(Tool<QLineEdit>("MotifEdit"), QStringLiteral("GATTACA"));
        QTest::keyClick(Tool<QLineEdit>("MotifEdit"), Qt::Key_Return);
        QCOMPARE(Tool<QLabel>("FindStatus")->text(), QStringLiteral("letters 21-27, shown strand"));

        ActivateEditWindow();
        ClickMemo1(0, 2);  // the start of the last line: after letter 120
        QTest::keyClicks(Form2->Memo1, QStringLiteral("gatt"));
        QTest::keyClick(Form2->Memo1, Qt::Key_Return);
        QTest::keyClicks(Form2->Memo1, QStringLiteral("aca"));
        ClickMemo1(0, 1);  // after letter 60
        QTest::keyClick(Form2->Memo1, Qt::Key_F3);
        QCOMPARE(Tool<QLabel>("FindStatus")->text(), QStringLiteral("letters 121-127, shown strand"));
        QCOMPARE(LettersOf(Selected()), QStringLiteral("GATTACA"));
        QCOMPARE(Form2->Label4->text(), QStringLiteral("127"));
    });
}

void TestSequenceTools::goToLetter_data()
{
    QTest::addColumn<QString>("number");
    QTest::addColumn<int>("x");  // the caret afterwards, -1 when it stays
    QTest::addColumn<int>("y");
    QTest::addColumn<QString>("status");
    const QString range = QStringLiteral("Letter numbers go from 0 to 125");
    QTest::newRow("0") << "0" << 0 << 0 << "";
    QTest::newRow("1") << "1" << 1 << 0 << "";
    QTest::newRow("after a group") << "10" << 10 << 0 << "";
    QTest::newRow("end of a line") << "60" << 65 << 0 << "";
    QTest::newRow("next line") << "73" << 14 << 1 << "";
    QTest::newRow("the length") << "125" << 5 << 2 << "";
    QTest::newRow("out of range") << "126" << -1 << 0 << range;
    QTest::newRow("negative") << "-1" << -1 << 0 << range;
    QTest::newRow("no number") << "ten" << -1 << 0 << range;
    QTest::newRow("empty") << "" << -1 << 0 << range;
}

void TestSequenceTools::goToLetter()
{
    QFETCH(QString, number);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QString, status);
    seq::SeqUnit e = Entry(FindLetters());
    Edit(e, [&] {
        ClickMemo1(3, 0);
        ActivateEditWindow();
        QTest::keyClick(Form2->Memo1, Qt::Key_G, Qt::ControlModifier);
        QVERIFY(Tools()->isVisible());
        QTest::keyClicks(Tool<QLineEdit>("LetterEdit"), number);
        QTest::keyClick(Tool<QLineEdit>("LetterEdit"), Qt::Key_Return);
        QCOMPARE(Tool<QLabel>("GoStatus")->text(), status);
        const forms::TMemo::Caret caret = Form2->Memo1->CaretPos();
        if (x < 0) {
            QCOMPARE(int(caret.X), 3);
            QCOMPARE(Form2->Label4->text(), QStringLiteral("3"));
            return;
        }
        QCOMPARE(int(caret.X), x);
        QCOMPARE(int(caret.Y), y);
        QVERIFY(!Form2->Memo1->textCursor().hasSelection());
        // The counter and the readout show the letter.
        QCOMPARE(Form2->Label4->text(), number);
        QCOMPARE(Tool<QLabel>("CaretValue")->text(), number);
        QCOMPARE(Form2->focusWidget(), static_cast<QWidget*>(Form2->Memo1));
    });
}

void TestSequenceTools::readout_data()
{
    QTest::addColumn<QPoint>("from");  // (column, line) in Memo1
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QString>("caret");
    QTest::addColumn<QString>("selection");
    QTest::addColumn<QString>("length");
    QTest::addColumn<QString>("gc");
    QTest::addColumn<QString>("translation");
    const std::string letters = ReadoutLetters();
    QTest::newRow("no selection") << QPoint(14, 1) << QPoint(14, 1) << "73" << "none" << "125 letters in all"
                                  << "25.0 % in all" << "";
    QTest::newRow("1 letter") << QPoint(0, 0) << QPoint(1, 0) << "1" << "letter 1" << "1 letter" << "0.0 %" << "X";
    QTest::newRow("10 letters") << QPoint(0, 0) << QPoint(10, 0) << "10" << "letters 1-10" << "10 letters"
                                << "50.0 %" << "MA*X";
    QTest::newRow("10 letters with the blank") << QPoint(0, 0) << QPoint(11, 0) << "10" << "letters 1-10"
                                               << "10 letters" << "50.0 %" << "MA*X";
    QTest::newRow("61 letters") << QPoint(0, 0) << QPoint(1, 1) << "61" << "letters 1-61" << "61 letters"
                                << "50.8 %" << QString::fromStdString(seq::Translate(letters.substr(0, 61)));
    QTest::newRow("selected backwards") << QPoint(1, 1) << QPoint(0, 0) << "61" << "letters 1-61" << "61 letters"
                                        << "50.8 %" << QString::fromStdString(seq::Translate(letters.substr(0, 61)));
    QTest::newRow("only a blank") << QPoint(10, 0) << QPoint(11, 0) << "10" << "none" << "125 letters in all"
                                  << "25.0 % in all" << "";
    QTest::newRow("only N") << QPoint(4, 2) << QPoint(5, 2) << "125" << "letter 125" << "1 letter"
                            << "no A, C, G or T" << "X";
}

void TestSequenceTools::readout()
{
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QString, caret);
    QFETCH(QString, selection);
    QFETCH(QString, length);
    QFETCH(QString, gc);
    QFETCH(QString, translation);
    seq::SeqUnit e = Entry(ReadoutLetters());
    Edit(e, [&] {
        OpenFind();
        SelectInMemo1(from.x(), from.y(), to.x(), to.y());
        QCOMPARE(Tool<QLabel>("CaretValue")->text(), caret);
        QCOMPARE(Tool<QLabel>("SelectionValue")->text(), selection);
        QCOMPARE(Tool<QLabel>("LengthValue")->text(), length);
        QCOMPARE(Tool<QLabel>("GcValue")->text(), gc);
        QCOMPARE(Tool<QPlainTextEdit>("TranslationView")->toPlainText(), translation);
        QCOMPARE(Form2->Label4->text(), caret);  // the counter's number
    });
}

// Translations are shown for selections of up to 10,000 letters.
void TestSequenceTools::readoutLongSelection()
{
    seq::SeqUnit e = Entry(std::string(10001, 'C'));
    Edit(e, [&] {
        OpenFind();
        QTest::keyClick(Tools(), Qt::Key_G, Qt::ControlModifier);
        QTest::keyClicks(Tool<QLineEdit>("LetterEdit"), QStringLiteral("10,000"));
        QTest::keyClick(Tool<QLineEdit>("LetterEdit"), Qt::Key_Return);
        QTest::keyClick(Form2->Memo1, Qt::Key_Home, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(Tool<QLabel>("SelectionValue")->text(), QStringLiteral("letters 1-10,000"));
        QCOMPARE(Tool<QLabel>("GcValue")->text(), QStringLiteral("100.0 %"));
        QCOMPARE(Tool<QPlainTextEdit>("TranslationView")->toPlainText(), QString(3334, QLatin1Char('P')).replace(3333, 1, "X"));

        QTest::keyClick(Form2->Memo1, Qt::Key_A, Qt::ControlModifier);
        QCOMPARE(Tool<QLabel>("SelectionValue")->text(), QStringLiteral("letters 1-10,001"));
        QCOMPARE(Tool<QLabel>("LengthValue")->text(), QStringLiteral("10,001 letters"));
        QCOMPARE(Tool<QPlainTextEdit>("TranslationView")->toPlainText(), QString());
        QCOMPARE(Tool<QPlainTextEdit>("TranslationView")->placeholderText(),
                 QStringLiteral("Shown for selections of up to 10,000 letters"));
    });
}

void TestSequenceTools::readoutAfterAnEdit()
{
    seq::SeqUnit e = Entry(ReadoutLetters());
    Edit(e, [&] {
        OpenFind();
        ActivateEditWindow();
        ClickMemo1(0, 0);
        QTest::keyClicks(Form2->Memo1, QStringLiteral("gg"));
        QCOMPARE(Tool<QLabel>("CaretValue")->text(), QStringLiteral("2"));
        QCOMPARE(Tool<QLabel>("LengthValue")->text(), QStringLiteral("127 letters in all"));
        QCOMPARE(Tool<QLabel>("GcValue")->text(), QStringLiteral("26.2 % in all"));  // 33 of 126
        SelectInMemo1(0, 0, 3, 0);
        QCOMPARE(Tool<QLabel>("SelectionValue")->text(), QStringLiteral("letters 1-3"));
        QCOMPARE(Tool<QLabel>("GcValue")->text(), QStringLiteral("66.7 %"));
        QCOMPARE(Tool<QPlainTextEdit>("TranslationView")->toPlainText(), QStringLiteral("G"));

        // Typing over the selection, a line split, and the lines below move on.
        QTest::keyClicks(Form2->Memo1, QStringLiteral("t"));
        QTest::keyClick(Form2->Memo1, Qt::Key_Return);
        QCOMPARE(Tool<QLabel>("CaretValue")->text(), QStringLiteral("1"));
        QCOMPARE(Tool<QLabel>("LengthValue")->text(), QStringLiteral("125 letters in all"));
        SelectInMemo1(0, 1, 2, 1);
        QCOMPARE(Tool<QLabel>("SelectionValue")->text(), QStringLiteral("letters 2-3"));
        QCOMPARE(LettersOf(Selected()), QStringLiteral("TG"));
        // The last letters, two lines further down, still map to their places.
        ClickMemo1(0, 3);
        QCOMPARE(Tool<QLabel>("CaretValue")->text(), QStringLiteral("120"));
        QCOMPARE(Tool<QLabel>("CaretValue")->text(), Form2->Label4->text());
    });
}

// The selected letters alone, by Ctrl+Shift+C or from the memo's menu, and
// their reverse complement; the blanks, line breaks and other characters
// stay behind.
void TestSequenceTools::copyLetters_data()
{
    QTest::addColumn<QString>("how");  // a shortcut, or an action of the menu
    QTest::addColumn<QPoint>("from");
    QTest::addColumn<QPoint>("to");
    QTest::addColumn<QString>("copied");
    const std::string letters = FindLetters();
    const QString across = QString::fromStdString(letters.substr(35, 27));  // letters 36-62, over a line break
    QTest::newRow("Ctrl+Shift+C in a group") << "Ctrl+Shift+C" << QPoint(22, 0) << QPoint(27, 0) << "GATTA";
    QTest::newRow("Ctrl+Shift+C across blanks and a line") << "Ctrl+Shift+C" << QPoint(38, 0) << QPoint(2, 1)
                                                           << across;
    QTest::newRow("menu Copy letters") << "CopyLettersAction" << QPoint(38, 0) << QPoint(2, 1) << across;
    QTest::newRow("menu Copy reverse complement")
        << "CopyReverseAction" << QPoint(38, 0) << QPoint(2, 1)
        << QString::fromStdString(seq::ReverseComplement(letters.substr(35, 27)));
    QTest::newRow("typed letters and other characters")
        << "Ctrl+Shift+C" << QPoint(0, 2) << QPoint(9, 2) << "ACGTNAA";
    QTest::newRow("nothing selected") << "Ctrl+Shift+C" << QPoint(3, 0) << QPoint(3, 0) << "unchanged";
}

void TestSequenceTools::copyLetters()
{
    QFETCH(QString, how);
    QFETCH(QPoint, from);
    QFETCH(QPoint, to);
    QFETCH(QString, copied);
    seq::SeqUnit e = Entry(FindLetters());
    Edit(e, [&] {
        ActivateEditWindow();
        // The last line gets lower-case letters, an x and a digit before its A.
        ClickMemo1(0, 2);
        QTest::keyClicks(Form2->Memo1, QStringLiteral("acgx1tn"));
        QApplication::clipboard()->setText(QStringLiteral("unchanged"));
        SelectInMemo1(from.x(), from.y(), to.x(), to.y());
        if (how == "Ctrl+Shift+C") {
            QTest::keyClick(Form2->Memo1, Qt::Key_C, Qt::ControlModifier | Qt::ShiftModifier);
        } else {
            OnNextMenu(how);
            ClickThroughWindow(Form2->Memo1->viewport(), Qt::RightButton, Memo1Point(to.x(), to.y()));
        }
        QTRY_COMPARE(QApplication::clipboard()->text(), copied);
        // Nothing in the memo changed.
        QCOMPARE(LettersOf(Form2->Memo1->toPlainText()).size(), qsizetype(130));
    });
}

QTEST_MAIN(TestSequenceTools)
#include "test_sequencetools.moc"
