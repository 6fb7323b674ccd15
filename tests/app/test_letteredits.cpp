// The edit window's log of letter changes, made through real keys and
// clicks while EditEntry runs the window modally: typing, Backspace, Delete,
// typing over a selection, pasting, undo and redo, and "Invers sequence"
// between edits. Each change must come out as the change made (also inside
// a run of equal letters), and replaying the log on the entry's letters
// must give the letters the window shows.
#include <QApplication>
#include <QClipboard>
#include <QPlainTextDocumentLayout>
#include <QPushButton>
#include <QTextBlock>
#include <QtTest>
#include <algorithm>

#include "AppTestSupport.h"
#include "WindowActions.h"
#include "Unit2.h"
#include "forms/Text.h"
#include "seq/Letters.h"

namespace {

using apptest::Edit;
using apptest::Memo1Point;

std::string Cycle(int n)
{
    std::string s;
    for (int i = 0; i < n; ++i)
        s += "ACGT"[i % 4];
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

void Click(int x, int y, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    Form2->Memo1->ensureCursorVisible();
    QTest::mouseClick(Form2->Memo1->viewport(), Qt::LeftButton, modifiers, Memo1Point(x, y));
}

QPoint Place(const QString& xy)
{
    const QStringList parts = xy.split(QLatin1Char(','));
    return QPoint(parts.value(0).toInt(), parts.value(1).toInt());
}

// Runs a script of steps separated by blanks on Memo1:
//   @x,y     click at column x of line y     S:x,y-x,y  select by click and Shift-click
//   t:TEXT   type TEXT ("_" types a blank)   v:TEXT     paste TEXT ("|" is a line break)
//   B D E    Backspace, Delete, Enter        Z Y        Ctrl+Z, Ctrl+Y
//   I        press "Invers sequence"
void Run(const QString& script)
{
    forms::TMemo* memo = Form2->Memo1;
    for (const QString& step : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (step.startsWith(QLatin1Char('@'))) {
            const QPoint p = Place(step.mid(1));
            Click(p.x(), p.y());
        } else if (step.startsWith(QLatin1String("S:"))) {
            const QStringList ends = step.mid(2).split(QLatin1Char('-'));
            const QPoint from = Place(ends.value(0)), to = Place(ends.value(1));
            Click(from.x(), from.y());
            Click(to.x(), to.y(), Qt::ShiftModifier);
        } else if (step.startsWith(QLatin1String("t:"))) {
            QTest::keyClicks(memo, step.mid(2).replace(QLatin1Char('_'), QLatin1Char(' ')));
        } else if (step.startsWith(QLatin1String("v:"))) {
            QApplication::clipboard()->setText(step.mid(2).replace(QLatin1Char('|'), QLatin1Char('\n')));
            QTest::keyClick(memo, Qt::Key_V, Qt::ControlModifier);
        } else if (step == QLatin1String("B")) {
            QTest::keyClick(memo, Qt::Key_Backspace);
        } else if (step == QLatin1String("D")) {
            QTest::keyClick(memo, Qt::Key_Delete);
        } else if (step == QLatin1String("E")) {
            QTest::keyClick(memo, Qt::Key_Return);
        } else if (step == QLatin1String("Z")) {
            QTest::keyClick(memo, Qt::Key_Z, Qt::ControlModifier);
        } else if (step == QLatin1String("Y")) {
            QTest::keyClick(memo, Qt::Key_Y, Qt::ControlModifier);
        } else if (step == QLatin1String("I")) {
            QTest::mouseClick(Form2->Button3, Qt::LeftButton);
        } else {
            QFAIL(qPrintable(QStringLiteral("unknown step ") + step));
        }
    }
}

// "ins AT COUNT", "rem AT COUNT", "rev", each with the letters in all
// before it after a slash.
QString Describe(const seq::features::Edit& e)
{
    using Kind = seq::features::Edit::Kind;
    QString text;
    switch (e.kind) {
    case Kind::Insert: text = QStringLiteral("ins %1 %2").arg(e.at).arg(e.count); break;
    case Kind::Remove: text = QStringLiteral("rem %1 %2").arg(e.at).arg(e.count); break;
    case Kind::Reverse: text = QStringLiteral("rev"); break;
    }
    return text + QStringLiteral(" /") + QString::number(e.letters);
}

// The letters after the edits of the log, from `original`, as far as the
// log tells them: each letter of the result that the log says came from
// `original` is that letter (complemented after each reversal), and the
// inserted ones are taken from `shown`, the letters the window shows. Gives
// `shown` when the log accounts for every letter, else what went wrong.
std::string Replay(const std::string& original, const std::vector<seq::features::Edit>& log, const std::string& shown)
{
    // Where each letter came from: its place in `original` and whether it
    // reads from the other strand; -1 for an inserted one.
    std::vector<std::pair<long long, bool>> from;
    for (std::size_t i = 0; i < original.size(); ++i)
        from.emplace_back(static_cast<long long>(i), false);
    for (const seq::features::Edit& e : log) {
        if (e.letters != from.size())
            return "(the log's letters before an edit are wrong)";
        if (e.kind == seq::features::Edit::Kind::Reverse) {
            std::reverse(from.begin(), from.end());
            for (auto& f : from)
                f.second = !f.second;
        } else if (e.kind == seq::features::Edit::Kind::Insert && e.at <= from.size()) {
            from.insert(from.begin() + static_cast<std::ptrdiff_t>(e.at), e.count, {-1, false});
        } else if (e.kind == seq::features::Edit::Kind::Remove && e.at + e.count <= from.size()) {
            const auto at = from.begin() + static_cast<std::ptrdiff_t>(e.at);
            from.erase(at, at + static_cast<std::ptrdiff_t>(e.count));
        } else {
            return "(the log reaches past the letters)";
        }
    }
    if (from.size() != shown.size())
        return "(the log's count of letters is wrong)";
    std::string letters = shown;
    for (std::size_t i = 0; i < from.size(); ++i) {
        if (from[i].first < 0)
            continue;
        const std::string one(1, original[static_cast<std::size_t>(from[i].first)]);
        letters[i] = (from[i].second ? seq::ReverseComplement(one) : one)[0];
    }
    return letters;
}

}  // namespace

class TestLetterEdits : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { apptest::EnsureWindows(); }
    void edits_data();
    void edits();
    void clearedOnOpening();
    void newLayoutIsNoEdit();
};

