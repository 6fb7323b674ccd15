// The edit window: its layout, the sequence view and its counter, saving,
// cancelling, the reverse complement and resizing, driven through real clicks
// and keys while EditEntry runs it modally.
#include <QApplication>
#include <QClipboard>
#include <QFontInfo>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTextBlock>
#include <QTextLayout>
#include <QtTest>
#include <functional>
#include <numeric>

#include "AppTestSupport.h"
#include "WindowActions.h"
#include "Unit1.h"
#include "Unit2.h"
#include "forms/Text.h"
#include "seq/Letters.h"
#include "seq/Writers.h"

namespace {

using apptest::ClickMemo1;
using apptest::Edit;

// The counter's caption before any click in the sequence view. The tests compare it on open, after
// a reverse and after reopening, and the layout test measures its width in the label's font.
const QString kClickHint = QStringLiteral("Click on Sequence window");

// n letters cycling through A, C, G, T.
std::string Letters(int n)
{
    // Picks from the literal by i % 4, so Letters(6) is "ACGTAC" and n of 0 or less gives an empty
    // string.
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "ACGT"[i % 4];
    return s;
}

// Builds an EMBL-kind entry named HSTEST with a four-line annotation ending in its SQ line. Tests
// that need another kind overwrite Type and FileFormat afterwards.
seq::SeqUnit Entry(const std::string& letters)
{
    seq::SeqUnit e;
    e.Name = "HSTEST";
    e.Type = seq::Kind::Embl;
    e.FileFormat = seq::FileFormat::Embl;
    e.Info = {"XX", "DE   test entry", "XX", "SQ   Sequence"};
    e.Sequence = letters;
    return e;
}

// Compares the five fields the edit window can write. It proves that Cancel, the close box, Enter
// and Escape leave an entry exactly as it was.
bool Same(const seq::SeqUnit& a, const seq::SeqUnit& b)
{
    return a.Name == b.Name && a.Type == b.Type && a.FileFormat == b.FileFormat && a.Info == b.Info
        && a.Sequence == b.Sequence;
}

// The counts of Memo1's lines, read afresh.
std::vector<std::int32_t> CountsOfLines()
{
    // Recounts from Memo1's current text, so the window's kept LineCounts can be checked against
    // what is really shown after a paste, undo, redo or reverse.
    std::vector<std::int32_t> counts;
    for (const QString& line : Form2->Memo1->Lines())
        counts.push_back(static_cast<std::int32_t>(seq::CountLetters(forms::ToBytes(line))));
    return counts;
}

// The letters before Memo1's caret, read afresh.
QString LettersBeforeCaret()
{
    // Cuts the text at selectionEnd, so with a selection the count runs to its far end. It returns
    // a decimal string so it can be compared with Counter() directly.
    const QString text = Form2->Memo1->toPlainText().left(Form2->Memo1->textCursor().selectionEnd());
    return QString::number(seq::CountLetters(forms::ToBytes(text)));
}

QString Counter()
{
    // Label4 sits inside GroupBox1, not directly on Form2, as the layout test checks.
    return Form2->Label4->text();
}

// Selects everything in a text control and types `lines` over it, Enter
// between them.
void TypeLines(QWidget* box, const QStringList& lines)
{
    // Ctrl+A then Delete empties the control first, so the typed lines replace its content rather
    // than add to it. An empty list leaves it empty. Return goes only between lines, so no
    // trailing empty line is made.
    QTest::keyClick(box, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClick(box, Qt::Key_Delete);
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0)
            QTest::keyClick(box, Qt::Key_Return);
        QTest::keyClicks(box, lines[i]);
    }
}

}  // namespace

class TestEditWindow : public QObject {
    Q_OBJECT

private slots:
    // Form2 must exist before any test. It is reused by every test, so each opening through Edit
    // must start from a fresh state, as reopenAfterReverse checks.
    void initTestCase() { apptest::EnsureWindows(); }

    void layout_data();
    void layout();
    void window();
    void sequenceView_data();
    void sequenceView();
    void counterAtCaret_data();
    void counterAtCaret();
    void typing_data();
    void typing();
    void enterAndBackspace();
    void arrows();
    void pasteUndoAndHeldEnter();
    void save_data();
    void save();
    void saveKeepsBytes();
    void saveGenBankAnnotation_data();
    void saveGenBankAnnotation();
    void leaveUntouched_data();
    void leaveUntouched();
    void inversSequence();
    void inversLongSequence();
    void reopenAfterReverse();
    void resizing();
    void sizeLimits();
    void enterAndEscape_data();
    void enterAndEscape();
};

