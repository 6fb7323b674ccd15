// The map window through real clicks and keys while EditEntry runs the edit
// window modally: Ctrl+M and "Map...", the shape, a click on a feature
// selecting its letters and its row, the band following Memo1's selection,
// the map following typing, zooming on the linear map, saving.
#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QFile>
#include <QLabel>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QTableView>
#include <QtTest>
#include <set>

#include "AppTestSupport.h"
#include "FeaturesView.h"
#include "MapWindow.h"
#include "SequenceTools.h"
#include "Unit2.h"
#include "WindowActions.h"

namespace {

using apptest::ActivateEditWindow;
using apptest::ClickMemo1;
using apptest::Edit;
using Lines = std::vector<std::string>;

// 600 letters, ten lines of the view; letter k (1-based) of a line stands
// at column (k - 1) + (k - 1) / 10.
std::string Letters()
{
    // Every letter is one of A, C, G or T, so LettersBefore counts each one. For example, i = 0
    // gives index 0 ('A'), i = 1 gives 7 ('T'), and i = 13 gives (91 + 1) % 10 = 2 ('G').
    std::string s;
    const char* const bases = "ACGGTCATGC";
    for (int i = 0; i < 600; ++i)
        s.push_back(bases[(i * 7 + i / 13) % 10]);
    return s;
}

seq::SeqUnit Entry(bool circular)
{
    seq::SeqUnit e;
    // The topology word in this ID line decides which shape the map starts in, as the radio-button
    // checks in opens show. The window title is expected to be "TST7 - Map".
    e.Name = std::string("TST7; SV 1; ") + (circular ? "circular" : "linear") + "; genomic DNA; STD; SYN; 600 BP.";
    e.Type = seq::Kind::Embl;
    e.FileFormat = seq::FileFormat::Embl;
    // The features take indices 0 to 3 in this order: source, the CDS, the misc_feature and the
    // complement gene. The rows of the features view and the indices of MapArrow follow the same
    // order.
    e.Info = {"XX",
              "FH   Key             Location/Qualifiers",
              "FT   source          1..600",
              "FT   CDS             101..300",
              "FT                   /gene=\"mapA\"",
              "FT   misc_feature    401..450",
              "FT                   /note=\"spot\"",
              "FT   gene            complement(500..560)",
              "FT                   /gene=\"revG\"",
              "XX",
              "SQ   Sequence 600 BP;"};
    e.Sequence = Letters();
    return e;
}

MapWindow* Map()
{
    return Form2->Map;
}

void OpenMap()
{
    ActivateEditWindow();
    QTest::keyClick(Form2->Memo1, Qt::Key_M, Qt::ControlModifier);
    QVERIFY(Map()->isVisible());
    QVERIFY(QTest::qWaitForWindowExposed(Map()));
}

// The middle of the first arrow of the feature named `name`.
QPoint ArrowOf(const std::string& name)
{
    // Looks up each arrow's feature through a.index into Input().features, and takes the first
    // arrow whose name matches. A linear arrow uses the middle of its box. A circular arrow uses
    // PointAt at its middle angle and middle radius, rounded to widget pixels.
    MapView* view = Map()->View();
    const seqmap::MapLayout& m = view->Layout();
    for (const seqmap::MapArrow& a : m.arrows) {
        if (view->Input().features[a.index].name != name)
            continue;
        const seqmap::Point p = m.shape == seqmap::Shape::Linear ? seqmap::Point{(a.x0 + a.x1) / 2, (a.y0 + a.y1) / 2}
                                                                  : m.PointAt((a.a0 + a.a1) / 2, (a.r0 + a.r1) / 2);
        return QPoint(static_cast<int>(std::lround(p.x)), static_cast<int>(std::lround(p.y)));
    }
    // If no arrow matches, the caller gets QPoint(0, 0) and its click lands in the corner.
    qWarning("no arrow of %s", name.c_str());
    return {};
}

// The letters before a place in Memo1's text, as the counter counts them.
std::uint64_t LettersBefore(int position)
{
    // Counts only ACGTN in either case, so the spaces and line breaks of the view are skipped.
    // Position 11 on the first line covers ten letters and one space, which gives 10.
    const QString text = Form2->Memo1->toPlainText().left(position);
    std::uint64_t n = 0;
    for (QChar c : text)
        n += QStringLiteral("ACGTNacgtn").contains(c);
    return n;
}

// The letters before the start and the end of Memo1's selection.
QPair<std::uint64_t, std::uint64_t> Selection()
{
    const QTextCursor c = Form2->Memo1->textCursor();
    // Returns the letters before the start and before the end. Selecting letters 101..300 gives
    // (100, 300).
    return {LettersBefore(c.selectionStart()), LettersBefore(c.selectionEnd())};
}

}  // namespace