void TestLetterEdits::edits_data()
{
    QTest::addColumn<QString>("letters");  // "A125": 125 A; "C125": A, C, G, T in turn
    QTest::addColumn<QString>("script");
    QTest::addColumn<QStringList>("log");
    using L = QStringList;
    // In a run of equal letters the place is the one edited, not a guess.
    QTest::newRow("typing in a run") << "A125" << "@3,0 t:a" << L{"ins 3 1 /125"};
    QTest::newRow("typing several") << "A125" << "@14,1 t:gc" << L{"ins 73 1 /125", "ins 74 1 /126"};
    QTest::newRow("typing what is no letter") << "A125" << "@3,0 t:x7_" << L{};
    QTest::newRow("Backspace in a run") << "A125" << "@3,0 B" << L{"rem 2 1 /125"};
    QTest::newRow("Delete in a run") << "A125" << "@3,0 D" << L{"rem 3 1 /125"};
    QTest::newRow("Backspace over a group blank") << "A125" << "@11,0 B" << L{};
    QTest::newRow("Enter, then Backspace joins") << "A125" << "@5,0 E B" << L{};
    // The first Backspace joins the lines, the second takes the line's last blank.
    QTest::newRow("Backspace at a line start") << "A125" << "@0,1 B B B" << L{"rem 59 1 /125"};
    // A replacement is a removal, then an insertion at the same place.
    QTest::newRow("typing over a selection") << "A125" << "S:2,0-14,0 t:g" << L{"rem 2 11 /125", "ins 2 1 /114"};
    QTest::newRow("Delete of a selection across lines") << "C125" << "S:55,0-5,1 D" << L{"rem 50 15 /125"};
    QTest::newRow("pasting lines") << "A125" << "@14,1 v:aa|Cx|1g" << L{"ins 73 4 /125"};
    QTest::newRow("pasting over a selection") << "C125" << "S:0,2-5,2 v:tt" << L{"rem 120 5 /125", "ins 120 2 /120"};
    QTest::newRow("pasting what is no letter") << "A125" << "@3,0 v:12_x|" << L{};
    QTest::newRow("undo and redo of typing")
        << "A125" << "@3,0 t:gc Z Y" << L{"ins 3 1 /125", "ins 4 1 /126", "rem 3 2 /127", "ins 3 2 /125"};
    QTest::newRow("undo of typing over a selection")
        << "C125" << "S:2,0-14,0 t:g Z" << L{"rem 2 11 /125", "ins 2 1 /114", "rem 2 1 /115", "ins 2 11 /114"};
    QTest::newRow("undo of a Delete") << "A125" << "@3,0 D D Z" << L{"rem 3 1 /125", "rem 3 1 /124", "ins 3 2 /123"};
    QTest::newRow("undo of a paste, redo") << "C125" << "@14,1 v:aa|gg Z Y"
                                           << L{"ins 73 4 /125", "rem 73 4 /129", "ins 73 4 /125"};
    QTest::newRow("Invers sequence between edits")
        << "C125" << "@3,0 t:g I @0,0 t:t I" << L{"ins 3 1 /125", "rev /126", "ins 0 1 /126", "rev /127"};
    QTest::newRow("Invers sequence twice") << "C125" << "I I" << L{"rev /125", "rev /125"};
    // A long sequence has its reverse complement laid out aside and swapped in.
    QTest::newRow("Invers sequence swapped in, then an edit")
        << "C300001" << "I @0,1 t:t B I" << L{"rev /300001", "ins 60 1 /300001", "rem 60 1 /300002", "rev /300001"};
}

