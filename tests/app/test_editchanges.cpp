// The edit window tells what is true, through real clicks and keys: the
// question before "Cancel" or the close box drops changes, the identifier
// shown from its start, the readout after "Invers sequence" and typing,
// "Invers sequence" and "Save" on a long text once typing has stopped, and
// the room the features view gets.
#include <QHeaderView>
#include <QHelpEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <QTableView>
#include <QTextDocument>
#include <QToolTip>
#include <QtTest>
#include <algorithm>

#include "AppTestSupport.h"
#include "FeaturesView.h"
#include "SequenceReadout.h"
#include "SequenceTools.h"
#include "Unit2.h"
#include "WindowActions.h"
#include "forms/Text.h"
#include "seq/Letters.h"

namespace {

using apptest::ActivateEditWindow;
using apptest::ClickMemo1;
using apptest::Edit;

std::string Cycle(std::size_t n)
{
    std::string s;
    for (std::size_t i = 0; i < n; ++i)
        s += "AACGT"[i % 5];
    return s;
}

seq::SeqUnit Entry(std::string letters, std::vector<std::string> info = {"XX", "SQ   Sequence"})
{
    seq::SeqUnit e;
    e.Name = "TST1; SV 1; linear; genomic DNA; STD; SYN; 120 BP.";
    e.Type = seq::Kind::Embl;
    // From a "seq" file: "Save" asks nothing about the annotation.
    e.FileFormat = seq::FileFormat::Seq;
    e.Info = std::move(info);
    e.Sequence = std::move(letters);
    return e;
}

QLabel* ToolLabel(const char* name)
{
    return Form2->Tools->findChild<QLabel*>(QString::fromLatin1(name));
}

// Steps on the window: t:TEXT types into Memo1 at its first line's column 3,
// m:TEXT into Memo2, e:TEXT into Edit1, I presses "Invers sequence", B is
// Backspace in Memo1.
void Run(const QString& script)
{
    for (const QString& step : script.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        if (step.startsWith(QLatin1String("t:"))) {
            ClickMemo1(3, 0);
            QTest::keyClicks(Form2->Memo1, step.mid(2));
        } else if (step.startsWith(QLatin1String("m:"))) {
            Form2->Memo2->setFocus();
            QTest::keyClicks(Form2->Memo2, step.mid(2));
        } else if (step.startsWith(QLatin1String("e:"))) {
            Form2->Edit1->setFocus();
            QTest::keyClicks(Form2->Edit1, step.mid(2));
        } else if (step == QLatin1String("I")) {
            QTest::mouseClick(Form2->Button3, Qt::LeftButton);
        } else if (step == QLatin1String("B")) {
            QTest::keyClick(Form2->Memo1, Qt::Key_Backspace);
        }
    }
}

}  // namespace

class TestEditChanges : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { apptest::EnsureWindows(); }
    void cancelAsks_data();
    void cancelAsks();
    void identifierFromItsStart();
    void readoutFollowsTheLetters_data();
    void readoutFollowsTheLetters();
    void featuresViewHasRoom();
    void inversAfterTypingStops_data();
    void inversAfterTypingStops();
};

void TestEditChanges::cancelAsks_data()
{
    QTest::addColumn<QString>("script");
    QTest::addColumn<bool>("asked");
    QTest::addColumn<bool>("closeBox");
    QTest::newRow("nothing changed") << "" << false << false;
    QTest::newRow("a letter typed") << "t:g" << true << false;
    QTest::newRow("a letter typed, the close box") << "t:g" << true << true;
    QTest::newRow("a letter typed and taken back") << "t:g B" << false << false;
    QTest::newRow("no letter typed") << "t:x7" << false << false;
    QTest::newRow("Invers sequence") << "I" << true << false;
    QTest::newRow("Invers sequence twice") << "I I" << false << false;
    QTest::newRow("the identifier") << "e:x" << true << false;
    QTest::newRow("an annotation line") << "m:DE" << true << false;
}