class TestMapWindow : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { apptest::EnsureWindows(); }

    void opens_data();
    void opens();
    void clickingAFeatureSelectsItsLetters_data();
    void clickingAFeatureSelectsItsLetters();
    void selectionMovesTheBand();
    void followsTyping();
    void linearZoomAndWhole();
    void clickingASitePutsTheCaretAtItsCut();
    void savesAsDrawn();
    void stretchesAndTheirLocations_data();
    void stretchesAndTheirLocations();
};

void TestMapWindow::opens_data()
{
    QTest::addColumn<bool>("circular");
    QTest::addColumn<bool>("byMenu");
    QTest::newRow("circular entry, Ctrl+M") << true << false;
    QTest::newRow("linear entry, Map... in the menu") << false << true;
}

void TestMapWindow::opens()
{
    QFETCH(bool, circular);
    QFETCH(bool, byMenu);
    seq::SeqUnit e = Entry(circular);
    // Everything inside the lambda runs while Edit has the edit window open modally. The checks
    // after the lambda run once it has closed.
    Edit(e, [&] {
        if (byMenu) {
            ActivateEditWindow();
            // The hook for the menu action named MapAction is set before the context menu event is
            // sent at column 3 of the first line, because that event is what opens the menu.
            apptest::OnNextMenu(QStringLiteral("MapAction"));
            const QPoint at = apptest::Memo1Point(3, 0);
            QContextMenuEvent menu(QContextMenuEvent::Mouse, at, Form2->Memo1->viewport()->mapToGlobal(at));
            QCoreApplication::sendEvent(Form2->Memo1->viewport(), &menu);
            // Polls, because the action fires from the menu rather than straight from the event.
            QTRY_VERIFY(Map()->isVisible());
        } else {
            OpenMap();
        }
        // The map is not modal, which is what lets the edit window below keep taking keys.
        QVERIFY(!Map()->isModal());
        QCOMPARE(Map()->windowTitle(), QStringLiteral("TST7 - Map"));
        QCOMPARE(Map()->findChild<QRadioButton*>(QStringLiteral("MapCircular"))->isChecked(), circular);
        QCOMPARE(Map()->findChild<QRadioButton*>(QStringLiteral("MapLinear"))->isChecked(), !circular);
        // source is not drawn; the three others are.
        std::set<std::size_t> drawn;
        for (const seqmap::MapArrow& a : Map()->View()->Layout().arrows)
            drawn.insert(a.index);
        QCOMPARE(drawn.size(), std::size_t{3});
        QVERIFY(!drawn.count(0));
        // The edit window goes on taking keys while the map is open.
        ActivateEditWindow();
        QTest::keyClick(Form2->Memo1, Qt::Key_End);
        QVERIFY(Form2->isVisible());
    });
    // Once Edit returns, the map is expected to have closed along with the edit window.
    QVERIFY(!Map()->isVisible());  // it went with the edit window
}

void TestMapWindow::clickingAFeatureSelectsItsLetters_data()
{
    QTest::addColumn<bool>("circular");
    QTest::addColumn<std::string>("name");
    QTest::addColumn<int>("from");  // letters before the selection
    QTest::addColumn<int>("to");
    QTest::addColumn<int>("row");   // in the features view
    // "from" is the start minus one, since it counts letters before. CDS 101..300 gives 100 to 300
    // in row 1. complement(500..560) selects 499 to 560, since the strand does not change the
    // letters. Row equals the feature index, source included.
    QTest::newRow("circular, CDS") << true << std::string("mapA") << 100 << 300 << 1;
    QTest::newRow("circular, reverse gene") << true << std::string("revG") << 499 << 560 << 3;
    QTest::newRow("linear, misc_feature") << false << std::string("spot") << 400 << 450 << 2;
}

