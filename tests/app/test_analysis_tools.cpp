// The sequence tools' "Sites" and "ORFs" parts, through real clicks and keys
// while EditEntry runs the window: Ctrl+R and the menu, the filters, a row
// chosen and F3 to the next site, the methylation note, the digest and its
// gel, the ORFs, their translation and "Add as CDS" through the feature
// dialog; F3 and Ctrl+R in either window.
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
#include "FeaturesView.h"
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
using apptest::ClickMemo1;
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

// 90 letters of a linear entry: an ORF on the upper strand (ATG AAA x10 TAA
// at 11-46) and one on the lower strand (the same, turned, at 51-86).
const std::string kTwoStrands = std::string(10, 'C') + "ATG" + std::string(30, 'A') + "TAA" + std::string(4, 'C')
                                + "TTA" + std::string(30, 'T') + "CAT" + std::string(4, 'C');

seq::SeqUnit TwoStrands(seq::Kind kind)
{
    seq::SeqUnit e;
    e.Type = kind;
    if (kind == seq::Kind::Fasta) {
        e.Name = "TWO two strands";
        e.FileFormat = seq::FileFormat::Fasta;
    } else {
        e.Name = "TWO1; SV 1; linear; DNA; STD; SYN; 90 BP.";
        e.FileFormat = seq::FileFormat::Embl;
        e.Info = {"XX", "SQ   Sequence 90 BP;"};
    }
    e.Sequence = kTwoStrands;
    return e;
}

// The ORFs part shown by "ORFs..." in Memo1's menu.
OrfsView* ShowOrfs()
{
    ActivateEditWindow();
    OnNextMenu("OrfsAction");
    QWidget* window = Form2->Memo1->window();
    QTest::mouseClick(window->windowHandle(), Qt::RightButton, Qt::NoModifier,
                      Form2->Memo1->viewport()->mapTo(window, Memo1Point(3, 0)));
    return Tool<OrfsView>("OrfsView");
}

// The same, minimum length 30, the search done.
OrfsView* OpenOrfs()
{
    OrfsView* orfs = ShowOrfs();
    QTest::keyClick(orfs->MinimumLength(), Qt::Key_Up);
    if (!QTest::qWaitFor([&] { return !orfs->Searching() && orfs->MinimumLength()->currentText() == "30"; }))
        qWarning("the search did not end");
    return orfs;
}

