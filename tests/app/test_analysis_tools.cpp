// The sequence tools' "Sites" and "ORFs" parts, through real clicks and keys
// while EditEntry runs the window: Ctrl+R and the menu, the filters, a row
// chosen and F3 to the next site, the methylation note, the digest and its
// gel, the ORFs and their translation.
#include <QApplication>
#include <QCheckBox>
#include <QClipboard>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>

#include "AppTestSupport.h"
#include "GelWindow.h"
#include "OrfsView.h"
#include "SequenceTools.h"
#include "SitesModel.h"
#include "SitesView.h"
#include "Unit2.h"
#include "WindowActions.h"
#include "forms/Text.h"
#include "seq/Letters.h"

namespace {

using apptest::ActivateEditWindow;
using apptest::Edit;
using apptest::Memo1Point;
using apptest::OnNextMenu;

// 120 letters of a circle: EcoRI at 11-16 and 61-66, BamHI at 31-36 (its
// GATC a Dam site), and ATG AAA x10 TAA at 71-106.
const std::string kLetters = std::string(10, 'T') + "GAATTC" + std::string(14, 'T') + "GGATCC"
                             + std::string(24, 'T') + "GAATTC" + std::string(4, 'T') + "ATG"
                             + std::string(30, 'A') + "TAA" + std::string(14, 'T');

seq::SeqUnit Entry()
{
    seq::SeqUnit e;
    e.Name = "TSC1; SV 1; circular; DNA; STD; SYN; 120 BP.";
    e.Type = seq::Kind::Embl;
    e.FileFormat = seq::FileFormat::Embl;
    e.Info = {"XX", "SQ   Sequence 120 BP;"};
    e.Sequence = kLetters;
    return e;
}

using apptest::Tool;
using apptest::Tools;

std::string Selected()
{
    return seq::CleanSequence(forms::ToBytes(Form2->Memo1->textCursor().selectedText()), 0);
}

QString Cell(QAbstractItemModel* model, int row, int column)
{
    return model->index(row, column).data().toString();
}

void ClickRow(QTableView* table, int row)
{
    const QRect cell = table->visualRect(table->model()->index(row, 1));
    QTest::mouseClick(table->viewport(), Qt::LeftButton, Qt::NoModifier, cell.center());
}

// Ctrl+R in Memo1, and the search done.
SitesView* OpenSites()
{
    ActivateEditWindow();
    QTest::keyClick(Form2->Memo1, Qt::Key_R, Qt::ControlModifier);
    SitesView* sites = Tool<SitesView>("SitesView");
    if (!QTest::qWaitFor([&] { return !sites->Searching() && sites->Table()->model()->rowCount() > 0; }))
        qWarning("the search did not end");
    return sites;
}

}  // namespace