// "Discard" closes with the entry as it was; "Keep editing" (and Escape)
// leaves the window open with the changes, and "Save" then stores them.
void TestEditChanges::cancelAsks()
{
    QFETCH(QString, script);
    QFETCH(bool, asked);
    QFETCH(bool, closeBox);
    for (const QString& answer : {QStringLiteral("KeepEditingButton"), QStringLiteral("Escape"),
                                 QStringLiteral("DiscardButton")}) {
        const seq::SeqUnit before = Entry(Cycle(120));
        seq::SeqUnit e = before;
        bool questioned = false;
        const bool saved = Edit(e, [&] {
            ActivateEditWindow();
            Run(script);
            apptest::ModalHook hook([&](QWidget* modal) {
                auto* box = qobject_cast<QMessageBox*>(modal);
                QVERIFY(box);
                questioned = true;
                QCOMPARE(box->text(), QStringLiteral("Discard the changes to this entry?"));
                QStringList buttons;
                for (QAbstractButton* b : box->buttons())
                    buttons << b->text();
                buttons.sort();
                QCOMPARE(buttons, (QStringList{"Discard", "Keep editing"}));
                if (answer == "Escape")
                    QTest::keyClick(box, Qt::Key_Escape);
                else
                    QTest::mouseClick(box->findChild<QPushButton*>(answer), Qt::LeftButton);
            });
            if (closeBox)
                Form2->close();
            else
                QTest::mouseClick(Form2->Button2, Qt::LeftButton);
            QCOMPARE(questioned, asked);
            const bool stays = asked && answer != "DiscardButton";
            QCOMPARE(Form2->isVisible(), stays);
            if (stays)
                QTest::mouseClick(Form2->Button1, Qt::LeftButton);
        });
        const bool kept = asked && answer != "DiscardButton";
        QCOMPARE(saved, kept);
        if (!kept) {
            QCOMPARE(e.Sequence, before.Sequence);
            QCOMPARE(e.Info, before.Info);
            QCOMPARE(e.Name, before.Name);
        } else {
            QVERIFY(e.Sequence != before.Sequence || e.Info != before.Info || e.Name != before.Name);
        }
        if (!asked)
            break;
    }
}

void TestEditChanges::identifierFromItsStart()
{
    seq::SeqUnit e = Entry(Cycle(60));
    e.Name = "START" + std::string(80, 'x') + " OLAC";
    Edit(e, [&] {
        QCOMPARE(Form2->Edit1->cursorPosition(), 0);
        // The caret, at the start, stands at the field's left edge.
        QVERIFY(Form2->Edit1->inputMethodQuery(Qt::ImCursorRectangle).toRect().left() < 10);
    });
}

void TestEditChanges::readoutFollowsTheLetters_data()
{
    QTest::addColumn<int>("letters");
    QTest::newRow("short") << 120;
    // Long enough for the reverse complement to be prepared aside and swapped in.
    QTest::newRow("prepared aside") << 240000;
}

void TestEditChanges::readoutFollowsTheLetters()
{
    QFETCH(int, letters);
    seq::SeqUnit e = Entry(Cycle(std::size_t(letters)));
    Edit(e, [&] {
        ActivateEditWindow();
        QTest::keyClick(Form2->Memo1, Qt::Key_F, Qt::ControlModifier);
        QVERIFY(Form2->Tools->isVisible());
        const QString all = GroupedNumber(std::uint64_t(letters)) + QStringLiteral(" letters in all");
        QTRY_COMPARE(ToolLabel("LengthValue")->text(), all);
        QTest::mouseClick(Form2->Button3, Qt::LeftButton);
        // No click: the readout follows by itself.
        QTRY_COMPARE(ToolLabel("LengthValue")->text(), all);
        ActivateEditWindow();
        QTest::keyClicks(Form2->Memo1, QStringLiteral("ac"));
        QTRY_COMPARE(ToolLabel("LengthValue")->text(),
                     GroupedNumber(std::uint64_t(letters) + 2) + QStringLiteral(" letters in all"));
    });
}