int RowOf(QAbstractItemModel* model, const QString& location)
{
    for (int r = 0; r < model->rowCount(); ++r)
        if (Cell(model, r, 0) == location)
            return r;
    return -1;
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
            // The edit window's keys hold in the gel window too.
            gel->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(gel));
            QTest::keyClick(gel, Qt::Key_F, Qt::ControlModifier);
            QTRY_COMPARE(Tools()->focusWidget(), static_cast<QWidget*>(Tool<QLineEdit>("MotifEdit")));
            shownGel = gel;
        });
        // The gel goes with the edit window.
        QVERIFY(shownGel && !shownGel->isVisible());
    }

    void orfsPart()
    {
        seq::SeqUnit e = Entry();
        Edit(e, [&] {
            OrfsView* orfs = ShowOrfs();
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

    // "Add as CDS" opens the feature dialog with key CDS and the ORF's
    // location; OK adds the feature to Memo2's lines and the features view,
    // Ctrl+Z there takes it back.
    void addAsCds()
    {
        seq::SeqUnit e = TwoStrands(seq::Kind::Embl);
        Edit(e, [&] {
            OrfsView* orfs = OpenOrfs();
            QAbstractItemModel* model = orfs->Table()->model();
            QCOMPARE(model->rowCount(), 2);
            QVERIFY(!orfs->AddCds()->isEnabled());
            const struct {
                QString location, line;
            } cases[] = {
                {QStringLiteral("11..46"), QStringLiteral("FT   CDS             11..46")},
                {QStringLiteral("complement(51..86)"), QStringLiteral("FT   CDS             complement(51..86)")},
            };
            for (const auto& c : cases) {
                const int row = RowOf(model, c.location);
                QVERIFY2(row >= 0, qPrintable(c.location));
                ClickRow(orfs->Table(), row);
                QVERIFY(orfs->AddCds()->isEnabled());
                bool shown = false;
                apptest::ModalHook hook([&](QWidget* dialog) {
                    shown = true;
                    QCOMPARE(dialog->windowTitle(), QStringLiteral("Feature"));
                    QCOMPARE(dialog->findChild<QComboBox*>("KeyBox")->currentText(), QStringLiteral("CDS"));
                    QCOMPARE(dialog->findChild<QLineEdit*>("LocationEdit")->text(), c.location);
                    QCOMPARE(dialog->findChild<QCheckBox*>("ReverseStrandBox")->isChecked(),
                             c.location.startsWith("complement"));
                    QTest::mouseClick(dialog->findChild<QPushButton*>("OkButton"), Qt::LeftButton);
                });
                QTest::mouseClick(orfs->AddCds(), Qt::LeftButton);
                QVERIFY(hook.waitRan());
                QVERIFY(shown);
                QVERIFY2(Form2->Memo2->toPlainText().contains(c.line), qPrintable(Form2->Memo2->toPlainText()));
            }
            FeaturesView* features = Tools()->Features();
            QCOMPARE(features->Model().Rows().size(), std::size_t(2));
            // Undone in the features view, one step at a time.
            Tools()->ShowFeatures();
            QTest::keyClick(features->Table(), Qt::Key_Z, Qt::ControlModifier);
            QVERIFY(!Form2->Memo2->toPlainText().contains(cases[1].line));
            QVERIFY(Form2->Memo2->toPlainText().contains(cases[0].line));
            QCOMPARE(features->Model().Rows().size(), std::size_t(1));
        });
    }

    // Rows found before the letters changed are not made into a CDS: the
    // button waits for the search of the changed letters, and the CDS then
    // stands where the ORF is now.
    void addAsCdsAfterTheLettersChange()
    {
        seq::SeqUnit e = TwoStrands(seq::Kind::Embl);
        Edit(e, [&] {
            OrfsView* orfs = OpenOrfs();
            QAbstractItemModel* model = orfs->Table()->model();
            ClickRow(orfs->Table(), RowOf(model, QStringLiteral("11..46")));
            QVERIFY(orfs->AddCds()->isEnabled());
            ActivateEditWindow();
            ClickMemo1(0, 0);
            QTest::keyClicks(Form2->Memo1, QStringLiteral("ccccc"));
            QVERIFY(!orfs->AddCds()->isEnabled());
            QVERIFY(!orfs->AddAsCds());
            QTRY_VERIFY(!orfs->Searching() && RowOf(model, QStringLiteral("16..51")) >= 0);
            ClickRow(orfs->Table(), RowOf(model, QStringLiteral("16..51")));
            QVERIFY(orfs->AddCds()->isEnabled());
        });
    }

    // F3 and Ctrl+R are the edit window's and the tools window's alike: in
    // either, away from the sites table too, F3 goes to the chosen enzyme's
    // next site and Ctrl+R shows the sites table; with no site chosen F3 is
    // Find next.
    void keysInEitherWindow()
    {
        seq::SeqUnit e = Entry();
        Edit(e, [&] {
            SitesView* sites = OpenSites();
            QVERIFY(QTest::qWaitForWindowActive(Tools()));
            QLineEdit* name = Tool<QLineEdit>("SitesName");
            name->selectAll();
            QTest::keyClicks(name, "ecori");
            ClickRow(sites->Table(), 0);
            QVERIFY2(sites->Readout()->text().contains("site 1 of 2"), qPrintable(sites->Readout()->text()));
            // In the tools window, the focus in the name field.
            name->setFocus();
            QTest::keyClick(name, Qt::Key_F3);
            QVERIFY2(sites->Readout()->text().contains("site 2 of 2"), qPrintable(sites->Readout()->text()));
            QTest::keyClick(name, Qt::Key_R, Qt::ControlModifier);
            QCOMPARE(Tools()->focusWidget(), static_cast<QWidget*>(sites->Table()));
            // In the edit window.
            ActivateEditWindow();
            QVERIFY(QTest::qWaitForWindowActive(Form2->Memo1->window()));
            QTest::keyClick(Form2->Memo1, Qt::Key_F3);
            QVERIFY2(sites->Readout()->text().contains("site 1 of 2"), qPrintable(sites->Readout()->text()));
            QTest::keyClick(Form2->Memo1, Qt::Key_R, Qt::ControlModifier);
            QVERIFY(QTest::qWaitForWindowActive(Tools()));
            QCOMPARE(Tools()->focusWidget(), static_cast<QWidget*>(sites->Table()));
            // Find used again takes F3 back, in the motif field and in the edit window.
            QLineEdit* motif = Tool<QLineEdit>("MotifEdit");
            motif->setFocus();
            QTest::keyClicks(motif, "GGATCC");
            QTest::keyClick(motif, Qt::Key_F3);
            QCOMPARE(Selected(), std::string("GGATCC"));
            const int at = Form2->Memo1->textCursor().selectionStart();
            ActivateEditWindow();
            QVERIFY(QTest::qWaitForWindowActive(Form2->Memo1->window()));
            QTest::keyClick(Form2->Memo1, Qt::Key_F3);
            QCOMPARE(Selected(), std::string("GGATCC"));
            QCOMPARE(Form2->Memo1->textCursor().selectionStart(), at);  // the only one: found again
            QVERIFY2(sites->Readout()->text().contains("site 1 of 2"), qPrintable(sites->Readout()->text()));
        });
    }

    // An ORF across the origin of a circle: join(a..N,1..b) in the dialog and in Memo2.
    void addAsCdsAcrossTheOrigin()
    {
        seq::SeqUnit e = TwoStrands(seq::Kind::Embl);
        e.Name = "ORI1; SV 1; circular; DNA; STD; SYN; 90 BP.";
        e.Sequence = std::string(27, 'A') + "TAA" + std::string(54, 'C') + "ATGAAA";
        Edit(e, [&] {
            OrfsView* orfs = OpenOrfs();
            const int row = RowOf(orfs->Table()->model(), QStringLiteral("join(85..90,1..30)"));
            QVERIFY(row >= 0);
            ClickRow(orfs->Table(), row);
            apptest::ModalHook hook([&](QWidget* dialog) {
                QCOMPARE(dialog->findChild<QComboBox*>("KeyBox")->currentText(), QStringLiteral("CDS"));
                QCOMPARE(dialog->findChild<QLineEdit*>("LocationEdit")->text(), QStringLiteral("join(85..90,1..30)"));
                QTest::mouseClick(dialog->findChild<QPushButton*>("OkButton"), Qt::LeftButton);
            });
            QTest::mouseClick(orfs->AddCds(), Qt::LeftButton);
            QVERIFY(hook.waitRan());
            QVERIFY2(Form2->Memo2->toPlainText().contains("FT   CDS             join(85..90,1..30)"),
                     qPrintable(Form2->Memo2->toPlainText()));
        });
    }

    // A FASTA entry takes no features: the button says why.
    void addAsCdsRefusedForFasta()
    {
        seq::SeqUnit e = TwoStrands(seq::Kind::Fasta);
        Edit(e, [&] {
            OrfsView* orfs = OpenOrfs();
            QCOMPARE(orfs->Table()->model()->rowCount(), 2);
            ClickRow(orfs->Table(), 0);
            QVERIFY(!orfs->AddCds()->isEnabled());
            QCOMPARE(orfs->AddCds()->toolTip(), QStringLiteral("A FASTA entry has no annotation lines to hold features"));
        });
    }
};

QTEST_MAIN(TestAnalysisTools)
#include "test_analysis_tools.moc"