// One row per control: its designed geometry relative to its parent, its caption and its text
// colour. The memos and Edit1 get an invalid QColor() because only labels, buttons and the group
// box have their colour compared.
void TestEditWindow::layout_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QRect>("geometry");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QColor>("colour");
    const QColor navy(0, 0, 0x80), blue(0, 0, 0xFF), fuchsia(0xFF, 0, 0xFF), black(Qt::black);
    QTest::newRow("Label3") << "Label3" << QRect(8, 8, 49, 13) << "Sequence" << navy;
    QTest::newRow("Memo1") << "Memo1" << QRect(8, 24, 569, 361) << "" << QColor();
    QTest::newRow("Label1") << "Label1" << QRect(592, 8, 11, 13) << "ID" << navy;
    QTest::newRow("Edit1") << "Edit1" << QRect(592, 24, 305, 21) << "" << QColor();
    QTest::newRow("Label2") << "Label2" << QRect(592, 48, 18, 13) << "Info" << navy;
    QTest::newRow("Memo2") << "Memo2" << QRect(592, 64, 305, 233) << "" << QColor();
    QTest::newRow("Button3") << "Button3" << QRect(592, 304, 145, 17) << "Invers sequence" << black;
    QTest::newRow("Label5") << "Label5" << QRect(744, 304, 3, 13) << "" << fuchsia;
    QTest::newRow("GroupBox1") << "GroupBox1" << QRect(592, 328, 145, 57) << "Riziva counter" << navy;
    QTest::newRow("Label4") << "Label4" << QRect(8, 28, 129, 13) << kClickHint << blue;
    QTest::newRow("Button1") << "Button1" << QRect(824, 328, 75, 25) << "Save" << navy;
    QTest::newRow("Button2") << "Button2" << QRect(824, 360, 75, 25) << "Cancel" << navy;
}

void TestEditWindow::layout()
{
    QFETCH(QString, name);
    QFETCH(QRect, geometry);
    QFETCH(QString, text);
    QFETCH(QColor, colour);
    // findChild searches recursively, so Label4 is found even though it lives inside GroupBox1.
    auto* control = Form2->findChild<QWidget*>(name);
    QVERIFY(control);
    QCOMPARE(control->parentWidget(), name == "Label4" ? static_cast<QWidget*>(Form2->GroupBox1) : Form2);
    if (name == "Label4") {
        // The counter's caption is shown whole inside its box in whatever
        // face stands in for the designed one: at least the designed place,
        // wider (and further left) only as the caption needs.
        const QRect g = control->geometry();
        // The pixel width of the caption in the font the label actually got, which may differ from
        // the designed face.
        const int need = control->fontMetrics().horizontalAdvance(kClickHint);
        QCOMPARE(g.top(), geometry.top());
        QCOMPARE(g.height(), geometry.height());
        QVERIFY(g.width() >= geometry.width());
        // With a designed left of 8, the label may start anywhere from 2 to 8, and its right edge
        // must stay inside the box's border. For example, a caption needing 140 px must move left
        // and widen, but never past x = 2.
        QVERIFY(g.left() >= 2 && g.left() <= geometry.left());
        QVERIFY(g.right() < Form2->GroupBox1->width() - 1);
        QVERIFY(g.width() >= need);
    } else {
        QCOMPARE(control->geometry(), geometry);
    }
    // Memo1 alone uses Lucida Console at 13 px and every other control uses MS Sans Serif at 11
    // px. QFont::family is the requested family, not the resolved one.
    QCOMPARE(control->font().family(), name == "Memo1" ? QStringLiteral("Lucida Console") : QStringLiteral("MS Sans Serif"));
    QCOMPARE(control->font().pixelSize(), name == "Memo1" ? 13 : 11);
    if (auto* label = qobject_cast<QLabel*>(control)) {
        QCOMPARE(label->text(), text);
        QCOMPARE(label->palette().color(QPalette::WindowText), colour);
    } else if (auto* button = qobject_cast<QPushButton*>(control)) {
        QCOMPARE(button->text(), text);
        QCOMPARE(button->palette().color(QPalette::ButtonText), colour);
        // Neither flag is set, so Enter never presses a button for the window. enterAndEscape
        // checks the same thing by behaviour.
        QVERIFY(!button->isDefault());
        QVERIFY(!button->autoDefault());
    } else if (auto* box = qobject_cast<QGroupBox*>(control)) {
        QCOMPARE(box->title(), text);
        QCOMPARE(box->palette().color(QPalette::WindowText), colour);
    }
}

void TestEditWindow::window()
{
    QCOMPARE(Form2->windowTitle(), QStringLiteral("Edit Window"));
    QCOMPARE(Form2->InitialHeight, 432);
    QCOMPARE(Form2->LettersPerLine, 60);
    // The window stays hidden between edits; Edit shows it only for the length of the lambda.
    QVERIFY(!Form2->isVisible());

    // The memos: a fixed-pitch sequence view with a vertical scroll bar only,
    // an annotation box with both.
    QVERIFY(QFontInfo(Form2->Memo1->font()).fixedPitch());
    QCOMPARE(QFontInfo(Form2->Memo1->font()).pixelSize(), 13);
    QCOMPARE(Form2->Memo1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(Form2->Memo1->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);
    QCOMPARE(Form2->Memo2->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    QCOMPARE(Form2->Memo2->horizontalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);

    // 125 letters lay out as three lines of 60, 60 and 5 letters.
    seq::SeqUnit e = Entry(Letters(125));
    Edit(e, [] {
        QCOMPARE(Form2->Left(), 53);
        QCOMPARE(Form2->Top(), 130);
        QCOMPARE(Form2->Width(), 917);
        QCOMPARE(Form2->Height(), 432);

        // A laid-out line of 60 letters is never wrapped.
        const QTextBlock first = Form2->Memo1->document()->firstBlock();
        // Called only for its side effect: it makes the layout lay out the first block, so the
        // block's QTextLayout has lines to count. The returned rectangle is discarded.
        Form2->Memo1->document()->documentLayout()->blockBoundingRect(first);
        QCOMPARE(first.layout()->lineCount(), 1);

        // The tab order: Memo1, Memo2, Edit1, Save, Cancel, Invers sequence.
        Form2->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form2));
        // Activation puts the focus in the sequence view first.
        QCOMPARE(QApplication::focusWidget(), static_cast<QWidget*>(Form2->Memo1));
        // The list ends with Memo1, so the last Tab also checks that focus wraps from Invers
        // sequence back to the start.
        const QList<QWidget*> order{Form2->Memo2, Form2->Edit1, Form2->Button1, Form2->Button2, Form2->Button3,
                                    Form2->Memo1};
        for (QWidget* next : order) {
            // The key goes to whichever widget holds focus, so each Tab starts where the previous
            // one left it.
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            QCOMPARE(QApplication::focusWidget(), next);
        }
    });
}