void TestLetterEdits::edits()
{
    QFETCH(QString, letters);
    QFETCH(QString, script);
    QFETCH(QStringList, log);
    const int n = letters.mid(1).toInt();
    const std::string original = letters.startsWith(QLatin1Char('A')) ? std::string(std::size_t(n), 'A') : Cycle(n);
    seq::SeqUnit e = Entry(original);
    Edit(e, [&] {
        QVERIFY(Form2->LetterEdits().empty());
        Run(script);
        QStringList got;
        for (const seq::features::Edit& edit : Form2->LetterEdits())
            got << Describe(edit);
        QCOMPARE(got, log);
        const std::string shown = seq::CleanSequence(forms::ToBytes(Form2->Memo1->toPlainText()), 0);
        QCOMPARE(Replay(original, Form2->LetterEdits(), shown), shown);
        apptest::CancelEditing();
    });
}

void TestLetterEdits::clearedOnOpening()
{
    seq::SeqUnit e = Entry(Cycle(125));
    Edit(e, [] {
        Run(QStringLiteral("@3,0 t:g I"));
        QCOMPARE(Form2->LetterEdits().size(), std::size_t(2));
        apptest::CancelEditing();
    });
    // Kept past closing, for whoever reads it then; gone with the next opening.
    QCOMPARE(Form2->LetterEdits().size(), std::size_t(2));
    Edit(e, [] {
        QVERIFY(Form2->LetterEdits().empty());
        apptest::CancelEditing();
    });
}

// A document given a new layout tells of its whole text as added, without a
// character changing: no edit, and the counts stay.
void TestLetterEdits::newLayoutIsNoEdit()
{
    QTextDocument document;
    document.setPlainText(QStringLiteral("ACGTA CC\nGG\n"));
    LetterIndex index;
    index.Watch(&document);
    QSignalSpy spy(&document, &QTextDocument::contentsChange);
    document.setDocumentLayout(new QPlainTextDocumentLayout(&document));
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(2).toInt(), document.characterCount());
    QVERIFY(index.Edits().empty());
    QCOMPARE(index.LineLetters(), (std::vector<std::int32_t>{7, 2, 0}));
    QTextCursor(&document).insertText(QStringLiteral("t"));
    QCOMPARE(index.Edits().size(), std::size_t(1));
    QCOMPARE(index.Edits()[0].at, std::uint64_t(0));
    QCOMPARE(index.LettersBefore(document.characterCount()), std::uint64_t(10));
}

QTEST_MAIN(TestLetterEdits)
#include "test_letteredits.moc"
