// vantrel --map as users run it: a process of its own with no display,
// its exit codes, and what the SVG and PNG it writes hold.
#include <QImage>
#include <QRegularExpression>
#include <QtTest>

#include "AppTestSupport.h"

namespace {

using apptest::RunVantrel;

// Builds a fixture's path by putting its name after the folder that VANTREL_MAP_FIXTURES holds.
// The macro must expand to a string literal, because it is joined to "/" at compile time.
QString Fixture(const char* name)
{
    return QStringLiteral(VANTREL_MAP_FIXTURES "/") + QString::fromLatin1(name);
}

// The texts of the SVG's <text> elements.
QStringList Texts(const QByteArray& svg)
{
    QStringList texts;
    // Only a <text> whose content holds no '<' matches. A label split over nested elements such as
    // <tspan> would match nothing, so its words would be absent from the list the tests search.
    const QRegularExpression text(QStringLiteral("<text[^>]*>([^<]*)</text>"));
    for (auto it = text.globalMatch(QString::fromUtf8(svg)); it.hasNext();)
        texts << it.next().captured(1).trimmed();
    return texts;
}

}  // namespace

class TestMapCommand : public QObject {
    Q_OBJECT

private slots:
    void drawsSvgWithWholeLabels();
    void drawsPngOfTheWidthAsked();
    void entryByName();
    void exitCodes_data();
    void exitCodes();
};

// Runs the real executable on the plasmid fixture and reads back what it wrote, so the checks
// cover parsing, layout and the SVG writer together.
void TestMapCommand::drawsSvgWithWholeLabels()
{
    apptest::QtTempFolder folder;
    const QString out = folder.Path(QStringLiteral("plasmid.svg"));
    const apptest::ProcessRun run = RunVantrel({QStringLiteral("--map"), out, Fixture("demo_plasmid.gb")});
    QCOMPARE(run.exitCode, 0);
    // The run may print to stderr, but nothing containing "rror". That one substring catches both
    // "Error" and "error".
    QVERIFY2(run.err.isEmpty() || !run.err.contains("rror"), run.err.constData());
    QFile file(out);
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QStringList texts = Texts(file.readAll());
    // The name, the length, and labels whole on one element each, among
    // them one of several words and one of a feature across the origin.
    for (const char* whole : {"pVTM1", "4,361 bp", "lac promoter", "bla", "MCS across origin", "rop", "ori"})
        QVERIFY2(texts.contains(QString::fromLatin1(whole)), qPrintable(texts.join(QLatin1Char('|'))));
    // No label may be shortened, whether with the ellipsis character U+2026 or with three trailing
    // dots.
    for (const QString& t : texts)
        QVERIFY2(!t.contains(QChar(0x2026)) && !t.endsWith(QLatin1String("...")), qPrintable(t));
    // The source is no label.
    QVERIFY(!texts.contains(QStringLiteral("synthetic construct")));
}

void TestMapCommand::drawsPngOfTheWidthAsked()
{
    apptest::QtTempFolder folder;
    const QString circle = folder.Path(QStringLiteral("c.png"));
    // With --width 640, the circular map must come out 640 by 640.
    QCOMPARE(RunVantrel({QStringLiteral("--map"), circle, QStringLiteral("--width"), QStringLiteral("640"),
                         Fixture("demo_plasmid.gb")})
                 .exitCode,
             0);
    QImage c(circle);
    QCOMPARE(c.width(), 640);
    QCOMPARE(c.height(), 640);  // circular: as tall as wide
    const QString line = folder.Path(QStringLiteral("l.png"));
    // Without --width, the linear map is expected to be 1000 pixels wide and shorter than 600.
    QCOMPARE(RunVantrel({QStringLiteral("--map"), line, QStringLiteral("--linear"), Fixture("demo_plasmid.gb")}).exitCode,
             0);
    QImage l(line);
    QCOMPARE(l.width(), 1000);
    QVERIFY(l.height() < 600);  // linear: as tall as it needs
}