void TestEditWindow::sequenceView_data()
{
    QTest::addColumn<int>("letters");
    QTest::addColumn<std::vector<std::int32_t>>("counts");
    // No letters give no lines at all, not one empty line.
    QTest::newRow("0") << 0 << std::vector<std::int32_t>{};
    QTest::newRow("60") << 60 << std::vector<std::int32_t>{60};
    QTest::newRow("61") << 61 << std::vector<std::int32_t>{60, 1};
    QTest::newRow("120") << 120 << std::vector<std::int32_t>{60, 60};
    QTest::newRow("125") << 125 << std::vector<std::int32_t>{60, 60, 5};
}

void TestEditWindow::sequenceView()
{
    QFETCH(int, letters);
    QFETCH(std::vector<std::int32_t>, counts);
    seq::SeqUnit e = Entry(Letters(letters));
    Edit(e, [&] {
        QCOMPARE(Form2->LineCounts(), counts);
        // Each line is its letters grouped by ten, and nothing else.
        QStringList expected;
        // Expected lines come from the entry's own letters in 60-letter slices. substr clamps at
        // the end, so 125 letters give slices of 60, 60 and 5.
        for (std::size_t pos = 0; pos < e.Sequence.size(); pos += 60)
            expected << QString::fromStdString(seq::GroupByTen(e.Sequence.substr(pos, 60)));
        QCOMPARE(Form2->Memo1->Lines(), expected);
        QCOMPARE(Counter(), kClickHint);
        // A click anywhere shows a number; the empty memo shows 0.
        ClickMemo1(0, 0);
        QCOMPARE(Counter(), QStringLiteral("0"));
    });
}

void TestEditWindow::counterAtCaret_data()
{
    QTest::addColumn<int>("letters");
    QTest::addColumn<int>("x");
    QTest::addColumn<int>("y");
    QTest::addColumn<QString>("counter");
    QTest::newRow("before the first letter") << 125 << 0 << 0 << "0";
    QTest::newRow("after the tenth letter") << 125 << 10 << 0 << "10";
    // The blank after a group of ten adds nothing, so column 11 still counts 10.
    QTest::newRow("after the blank that follows it") << 125 << 11 << 0 << "10";
    QTest::newRow("line 1 after 14 characters") << 125 << 14 << 1 << "73";
    QTest::newRow("after the last letter") << 125 << 5 << 2 << "125";
    QTest::newRow("after the final line break") << 125 << 0 << 3 << "125";
    // A full line of 60 letters grouped by ten runs to column 66, where all 60 are counted.
    QTest::newRow("end of a full line") << 60 << 66 << 0 << "60";
}

void TestEditWindow::counterAtCaret()
{
    QFETCH(int, letters);
    QFETCH(int, x);
    QFETCH(int, y);
    QFETCH(QString, counter);
    seq::SeqUnit e = Entry(Letters(letters));
    Edit(e, [&] {
        // Kept so the test can prove that a click alone changes no line counts.
        const std::vector<std::int32_t> before = Form2->LineCounts();
        ClickMemo1(x, y);
        // Confirms the click landed on the requested column and line before the counter is judged
        // there.
        QCOMPARE(int(Form2->Memo1->CaretPos().X), x);
        QCOMPARE(int(Form2->Memo1->CaretPos().Y), y);
        QCOMPARE(Counter(), counter);
        QCOMPARE(Form2->LineCounts(), before);
    });
}

void TestEditWindow::typing_data()
{
    QTest::addColumn<char>("key");
    QTest::addColumn<int>("more");
    QTest::newRow("a counts as A") << 'a' << 1;
    QTest::newRow("x") << 'x' << 0;
    QTest::newRow("a digit") << '7' << 0;
    QTest::newRow("a blank") << ' ' << 0;
}

void TestEditWindow::typing()
{
    QFETCH(char, key);
    QFETCH(int, more);
    seq::SeqUnit e = Entry(Letters(125));
    Edit(e, [&] {
        ClickMemo1(14, 1);
        QCOMPARE(Counter(), QStringLiteral("73"));
        QTest::keyClick(Form2->Memo1, key);
        QCOMPARE(Counter(), QString::number(73 + more));
        QCOMPARE(Form2->LineCounts(), (std::vector<std::int32_t>{60, 60 + more, 5}));
    });
}