void TestMapWindow::clickingAFeatureSelectsItsLetters()
{
    QFETCH(bool, circular);
    QFETCH(std::string, name);
    QFETCH(int, from);
    QFETCH(int, to);
    QFETCH(int, row);
    seq::SeqUnit e = Entry(circular);
    Edit(e, [&] {
        // The features view is shown first so that its table exists and its current row can be
        // checked.
        Form2->Tools->ShowFeatures();
        OpenMap();
        QTest::mouseClick(Map()->View(), Qt::LeftButton, {}, ArrowOf(name));
        QCOMPARE(Selection(), (QPair<std::uint64_t, std::uint64_t>(from, to)));
        // The counter shows the letters before the selection's end.
        QCOMPARE(Form2->Label4->text(), QString::number(to));
        QCOMPARE(Form2->Tools->Features()->Table()->currentIndex().row(), row);
        // The tooltip names it.
        const QString tip = Map()->View()->FeatureTip(static_cast<std::size_t>(row));
        QVERIFY2(tip.contains(QString::fromStdString(name)), qPrintable(tip));
        QVERIFY2(tip.contains(QString::number(to - from) + QStringLiteral(" letters")), qPrintable(tip));
        // A click on empty paper selects nothing new.
        QTest::mouseClick(Map()->View(), Qt::LeftButton, {}, QPoint(2, Map()->View()->height() - 2));
        QCOMPARE(Selection(), (QPair<std::uint64_t, std::uint64_t>(from, to)));
    });
}

void TestMapWindow::selectionMovesTheBand()
{
    seq::SeqUnit e = Entry(true);
    Edit(e, [&] {
        OpenMap();
        // Before anything is selected in Memo1, there is no band.
        QVERIFY(!Map()->View()->Band());
        ActivateEditWindow();
        // Letters 3-9 of the first line, then 2-5 of the second.
        ClickMemo1(2, 0);
        ClickMemo1(9, 0, Qt::ShiftModifier);
        QVERIFY(Map()->View()->Band());
        QCOMPARE(Map()->View()->Band()->from, std::size_t{2});
        QCOMPARE(Map()->View()->Band()->to, std::size_t{9});
        ClickMemo1(1, 1);
        ClickMemo1(5, 1, Qt::ShiftModifier);
        QCOMPARE(Map()->View()->Band()->from, std::size_t{61});
        QCOMPARE(Map()->View()->Band()->to, std::size_t{65});
        // The band is drawn: the picture changes where it stands.
        const QImage with = Map()->View()->grab().toImage();
        // A plain click collapses the selection, which removes the band. The two grabs are then
        // expected to differ.
        ClickMemo1(3, 2);
        QVERIFY(!Map()->View()->Band());
        const QImage without = Map()->View()->grab().toImage();
        QVERIFY(with != without);
    });
}

void TestMapWindow::followsTyping()
{
    seq::SeqUnit e = Entry(false);
    Edit(e, [&] {
        OpenMap();
        // Gives the first letter of the first part of the feature named spot, or 0 once no feature
        // has that name.
        const auto spotFirst = [] {
            for (const seqmap::MapFeature& f : Map()->View()->Input().features)
                if (f.name == "spot")
                    return f.parts.front().first;
            return std::size_t{0};
        };
        QCOMPARE(spotFirst(), std::size_t{401});
        ActivateEditWindow();
        ClickMemo1(3, 0);
        // Four letters typed after the first three shift spot from 401 to 405, and the length from
        // 600 to 604.
        QTest::keyClicks(Form2->Memo1, QStringLiteral("acgt"));
        // Redrawn once typing pauses.
        QTRY_COMPARE(spotFirst(), std::size_t{405});
        QCOMPARE(Map()->View()->Input().length, std::size_t{604});
        // And the annotation as it is edited: the note renamed.
        QString info = Form2->Memo2->toPlainText();
        // Renaming the note removes the feature named spot, so spotFirst falls back to 0.
        info.replace(QStringLiteral("/note=\"spot\""), QStringLiteral("/note=\"dot\""));
        Form2->Memo2->setPlainText(info);
        QTRY_COMPARE(spotFirst(), std::size_t{0});
    });
}