void TestMapCommand::entryByName()
{
    apptest::QtTempFolder folder;
    // Two entries in one file: the second drawn by its name.
    QFile a(Fixture("demo_plasmid.gb")), b(Fixture("demo_region.gb"));
    QVERIFY(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    const QString both = folder.Path(QStringLiteral("both.gb"));
    // Joins the two fixture files byte for byte into one file, so the reader has to find two
    // entries in a row and pick one by name.
    apptest::WriteFile(both, (a.readAll() + b.readAll()).toStdString());
    const QString out = folder.Path(QStringLiteral("r.svg"));
    QCOMPARE(RunVantrel({QStringLiteral("--map"), out, QStringLiteral("--entry"), QStringLiteral("VTR-region"), both}).exitCode,
             0);
    QFile svg(out);
    QVERIFY(svg.open(QIODevice::ReadOnly));
    QVERIFY(Texts(svg.readAll()).contains(QStringLiteral("VTR-region")));
    // Reuses the same output path. An entry name that is not in the file gives exit code 1, and
    // stderr names the missing entry.
    const apptest::ProcessRun none =
        RunVantrel({QStringLiteral("--map"), out, QStringLiteral("--entry"), QStringLiteral("nothere"), both});
    QCOMPARE(none.exitCode, 1);
    QVERIFY(none.err.contains("nothere"));
}

// Exit code 0 is success, 1 is a file that cannot be read or written, and 2 is wrong usage, which
// must also print "Usage".
void TestMapCommand::exitCodes_data()
{
    // In exitCodes, an argument starting with '@' becomes a path in the temporary folder: "@.svg"
    // turns into <folder>/map.svg.
    QTest::addColumn<QStringList>("args");  // OUT is "@" (a file in the folder)
    QTest::addColumn<int>("code");
    const QString plasmid = Fixture("demo_plasmid.gb");
    QTest::newRow("done") << QStringList{"--map", "@.svg", plasmid} << 0;
    // Asking for a circular drawing of the linear region entry is allowed and still succeeds.
    QTest::newRow("circular a linear entry") << QStringList{"--map", "@.svg", "--circular", Fixture("demo_region.gb")} << 0;
    QTest::newRow("no such file") << QStringList{"--map", "@.svg", "/nonexistent/x.gb"} << 1;
    QTest::newRow("a folder to write into that is not there") << QStringList{"--map", "/nonexistent/m.svg", plasmid} << 1;
    QTest::newRow("no FILE") << QStringList{"--map", "@.svg"} << 2;
    QTest::newRow("two FILEs") << QStringList{"--map", "@.svg", plasmid, plasmid} << 2;
    QTest::newRow("no OUT") << QStringList{"--map"} << 2;
    QTest::newRow("neither svg nor png") << QStringList{"--map", "@.jpg", plasmid} << 2;
    QTest::newRow("both shapes") << QStringList{"--map", "@.svg", "--linear", "--circular", plasmid} << 2;
    QTest::newRow("width not a number") << QStringList{"--map", "@.svg", "--width", "wide", plasmid} << 2;
    // A width of 5 is refused as usage error 2, not as a failed write.
    QTest::newRow("width too small") << QStringList{"--map", "@.svg", "--width", "5", plasmid} << 2;
    QTest::newRow("unknown option") << QStringList{"--map", "@.svg", "--round", plasmid} << 2;
}

void TestMapCommand::exitCodes()
{
    QFETCH(QStringList, args);
    QFETCH(int, code);
    apptest::QtTempFolder folder;
    // For example, "@.jpg" gives a.mid(1) = ".jpg", which becomes "map.jpg" inside the folder.
    // Paths without '@', such as "/nonexistent/m.svg", stay as they are.
    for (QString& a : args)
        if (a.startsWith(QLatin1Char('@')))
            a = folder.Path(QStringLiteral("map") + a.mid(1));
    const apptest::ProcessRun run = RunVantrel(args);
    QCOMPARE(run.exitCode, code);
    if (code == 2)
        QVERIFY2(run.err.contains("Usage"), run.err.constData());
    // Any failing run, whether code 1 or 2, must leave the temporary folder empty, so no
    // half-written map is left behind.
    if (code != 0)
        QVERIFY(folder.Names().isEmpty());  // nothing written
}

QTEST_MAIN(TestMapCommand)
#include "test_mapcommand.moc"