void TestEditWindow::enterAndBackspace()
{
    seq::SeqUnit e = Entry(Letters(125));
    Edit(e, [&] {
        // Enter in the middle of line 1 splits it; the sum stays.
        ClickMemo1(14, 1);
        QTest::keyClick(Form2->Memo1, Qt::Key_Return);
        QCOMPARE(Form2->LineCounts(), (std::vector<std::int32_t>{60, 13, 47, 5}));
        QCOMPARE(Counter(), QStringLiteral("73"));
        // Backspace at the start of the new line joins it again.
        QTest::keyClick(Form2->Memo1, Qt::Key_Backspace);
        QCOMPARE(Form2->LineCounts(), (std::vector<std::int32_t>{60, 60, 5}));
        QCOMPARE(Counter(), QStringLiteral("73"));
        // Backspace at the start of line 1 joins it to line 0.
        ClickMemo1(0, 1);
        QCOMPARE(Counter(), QStringLiteral("60"));
        QTest::keyClick(Form2->Memo1, Qt::Key_Backspace);
        QCOMPARE(Form2->LineCounts(), (std::vector<std::int32_t>{120, 5}));
        QCOMPARE(Counter(), QStringLiteral("60"));
        QCOMPARE(Form2->LineCounts(), CountsOfLines());
    });
}

void TestEditWindow::arrows()
{
    seq::SeqUnit e = Entry(Letters(125));
    Edit(e, [&] {
        ClickMemo1(0, 0);
        const std::vector<std::int32_t> before = Form2->LineCounts();
        // Eleven steps from column 0 pass ten letters and the blank after them, reaching column
        // 11, where 10 are counted.
        for (int i = 0; i < 11; ++i)
            QTest::keyClick(Form2->Memo1, Qt::Key_Right);
        QCOMPARE(Counter(), QStringLiteral("10"));
        QTest::keyClick(Form2->Memo1, Qt::Key_Down);
        QCOMPARE(Counter(), QStringLiteral("70"));
        QTest::keyClick(Form2->Memo1, Qt::Key_Down);
        QCOMPARE(Counter(), QStringLiteral("125"));  // the short last line ends at its fifth letter
        QTest::keyClick(Form2->Memo1, Qt::Key_Up);
        // The column after Up depends on the text control's caret memory, so the counter is
        // compared with a fresh count rather than a fixed number.
        QTest::keyClick(Form2->Memo1, Qt::Key_Left);
        QCOMPARE(Counter(), LettersBeforeCaret());
        QCOMPARE(Form2->LineCounts(), before);
        // End is no arrow key, and still right.
        QTest::keyClick(Form2->Memo1, Qt::Key_End);
        QCOMPARE(Counter(), QStringLiteral("120"));
    });
}