void TestMapWindow::linearZoomAndWhole()
{
    seq::SeqUnit e = Entry(true);
    Edit(e, [&] {
        OpenMap();
        MapView* view = Map()->View();
        QTest::mouseClick(Map()->findChild<QRadioButton*>(QStringLiteral("MapLinear")), Qt::LeftButton);
        QCOMPARE(view->Shape(), seqmap::Shape::Linear);
        // On switching to the linear shape, the whole 600 letters are shown.
        QCOMPARE(view->Last() - view->First(), 600.0);
        const QPoint middle(view->width() / 2, view->height() / 2);
        // A vertical wheel delta of 240, two notches of 120, zooms to fewer than 400 letters
        // around the middle.
        QWheelEvent in(middle, view->mapToGlobal(middle), QPoint(), QPoint(0, 240), Qt::NoButton, Qt::NoModifier,
                       Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view, &in);
        QVERIFY(view->Last() - view->First() < 400);
        const double first = view->First();
        // A horizontal delta of -120 moves the window along, so First grows.
        QWheelEvent side(middle, view->mapToGlobal(middle), QPoint(), QPoint(-120, 0), Qt::NoButton, Qt::NoModifier,
                         Qt::NoScrollPhase, false);
        QCoreApplication::sendEvent(view, &side);
        QVERIFY(view->First() > first);
        // The features in view only, at their places.
        for (const seqmap::MapArrow& a : view->Layout().arrows)
            QVERIFY(a.x1 >= view->Layout().left && a.x0 <= view->Layout().right);
        // Ctrl+0 on the map window goes back to the whole length, 0 to 600.
        QTest::keyClick(Map(), Qt::Key_0, Qt::ControlModifier);
        QCOMPARE(view->First(), 0.0);
        QCOMPARE(view->Last(), 600.0);
        QTest::mouseClick(Map()->findChild<QRadioButton*>(QStringLiteral("MapCircular")), Qt::LeftButton);
        QCOMPARE(view->Shape(), seqmap::Shape::Circular);
    });
}

void TestMapWindow::clickingASitePutsTheCaretAtItsCut()
{
    seq::SeqUnit e = Entry(true);
    Edit(e, [&] {
        OpenMap();
        // One site and one ORF in place of those the analysis found.
        seqmap::MapInput input = Map()->View()->Input();
        input.sites = {{"EcoRI", 250}};
        input.orfs = {{20, 220, false}};
        Map()->View()->SetInput(input);
        const seqmap::MapLayout& m = Map()->View()->Layout();
        // The ORF is in the input, but it is not laid out while the "ORFs" box is unchecked.
        QVERIFY(m.orfs.empty());  // until "ORFs" is checked
        const seqmap::MapLabel* site = nullptr;
        // Keeps the last label that belongs to a site. With one site, that is its only label.
        for (const seqmap::MapLabel& l : m.labels)
            if (l.of == seqmap::LabelOf::Site)
                site = &l;
        QVERIFY(site);
        QCOMPARE(site->text, std::string("EcoRI (250)"));
        // Clicks the centre of the label's box rather than the cut mark itself.
        const QPoint at(static_cast<int>(site->box.x + site->box.w / 2), static_cast<int>(site->box.y + site->box.h / 2));
        QTest::mouseClick(Map()->View(), Qt::LeftButton, {}, at);
        // A site gives a caret, not a selection, placed after 250 letters, and the counter shows
        // the same number.
        QVERIFY(!Form2->Memo1->textCursor().hasSelection());
        QCOMPARE(LettersBefore(Form2->Memo1->textCursor().position()), std::uint64_t{250});
        QCOMPARE(Form2->Label4->text(), QStringLiteral("250"));
        QTest::mouseClick(Map()->findChild<QCheckBox*>(QStringLiteral("MapOrfs")), Qt::LeftButton);
        QCOMPARE(Map()->View()->Layout().orfs.size(), std::size_t{1});
    });
}