class TestAnalysisTools : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { apptest::EnsureWindows(); }

    void sitesRowsFiltersAndSteps()
    {
        seq::SeqUnit e = Entry();
        Edit(e, [&] {
            SitesView* sites = OpenSites();
            QVERIFY(Tools()->isVisible());
            QVERIFY(sites->isVisible());
            QCOMPARE(Tools()->focusWidget(), static_cast<QWidget*>(sites->Table()));
            QAbstractItemModel* model = sites->Table()->model();
            QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Enzyme"));
            QCOMPARE(model->headerData(3, Qt::Horizontal).toString(), QStringLiteral("Positions"));

            QTest::keyClicks(Tool<QLineEdit>("SitesName"), "ecori");
            QCOMPARE(model->rowCount(), 1);
            QCOMPARE(Cell(model, 0, 0), QStringLiteral("EcoRI"));
            QCOMPARE(Cell(model, 0, 1), QStringLiteral("GAATTC"));
            QCOMPARE(Cell(model, 0, 2), QStringLiteral("2"));
            QCOMPARE(Cell(model, 0, 3), QStringLiteral("12, 62"));

            // The first site selected, then F3 to the next and round again.
            ClickRow(sites->Table(), 0);
            QCOMPARE(Selected(), std::string("GAATTC"));
            QCOMPARE(Form2->Memo1->textCursor().selectionStart(), Form2->Memo1->document()->find("GAATTC").selectionStart());
            QVERIFY2(sites->Readout()->text().contains("site 1 of 2"), qPrintable(sites->Readout()->text()));
            QTest::keyClick(sites->Table(), Qt::Key_F3);
            QVERIFY2(sites->Readout()->text().contains("site 2 of 2, letters 61-66"), qPrintable(sites->Readout()->text()));
            QCOMPARE(Selected(), std::string("GAATTC"));
            // Round again, and back with Shift+F3.
            QTest::keyClick(sites->Table(), Qt::Key_F3);
            QVERIFY2(sites->Readout()->text().contains("site 1 of 2"), qPrintable(sites->Readout()->text()));
            QTest::keyClick(sites->Table(), Qt::Key_F3, Qt::ShiftModifier);
            QVERIFY2(sites->Readout()->text().contains("site 2 of 2"), qPrintable(sites->Readout()->text()));
            QCOMPARE(Form2->Memo1->textCursor().selectionStart(),
                     Form2->Memo1->document()->find("GAATTC", Form2->Memo1->textCursor().selectionStart() - 1).selectionStart());
            QVERIFY(!sites->Readout()->text().contains("methylation"));

            // BamHI's site holds GATC.
            QLineEdit* name = Tool<QLineEdit>("SitesName");
            name->selectAll();
            QTest::keyClicks(name, "BamHI");
            QCOMPARE(model->rowCount(), 1);
            ClickRow(sites->Table(), 0);
            QVERIFY2(sites->Readout()->text().endsWith("may be blocked by Dam methylation"),
                     qPrintable(sites->Readout()->text()));

            // "Once": only enzymes that cut once; "All" holds more than "Sold".
            name->clear();
            QComboBox* filter = Tool<QComboBox>("SitesFilter");
            QCOMPARE(filter->currentText(), QStringLiteral("Sold"));
            const int sold = model->rowCount();
            QTest::keyClick(filter, Qt::Key_Down);
            QCOMPARE(filter->currentText(), QStringLiteral("All"));
            QVERIFY(model->rowCount() > sold);
            QTest::keyClick(filter, Qt::Key_Down);
            QCOMPARE(filter->currentText(), QStringLiteral("Once"));
            QVERIFY(model->rowCount() > 0);
            for (int r = 0; r < model->rowCount(); ++r)
                QCOMPARE(Cell(model, r, 2), QStringLiteral("1"));
            QTest::keyClick(filter, Qt::Key_Down);
            QTest::keyClick(filter, Qt::Key_Down);
            QCOMPARE(filter->currentText(), QStringLiteral("At most N"));
            for (int r = 0; r < model->rowCount(); ++r)
                QVERIFY(Cell(model, r, 2).toInt() <= 3);
        });
    }

    void digestAndGel()
    {
        seq::SeqUnit e = Entry();
        QTemporaryDir folder;
        GelWindow* shownGel = nullptr;
        Edit(e, [&] {
            SitesView* sites = OpenSites();
            QLineEdit* name = Tool<QLineEdit>("SitesName");
            // Checked with Space on the row, EcoRI and then BamHI.
            for (const char* enzyme : {"EcoRI", "BamHI"}) {
                name->selectAll();
                QTest::keyClicks(name, enzyme);
                sites->Table()->setFocus();
                sites->Table()->setCurrentIndex(sites->Table()->model()->index(0, 0));
                QTest::keyClick(sites->Table(), Qt::Key_Space);
            }
            QCOMPARE(sites->Model().Checked().size(), std::size_t(2));
            QTest::mouseClick(Tool<QPushButton>("DigestButton"), Qt::LeftButton);
            QTableWidget* fragments = sites->Fragments();
            QVERIFY(fragments->isVisible());
            const QStringList rows{"12|31|20|EcoRI|BamHI", "32|61|30|BamHI|EcoRI", "62|11|70|EcoRI|EcoRI"};
            QCOMPARE(fragments->rowCount(), rows.size());
            for (int r = 0; r < rows.size(); ++r) {
                QStringList cells;
                for (int c = 0; c < 5; ++c)
                    cells << fragments->item(r, c)->text();
                QCOMPARE(cells.join('|'), rows[r]);
            }
            QTest::mouseClick(Tool<QPushButton>("GelButton"), Qt::LeftButton);
            GelWindow* gel = sites->Gel();
            QVERIFY(gel && gel->isVisible());
            QCOMPARE(gel->Sample().sizes, (std::vector<std::size_t>{20, 30, 70}));
            QVERIFY(gel->findChild<QComboBox*>("GelLadder")->count() >= 2);
            const QString png = folder.filePath("gel.png"), svg = folder.filePath("gel.svg");
            QVERIFY(gel->SavePicture(png));
            QVERIFY(gel->SavePicture(svg));
            QFile p(png), s(svg);
            QVERIFY(p.open(QIODevice::ReadOnly) && p.read(4) == QByteArray("\x89PNG"));
            QVERIFY(s.open(QIODevice::ReadOnly) && s.readAll().contains("<svg"));
            QVERIFY(!gel->SavePicture(folder.filePath("no/such/folder/gel.png")));
            shownGel = gel;
        });
        // The gel goes with the edit window.
        QVERIFY(shownGel && !shownGel->isVisible());
    }

    void orfsPart()
    {
        seq::SeqUnit e = Entry();
        Edit(e, [&] {
            ActivateEditWindow();
            OnNextMenu("OrfsAction");
            QWidget* window = Form2->Memo1->window();
            QTest::mouseClick(window->windowHandle(), Qt::RightButton, Qt::NoModifier,
                              Form2->Memo1->viewport()->mapTo(window, Memo1Point(3, 0)));
            OrfsView* orfs = Tool<OrfsView>("OrfsView");
            QVERIFY(orfs->isVisible());
            QVERIFY(!orfs->findChild<QPushButton*>("OrfAddCds")->isEnabled());
            QComboBox* minimum = orfs->MinimumLength();
            QCOMPARE(minimum->currentText(), QStringLiteral("75"));
            QTest::keyClick(minimum, Qt::Key_Up);
            QCOMPARE(minimum->currentText(), QStringLiteral("30"));
            QTRY_VERIFY(!orfs->Searching() && orfs->Table()->model()->rowCount() == 1);
            QAbstractItemModel* model = orfs->Table()->model();
            QCOMPARE(model->headerData(2, Qt::Horizontal).toString(), QStringLiteral("Length (aa)"));
            QCOMPARE(Cell(model, 0, 0), QStringLiteral("71..106"));
            QCOMPARE(Cell(model, 0, 1), QStringLiteral("+2"));
            QCOMPARE(Cell(model, 0, 2), QStringLiteral("11"));
            QCOMPARE(Cell(model, 0, 3), QStringLiteral("ATG"));
            ClickRow(orfs->Table(), 0);
            QCOMPARE(Selected(), "ATG" + std::string(30, 'A') + "TAA");
            QTest::mouseClick(orfs->findChild<QPushButton*>("OrfCopyTranslation"), Qt::LeftButton);
            QCOMPARE(QGuiApplication::clipboard()->text(), QStringLiteral("MKKKKKKKKKK"));
            // Nested and alternative starts search again.
            QTest::mouseClick(orfs->Nested(), Qt::LeftButton);
            QTRY_VERIFY(!orfs->Searching());
            QCOMPARE(model->rowCount(), 1);
        });
    }
};

QTEST_MAIN(TestAnalysisTools)
#include "test_analysis_tools.moc"