void TestEditWindow::pasteUndoAndHeldEnter()
{
    seq::SeqUnit e = Entry(Letters(125));
    Edit(e, [&] {
        ClickMemo1(14, 1);
        // Several lines pasted from the keyboard in one key release.
        QApplication::clipboard()->setText(QStringLiteral("aaaa\nCC x\n12 g\n"));
        QTest::keyClick(Form2->Memo1, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(Form2->LineCounts(), CountsOfLines());
        QCOMPARE(Form2->LineCounts().size(), std::size_t(6));
        QCOMPARE(Counter(), QStringLiteral("80"));
        QCOMPARE(Counter(), LettersBeforeCaret());

        // Undo from the keyboard.
        QTest::keyClick(Form2->Memo1, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(Form2->LineCounts(), (std::vector<std::int32_t>{60, 60, 5}));
        QCOMPARE(Counter(), QStringLiteral("73"));

        // Redo as the context menu does it, without a key; the next click is right.
        Form2->Memo1->redo();
        QCOMPARE(Form2->LineCounts(), CountsOfLines());
        ClickMemo1(3, 4);
        QCOMPARE(Counter(), LettersBeforeCaret());

        // A held Enter: presses repeat, one release.
        ClickMemo1(5, 0);
        // One keyPress and three more raw presses make four presses with one release, inserting
        // four line breaks at column 5. The counts must match the text even though only one
        // release arrives.
        QTest::keyPress(Form2->Memo1, Qt::Key_Return);
        for (int i = 0; i < 3; ++i)
            QTest::sendKeyEvent(QTest::Press, Form2->Memo1, Qt::Key_Return, '\r', Qt::NoModifier);
        QTest::keyRelease(Form2->Memo1, Qt::Key_Return);
        QCOMPARE(Form2->LineCounts(), CountsOfLines());
        QCOMPARE(Counter(), QStringLiteral("5"));
        const std::vector<std::int32_t> counts = Form2->LineCounts();
        // Line breaks add no letters, so the sum is the 125 original letters plus the 7 the redone
        // paste brought.
        std::int64_t sum = std::accumulate(counts.begin(), counts.end(), std::int64_t(0));
        QCOMPARE(sum, std::int64_t(125 + 7));
    });
}

void TestEditWindow::save_data()
{
    // retype says whether the test types memo1, memo2 and edit1 into the controls. sequence, info
    // and name are what the entry must hold after Save.
    QTest::addColumn<bool>("retype");
    QTest::addColumn<QStringList>("memo1");
    QTest::addColumn<QStringList>("memo2");
    QTest::addColumn<QString>("edit1");
    QTest::addColumn<QString>("sequence");
    QTest::addColumn<QStringList>("info");
    QTest::addColumn<QString>("name");
    const QStringList none;
    // Saving an untouched new entry gives the name "New sequence", no letters and an annotation of
    // just one SQ line.
    QTest::newRow("a new entry unchanged") << false << none << none << "" << "" << QStringList{"SQ"} << "New sequence";
    // Lower case is raised, and x, blanks and digits are dropped; the lines join into ACGTNNA.
    QTest::newRow("letters cleaned line by line") << true << QStringList{"acgtx 12", "NNa"} << QStringList{"SQ"}
                                                  << "id" << "ACGTNNA" << QStringList{"SQ"} << "id";
    // The annotation is cut after its first SQ line, and the lines after it are dropped.
    QTest::newRow("info up to the first SQ line")
        << true << QStringList{"ACGTN"} << QStringList{"XX", "SQ", "XX"} << "id" << "ACGTN" << QStringList{"XX", "SQ"}
        << "id";
    QTest::newRow("SQ with text after it")
        << true << QStringList{"ACGTN"} << QStringList{"DE   x", "SQ   Sequence 5 BP;", "SQ"} << "id" << "ACGTN"
        << QStringList{"DE   x", "SQ   Sequence 5 BP;"} << "id";
    // Matching is case-sensitive. With no SQ line found, one "SQ" is appended.
    QTest::newRow("lower-case sq is no SQ line")
        << true << QStringList{"ACGTN"} << QStringList{"sq"} << "id" << "ACGTN" << QStringList{"sq", "SQ"} << "id";
    // A one-character line can't be an SQ line, and an empty sequence view saves an empty
    // sequence.
    QTest::newRow("a line of one character") << true << QStringList{} << QStringList{"S"} << "id" << ""
                                             << QStringList{"S", "SQ"} << "id";
    QTest::newRow("empty info") << true << QStringList{"ACGTN"} << QStringList{} << "id" << "ACGTN"
                                << QStringList{"SQ"} << "id";
    QTest::newRow("name not trimmed") << true << QStringList{"A"} << QStringList{"SQ"} << "  my id  " << "A"
                                      << QStringList{"SQ"} << "  my id  ";
    QTest::newRow("empty name") << true << QStringList{"A"} << QStringList{"SQ"} << "" << "A" << QStringList{"SQ"}
                                << "";
}

void TestEditWindow::save()
{
    QFETCH(bool, retype);
    QFETCH(QStringList, memo1);
    QFETCH(QStringList, memo2);
    QFETCH(QString, edit1);
    QFETCH(QString, sequence);
    QFETCH(QStringList, info);
    QFETCH(QString, name);
    // The entry is made Fasta so the test checks that Save keeps the kind and format even though
    // the annotation rules follow the SQ line.
    std::unique_ptr<seq::SeqUnit> e = seq::NewEntry();
    e->Type = seq::Kind::Fasta;
    e->FileFormat = seq::FileFormat::Fasta;
    // Retyped rows start from a non-empty sequence and annotation, so the result proves that typed
    // text replaces them rather than adding to them.
    if (retype) {
        e->Sequence = "GGGG";
        e->Info = {"XX", "SQ"};
    }
    // Edit runs the lambda while the window is open and returns whether it closed through Save.
    const bool saved = Edit(*e, [&] {
        if (retype) {
            TypeLines(Form2->Memo1, memo1);
            TypeLines(Form2->Memo2, memo2);
            TypeLines(Form2->Edit1, {edit1});
        }
        QTest::mouseClick(Form2->Button1, Qt::LeftButton);
        QVERIFY(!Form2->isVisible());
    });
    QVERIFY(saved);
    QVERIFY(Form2->Saved);
    QCOMPARE(QString::fromStdString(e->Name), name);
    QCOMPARE(QString::fromStdString(e->Sequence), sequence);
    QStringList got;
    for (const std::string& line : e->Info)
        got << QString::fromStdString(line);
    QCOMPARE(got, info);
    QCOMPARE(int(e->Type), int(seq::Kind::Fasta));
    QCOMPARE(int(e->FileFormat), int(seq::FileFormat::Fasta));
    // After Save the window holds no per-line counts from this entry.
    QVERIFY(Form2->LineCounts().empty());
}

// A GenBank entry's annotation ends with its first ORIGIN line, as an
// EMBL-style entry's ends with its SQ line.
void TestEditWindow::saveGenBankAnnotation_data()
{
    QTest::addColumn<QStringList>("memo2");
    QTest::addColumn<QStringList>("info");
    // Only the first ORIGIN line ends the annotation; the "SQ" line has no effect for GenBank, and
    // the later lines are dropped.
    QTest::newRow("up to the first ORIGIN line") << QStringList{"DEFINITION  x", "SQ   y", "ORIGIN", "ORIGIN", "X"}
                                                 << QStringList{"DEFINITION  x", "SQ   y", "ORIGIN"};
    QTest::newRow("ORIGIN with text after it") << QStringList{"ORIGIN  z", "X"} << QStringList{"ORIGIN  z"};
    // Neither lower case nor a truncated word matches, so one ORIGIN line is appended.
    QTest::newRow("ORIGIN added when there is none")
        << QStringList{"DEFINITION  x", "origin", "ORIGI"} << QStringList{"DEFINITION  x", "origin", "ORIGI", "ORIGIN"};
    QTest::newRow("empty info") << QStringList{} << QStringList{"ORIGIN"};
}

void TestEditWindow::saveGenBankAnnotation()
{
    QFETCH(QStringList, memo2);
    QFETCH(QStringList, info);
    seq::SeqUnit e = Entry("ACGT");
    e.Type = seq::Kind::GenBank;
    e.FileFormat = seq::FileFormat::GenBank;
    // The old annotation is replaced entirely, because TypeLines empties Memo2 before typing.
    e.Info = {"DEFINITION  old", "ORIGIN"};
    const bool saved = Edit(e, [&] {
        TypeLines(Form2->Memo2, memo2);
        QTest::mouseClick(Form2->Button1, Qt::LeftButton);
    });
    QVERIFY(saved);
    QStringList got;
    for (const std::string& line : e.Info)
        got << QString::fromStdString(line);
    QCOMPARE(got, info);
    // Memo1 was not touched, so the letters come back as they went in.
    QCOMPARE(QString::fromStdString(e.Sequence), QStringLiteral("ACGT"));
    QCOMPARE(int(e.Type), int(seq::Kind::GenBank));
}

void TestEditWindow::saveKeepsBytes()
{
    seq::SeqUnit e = Entry("ACGT");
    // A single byte 0xE9 is not valid UTF-8 on its own, so it tests how undecodable bytes survive
    // an edit.
    e.Name = "\xE9tude";  // Latin-1, not UTF-8
    e.Info = {"XX", "DE   caf\xE9", "SQ"};
    const bool saved = Edit(e, [&] {
        // A new first line moves the others down; they keep their bytes.
        QTextCursor top(Form2->Memo2->document());
        Form2->Memo2->setTextCursor(top);
        QTest::keyClicks(Form2->Memo2, QStringLiteral("CC   n"));
        QTest::keyClick(Form2->Memo2, Qt::Key_Return);
        QTest::mouseClick(Form2->Button1, Qt::LeftButton);
    });
    QVERIFY(saved);
    // An unchanged name is stored back with its original byte, not re-encoded.
    QCOMPARE(e.Name, std::string("\xE9tude"));
    // The untouched annotation lines keep their single 0xE9 byte, even though they moved down one
    // line.
    QCOMPARE(e.Info, (std::vector<std::string>{"CC   n", "XX", "DE   caf\xE9", "SQ"}));

    // A changed name is stored as typed, in UTF-8.
    Edit(e, [&] {
        Form2->Edit1->setFocus();
        // The caret goes to the end, and then "s" and é are added there.
        QTest::keyClick(Form2->Edit1, Qt::Key_End);
        QTest::keyClicks(Form2->Edit1, QStringLiteral("s"));
        Form2->Edit1->insert(QStringLiteral("\u00e9"));
        QTest::mouseClick(Form2->Button1, Qt::LeftButton);
    });
    // Once changed, the whole name is encoded as UTF-8, so both the shown leading é and the added
    // one become the two bytes C3 A9.
    QCOMPARE(e.Name, std::string("\xC3\xA9tudes\xC3\xA9"));
    // The second edit left Memo2 alone, so its lines keep their bytes.
    QCOMPARE(e.Info[2], std::string("DE   caf\xE9"));
}

void TestEditWindow::leaveUntouched_data()
{
    // Chooses between leaving through the close box and leaving through Cancel.
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("Cancel") << false;
    QTest::newRow("the close box") << true;
}

void TestEditWindow::leaveUntouched()
{
    QFETCH(bool, closeBox);
    seq::SeqUnit e = Entry(Letters(125));
    const seq::SeqUnit before = e;
    const bool saved = Edit(e, [&] {
        // Changes all three fields and reverses the sequence, so anything that leaked into the
        // entry would show in Same.
        ClickMemo1(3, 0);
        QTest::keyClicks(Form2->Memo1, QStringLiteral("acgt"));
        TypeLines(Form2->Memo2, {"DE   other"});
        TypeLines(Form2->Edit1, {"other"});
        QTest::mouseClick(Form2->Button3, Qt::LeftButton);
        if (closeBox) {
            // The close box asks as "Cancel" does.
            apptest::ModalHook discard([](QWidget* box) {
                QTest::mouseClick(box->findChild<QPushButton*>(QStringLiteral("DiscardButton")), Qt::LeftButton);
            });
            Form2->close();
            QVERIFY(discard.ran());
        } else
            apptest::CancelEditing();
        QVERIFY(!Form2->isVisible());
    });
    QVERIFY(!saved);
    QVERIFY(Same(e, before));
    // Leaving without saving also clears the window's per-line counts.
    QVERIFY(Form2->LineCounts().empty());
}

void TestEditWindow::inversSequence()
{
    seq::SeqUnit e = Entry("ACGTN");
    const bool saved = Edit(e, [&] {
        QTest::mouseClick(Form2->Button3, Qt::LeftButton);
        // ACGTN reversed is NTGCA, and complemented that is NACGT, with N staying N.
        QCOMPARE(Form2->Memo1->Lines(), QStringList{"NACGT"});
        QCOMPARE(Form2->Label5->text(), QStringLiteral("Sequence reversed"));
        // The label is at least as wide as its text needs, so the message is shown whole.
        QVERIFY(Form2->Label5->width() >= Form2->Label5->sizeHint().width());
        QVERIFY(Form2->Reversed);
        QCOMPARE(Counter(), kClickHint);  // the counter is left as it was
        // A second press restores the letters, empties the message and clears the flag.
        QTest::mouseClick(Form2->Button3, Qt::LeftButton);
        QCOMPARE(Form2->Memo1->Lines(), QStringList{"ACGTN"});
        QCOMPARE(Form2->Label5->text(), QString());
        QVERIFY(!Form2->Reversed);

        // It takes the text as edited, and lays out the result anew.
        ClickMemo1(5, 0);
        QTest::keyClicks(Form2->Memo1, QStringLiteral("gx"));
        QTest::keyClick(Form2->Memo1, Qt::Key_Return);
        QTest::keyClicks(Form2->Memo1, QString::fromStdString(Letters(60)));
        QTest::mouseClick(Form2->Button3, Qt::LeftButton);
        const std::string expected = seq::ReverseComplement("ACGTNG" + Letters(60));
        // The result is laid out anew from the letters, as 60 and 6, not in the typed lines' shape
        // of 6 and 60.
        QCOMPARE(Form2->LineCounts(), (std::vector<std::int32_t>{60, 6}));
        QCOMPARE(Form2->Memo1->Line(0), QString::fromStdString(seq::GroupByTen(expected.substr(0, 60))));
        QCOMPARE(Form2->Memo1->Line(1), QString::fromStdString(seq::GroupByTen(expected.substr(60))));
        QTest::mouseClick(Form2->Button1, Qt::LeftButton);
    });
    QVERIFY(saved);
    // The window was still reversed at Save, so the saved letters are the reverse complement.
    QCOMPARE(e.Sequence, seq::ReverseComplement("ACGTNG" + Letters(60)));
}

// A long sequence has its reverse complement laid out aside; pressing the
// button swaps views. What is shown, counted and saved must be the same as
// for a short one, also after an edit between two presses.
void TestEditWindow::inversLongSequence()
{
    // 300001 letters give 5000 full lines and a last line of one letter. The N at index 7 ends up
    // at index 299993 of the reversed string.
    std::string letters = Letters(300001);
    letters[7] = 'N';
    const std::string reversed = seq::ReverseComplement(letters);
    seq::SeqUnit e = Entry(letters);
    const bool saved = Edit(e, [&] {
        QTest::mouseClick(Form2->Button3, Qt::LeftButton);
        QCOMPARE(Form2->Memo1->LineCount(), qsizetype(5001));
        QCOMPARE(Form2->Memo1->Line(0), QString::fromStdString(seq::GroupByTen(reversed.substr(0, 60))));
        // The one-letter last line has no grouping blank, so it equals the bare slice.
        QCOMPARE(Form2->Memo1->Line(5000), QString::fromStdString(reversed.substr(300000)));
        QCOMPARE(Form2->LineCounts(), CountsOfLines());
        // The swapped-in view uses the same font family as the document's default.
        QCOMPARE(Form2->Memo1->font().family(), Form2->Memo1->document()->defaultFont().family());
        // Two more presses return to the original and then reverse again, so the swap works both
        // ways repeatedly.
        QTest::mouseClick(Form2->Button3, Qt::LeftButton);  // and back
        QCOMPARE(Form2->Memo1->Line(0), QString::fromStdString(seq::GroupByTen(letters.substr(0, 60))));
        QTest::mouseClick(Form2->Button3, Qt::LeftButton);
        QCOMPARE(Form2->Label5->text(), QStringLiteral("Sequence reversed"));

        // Typing in the swapped-in view is counted like anywhere else.
        ClickMemo1(0, 1);
        QTest::keyClicks(Form2->Memo1, QStringLiteral("t"));
        QCOMPARE(Counter(), QStringLiteral("61"));
        QCOMPARE(Form2->LineCounts(), CountsOfLines());
        // After the edit the next press builds the view from the text.
        QTest::mouseClick(Form2->Button3, Qt::LeftButton);
        QCOMPARE(Form2->LineCounts(), CountsOfLines());
        QTest::mouseClick(Form2->Button1, Qt::LeftButton);
    });
    QVERIFY(saved);
    std::string edited = reversed;
    edited.insert(60, "T");
    QCOMPARE(e.Sequence, seq::ReverseComplement(edited));

    // Closing while the view is prepared leaves the entry as it was.
    seq::SeqUnit f = Entry(letters);
    // Edit returns false because Save was never pressed, and f keeps its letters.
    QVERIFY(!Edit(f, [] { QTest::mouseClick(Form2->Button3, Qt::LeftButton); }));
    QCOMPARE(f.Sequence, letters);
}

void TestEditWindow::reopenAfterReverse()
{
    seq::SeqUnit e = Entry("ACGTN");
    Edit(e, [] {
        // The entry is reversed and the caret moved, but the window is left without saving.
        ClickMemo1(2, 0);
        QTest::mouseClick(Form2->Button3, Qt::LeftButton);
        QVERIFY(Form2->Reversed);
    });
    Edit(e, [] {
        // The reopened window starts fresh: not reversed, not saved, no message, the click hint
        // shown, and the letters as stored.
        QVERIFY(!Form2->Reversed);
        QVERIFY(!Form2->Saved);
        QCOMPARE(Form2->Label5->text(), QString());
        QCOMPARE(Counter(), kClickHint);
        QCOMPARE(Form2->Memo1->Lines(), QStringList{"ACGTN"});
    });
    QCOMPARE(e.Sequence, std::string("ACGTN"));
}

void TestEditWindow::resizing()
{
    seq::SeqUnit e = Entry(Letters(125));
    Edit(e, [] {
        // Only direct children are compared, so Label4 is checked only through GroupBox1, which
        // carries it.
        const QList<QWidget*> all = Form2->findChildren<QWidget*>(QString(), Qt::FindDirectChildrenOnly);
        QHash<QWidget*, QRect> before;
        for (QWidget* w : all)
            before[w] = w->geometry();
        // The memos grow by the whole height change, the controls below them move down by it, and
        // everything else keeps its geometry.
        const QList<QWidget*> grow{Form2->Memo1, Form2->Memo2};
        const QList<QWidget*> move{Form2->Button1, Form2->Button2, Form2->GroupBox1, Form2->Button3, Form2->Label5};

        Form2->SetHeight(432 + 100);
        // The new size is applied by the window system, so the check retries until the height
        // arrives.
        QTRY_COMPARE(Form2->Height(), 532);
        for (QWidget* w : all) {
            QRect expected = before[w];
            if (grow.contains(w))
                expected.setHeight(expected.height() + 100);
            else if (move.contains(w))
                expected.translate(0, 100);
            QCOMPARE(w->geometry(), expected);
        }
        // LastHeight holds the height the controls were last laid out for.
        QCOMPARE(Form2->LastHeight, 532);

        // A change of width moves nothing.
        Form2->SetWidth(800);
        QTRY_COMPARE(Form2->Width(), 800);
        // The 100 px taller layout from before still holds after the width changes.
        QCOMPARE(Form2->Memo1->geometry(), before[Form2->Memo1].adjusted(0, 0, 0, 100));
        QCOMPARE(Form2->Button1->geometry(), before[Form2->Button1].translated(0, 100));

        // Returning to the designed 917 by 432 puts every control back exactly where it started.
        Form2->SetBounds(Form2->Left(), Form2->Top(), 917, 432);
        QTRY_COMPARE(Form2->Height(), 432);
        for (QWidget* w : all)
            QCOMPARE(w->geometry(), before[w]);
    });
}

void TestEditWindow::sizeLimits()
{
    seq::SeqUnit e = Entry(Letters(125));
    Edit(e, [] {
        Form2->SetHeight(200);
        // The height can't go below 300. That is 132 less than 432, so Memo1 becomes 361 - 132 =
        // 229 and Button2's top becomes 360 - 132 = 228.
        QTRY_COMPARE(Form2->Height(), 300);
        QCOMPARE(Form2->Memo1->height(), 361 - 132);
        QCOMPARE(Form2->Button2->y(), 360 - 132);
        Form2->SetWidth(1200);
        // The width can't exceed the designed 917.
        QTRY_COMPARE(Form2->Width(), 917);
        // Taller and narrower are free.
        Form2->SetBounds(Form2->Left(), Form2->Top(), 500, 900);
        QTRY_COMPARE(Form2->Height(), 900);
        QCOMPARE(Form2->Width(), 500);
        Form2->SetBounds(Form2->Left(), Form2->Top(), 917, 432);
        QTRY_COMPARE(Form2->Height(), 432);
        QCOMPARE(Form2->Memo1->height(), 361);
        QCOMPARE(Form2->Button2->y(), 360);
    });
}

void TestEditWindow::enterAndEscape_data()
{
    QTest::addColumn<QString>("focus");
    // One row per control that can take focus, so Enter and Escape are tried from each of them.
    for (const char* name : {"Memo1", "Memo2", "Edit1", "Button1", "Button2", "Button3"})
        QTest::newRow(name) << QString::fromLatin1(name);
}

void TestEditWindow::enterAndEscape()
{
    QFETCH(QString, focus);
    seq::SeqUnit e = Entry("ACGTN");
    const seq::SeqUnit before = e;
    const bool saved = Edit(e, [&] {
        auto* control = Form2->findChild<QWidget*>(focus);
        QVERIFY(control);
        control->setFocus();
        // Return, keypad Enter and Escape are sent in turn. None of them may close the window or
        // save.
        for (Qt::Key key : {Qt::Key_Return, Qt::Key_Enter, Qt::Key_Escape}) {
            QTest::keyClick(control, key);
            QVERIFY(Form2->isVisible());
            QVERIFY(!Form2->Saved);
        }
        // The window is left through Cancel explicitly, so Edit can return.
        apptest::CancelEditing();
    });
    QVERIFY(!saved);
    // Neither the keys nor the cancel changed any field of the entry.
    QVERIFY(Same(e, before));
}

QTEST_MAIN(TestEditWindow)
#include "test_editwindow.moc"