void TestMapWindow::savesAsDrawn()
{
    apptest::QtTempFolder folder;
    seq::SeqUnit e = Entry(true);
    Edit(e, [&] {
        OpenMap();
        QString error;
        // SaveTo chooses SVG or PNG from the extension. The PNG is expected to be exactly the size
        // of the view.
        QVERIFY(Map()->SaveTo(folder.Path(QStringLiteral("map.svg")), &error));
        const std::string svg = apptest::ReadFile(folder.Path(QStringLiteral("map.svg")));
        QVERIFY(svg.find("<svg") != std::string::npos);
        QVERIFY(svg.find(">mapA</text>") != std::string::npos);
        QVERIFY(svg.find(">TST7</text>") != std::string::npos);
        QVERIFY(Map()->SaveTo(folder.Path(QStringLiteral("map.png")), &error));
        QImage png(folder.Path(QStringLiteral("map.png")));
        QCOMPARE(png.size(), Map()->View()->size());
        // A folder that is not there: the reason, and no file.
        QVERIFY(!Map()->SaveTo(folder.Path(QStringLiteral("none/map.svg")), &error));
        QVERIFY(!error.isEmpty());

        // "Save map...": the PNG filter chosen, a name typed without its
        // extension.
        apptest::ModalHook hook([&](QWidget* modal) {
            // Any modal window that is not a file dialog is closed, so it cannot block the test.
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            if (!dialog) {
                modal->close();
                return;
            }
            // These object names belong to Qt's own widget-based file dialog, so they are found
            // only when that dialog is shown rather than a native one.
            auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
            combo->setFocus();
            // One step down in the type list selects the PNG filter. The name is typed with no
            // extension, and the file is expected to get ".png".
            QTest::keyClick(combo, Qt::Key_Down);
            edit->setFocus();
            QTest::keyClicks(edit, folder.Path(QStringLiteral("picture")));
            dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"))->button(QDialogButtonBox::Save)->click();
        });
        QTest::mouseClick(Map()->findChild<QPushButton*>(QStringLiteral("SaveMapButton")), Qt::LeftButton);
        // Waits for the hook to have run, then polls until the saved file appears.
        QVERIFY(hook.waitRan());
        QTRY_VERIFY(QFile::exists(folder.Path(QStringLiteral("picture.png"))));
        QCOMPARE(QImage(folder.Path(QStringLiteral("picture.png"))).size(), Map()->View()->size());
    });
}

// The stretch a drag sweeps, from a boundary by a signed number of letters,
// and the location the dialog "Feature" is offered for it.
void TestMapWindow::stretchesAndTheirLocations_data()
{
    // "from" is a boundary measured in letters and may fall between two of them. "letters" is the
    // signed length of the drag.
    QTest::addColumn<double>("from");
    QTest::addColumn<double>("letters");
    QTest::addColumn<bool>("circular");
    QTest::addColumn<QString>("location");  // empty: no stretch
    // Going by these rows, 10.2 + 20 ends at 30.2 and gives 11..30, while 41 + 0.3 gives no
    // stretch at all. Drags past 600 wrap into a join on a circle and stop at the end on a line.
    // 100 + 900 leaves out only letter 100.
    QTest::newRow("forwards") << 10.2 << 20.0 << true << QStringLiteral("11..30");
    QTest::newRow("backwards") << 30.0 << -20.0 << true << QStringLiteral("11..30");
    QTest::newRow("one letter") << 41.0 << 1.0 << true << QStringLiteral("42");
    QTest::newRow("too short to hold a letter") << 41.0 << 0.3 << true << QString();
    QTest::newRow("across the origin") << 590.0 << 20.0 << true << QStringLiteral("join(591..600,1..10)");
    QTest::newRow("back across the origin") << 10.0 << -20.0 << true << QStringLiteral("join(591..600,1..10)");
    QTest::newRow("the last letter and on") << 599.0 << 6.0 << true << QStringLiteral("join(600,1..5)");
    QTest::newRow("on to the first letter") << 595.0 << 6.0 << true << QStringLiteral("join(596..600,1)");
    QTest::newRow("up to the origin") << 590.0 << 10.0 << true << QStringLiteral("591..600");
    QTest::newRow("from the origin") << 600.0 << 5.0 << true << QStringLiteral("1..5");
    QTest::newRow("round and more: all but a letter") << 100.0 << 900.0 << true << QStringLiteral("join(101..600,1..99)");
    QTest::newRow("linear: held at the end") << 590.0 << 20.0 << false << QStringLiteral("591..600");
    QTest::newRow("linear: held at the start") << 10.0 << -20.0 << false << QStringLiteral("1..10");
}

void TestMapWindow::stretchesAndTheirLocations()
{
    QFETCH(double, from);
    QFETCH(double, letters);
    QFETCH(bool, circular);
    QFETCH(QString, location);
    // Swept is static and gets the length of 600 directly, so these cases need no window.
    // LocationOf then writes the resulting band as a location.
    const std::optional<MapBand> band = MapView::Swept(from, letters, 600, circular);
    QCOMPARE(band.has_value(), !location.isEmpty());
    if (band)
        QCOMPARE(QString::fromStdString(MapWindow::LocationOf(*band, 600)), location);
}

QTEST_MAIN(TestMapWindow)
#include "test_mapwindow.moc"