// At the tools window's first size the features view shows 15 rows and
// every column; a long location shows whole in its tooltip.
void TestEditChanges::featuresViewHasRoom()
{
    std::vector<std::string> info{"XX", "FH   Key             Location/Qualifiers", "FH"};
    std::string join = "join(";
    for (int i = 0; i < 20; ++i)
        join += std::to_string(1 + i * 5) + ".." + std::to_string(3 + i * 5) + (i < 19 ? "," : ")");
    info.push_back("FT   exon            " + join.substr(0, 59));
    info.push_back("FT                   " + join.substr(59));
    for (int i = 0; i < 24; ++i)
        info.push_back("FT   misc_feature    " + std::to_string(i + 1) + ".." + std::to_string(i + 50));
    info.push_back("XX");
    info.push_back("SQ   Sequence");
    seq::SeqUnit e = Entry(Cycle(120), info);
    Edit(e, [&] {
        ActivateEditWindow();
        QTest::keyClick(Form2->Memo1, Qt::Key_E, Qt::ControlModifier);
        auto* table = Form2->Tools->findChild<QTableView*>(QStringLiteral("FeatureTable"));
        QVERIFY(table && table->isVisible());
        QTRY_COMPARE(table->model()->rowCount(), 25);
        const int rows = table->viewport()->height() / table->rowHeight(0);
        QVERIFY2(rows >= 15, qPrintable(QString::number(rows)));
        QVERIFY2(table->horizontalHeader()->length() <= table->viewport()->width(),
                 qPrintable(QStringLiteral("%1 > %2").arg(table->horizontalHeader()->length()).arg(table->viewport()->width())));
        // The last column shows its usual words whole.
        const int edits = table->columnWidth(FeatureModel::State);
        QVERIFY(edits >= table->fontMetrics().horizontalAdvance(QStringLiteral("removed")));

        const QRect cell = table->visualRect(table->model()->index(0, FeatureModel::Location));
        QHelpEvent help(QEvent::ToolTip, cell.center(), table->viewport()->mapToGlobal(cell.center()));
        QApplication::sendEvent(table->viewport(), &help);
        QTRY_VERIFY(QToolTip::isVisible());
        QCOMPARE(QToolTip::text(), QString::fromStdString(join));
        QToolTip::hideText();
    });
}

// On a long sequence, once typing stops, the letters are read again and
// their reverse complement laid out aside: "Invers sequence" then swaps in
// that view, and "Save" keeps the letters as typed. A text with more than
// letters and blanks is left to the ordinary way.
void TestEditChanges::inversAfterTypingStops_data()
{
    QTest::addColumn<QString>("typed");
    QTest::addColumn<bool>("swapped");
    QTest::newRow("letters") << QStringLiteral("acg") << true;
    QTest::newRow("a digit too") << QStringLiteral("ac7") << false;
}

void TestEditChanges::inversAfterTypingStops()
{
    QFETCH(QString, typed);
    QFETCH(bool, swapped);
    seq::SeqUnit e = Entry(Cycle(240000));
    std::string edited;
    Edit(e, [&] {
        ActivateEditWindow();
        ClickMemo1(7, 2000);
        QTest::keyClicks(Form2->Memo1, typed);
        edited = seq::CleanSequence(forms::ToBytes(Form2->Memo1->toPlainText()), 0);
        QCOMPARE(edited.size(), std::size_t(240002 + (swapped ? 1 : 0)));
        std::string reversed = seq::CleanSequence(edited, 1);
        std::reverse(reversed.begin(), reversed.end());
        // Typing has stopped, the lines are read and the view laid out.
        QTest::qWait(2500);
        QTextDocument* shown = Form2->Memo1->document();
        QTest::mouseClick(Form2->Button3, Qt::LeftButton);
        QCOMPARE(Form2->Memo1->document() != shown, swapped);
        QCOMPARE(seq::CleanSequence(forms::ToBytes(Form2->Memo1->toPlainText()), 0), reversed);
        QTest::mouseClick(Form2->Button3, Qt::LeftButton);
        QCOMPARE(seq::CleanSequence(forms::ToBytes(Form2->Memo1->toPlainText()), 0), edited);
        QTest::mouseClick(Form2->Button1, Qt::LeftButton);
    });
    QCOMPARE(e.Sequence, edited);
}

QTEST_MAIN(TestEditChanges)
#include "test_editchanges.moc"
