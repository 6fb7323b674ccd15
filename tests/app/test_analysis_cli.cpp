// --sites, --digest and --orfs, run as users run them: their lines, their
// exit codes and their wrong usage.
#include <QtTest>

#include "AppTestSupport.h"

namespace {

// A circular EMBL-style entry: EcoRI's site across the origin (letters
// 38-40 and 1-3), BamHI at 11; and a linear FASTA entry.
const std::string kCircle =
    "ID   pC1; SV 1; circular; DNA; STD; SYN; 40 BP.\nXX\nSQ   Sequence 40 BP;\n"
    "     ttcttttttt ggatcctttt tttttttttt tttttttgaa        40\n//\n";
// Holds EcoRI at 5-10 and 41-46 and BamHI at 21-26 in 50 letters; each reported position is the
// letter after the cut, so 6, 42 and 22.
const std::string kLinear = ">lin1 a linear one\nTTTTGAATTCTTTTTTTTTTGGATCCTTTTTTTTTTTTTTGAATTCTTTT\n";

}  // namespace

// Each test runs the program as its own process on files written into folder_, then checks stdout,
// stderr and the exit code.
class TestAnalysisCli : public QObject {
    Q_OBJECT

    apptest::QtTempFolder folder_;

    // Passes folder_'s path along with the arguments; the tests name their files relative to that
    // folder.
    apptest::ProcessRun Vantrel(const QStringList& args) const { return apptest::RunVantrel(args, {folder_.path()}); }

private slots:
    void initTestCase()
    {
        QVERIFY(folder_.isValid());
        // Both files are written once, before any test, and every later row reads them.
        apptest::WriteFile(folder_.Path("c.embl"), kCircle);
        apptest::WriteFile(folder_.Path("l.fasta"), kLinear);
    }

    void lines_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("out");
        // A sites line holds entry, enzyme, site, count and positions. NotI has no site here, so
        // it gets no line, and the EcoRI site across c.embl's origin is found once, at 39.
        QTest::newRow("sites") << QStringList{"--sites", "--enzymes", "EcoRI,BamHI,NotI", "c.embl", "l.fasta"}
                               << QByteArray("pC1\tEcoRI\tGAATTC\t1\t39\n"
                                             "pC1\tBamHI\tGGATCC\t1\t12\n"
                                             "lin1\tEcoRI\tGAATTC\t2\t6,42\n"
                                             "lin1\tBamHI\tGGATCC\t1\t22\n");
        // A digest line holds entry, start, end, length, then the left and right enzymes. One cut
        // in a circle leaves one fragment, 12..11, of all 40 letters.
        QTest::newRow("digest circular, once") << QStringList{"--digest", "BamHI", "c.embl"}
                                               << QByteArray("pC1\t12\t11\t40\tBamHI\tBamHI\n");
        // Cuts at 12 and 39 give 12..38 (27 letters) and 39..11, which wraps: 2 + 11 = 13.
        QTest::newRow("digest circular, twice")
            << QStringList{"--digest", "EcoRI,BamHI", "c.embl"}
            << QByteArray("pC1\t12\t38\t27\tBamHI\tEcoRI\npC1\t39\t11\t13\tEcoRI\tBamHI\n");
        // The lowercase name is accepted and printed as EcoRI. The end fragments of a linear
        // entry, 1..5 and 42..50, have an empty enzyme field on their open side.
        QTest::newRow("digest linear") << QStringList{"--digest", "ecori", "l.fasta"}
                                       << QByteArray("lin1\t1\t5\t5\t\tEcoRI\n"
                                                     "lin1\t6\t41\t36\tEcoRI\tEcoRI\n"
                                                     "lin1\t42\t50\t9\tEcoRI\t\n");
        // The expected output stays empty because lines() checks this row with contains.
        QTest::newRow("sold by default") << QStringList{"--sites", "l.fasta"} << QByteArray();
    }

    void lines()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, out);
        const apptest::ProcessRun r = Vantrel(args);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.err, QByteArray());
        // The sold list decides the whole output, so only one known line and the absence of one
        // unsold enzyme are checked.
        if (QByteArray(QTest::currentDataTag()) == "sold by default") {
            // Every sold enzyme that cuts, EcoRI among them, none unsold.
            QVERIFY(r.out.contains("lin1\tEcoRI\tGAATTC\t2\t6,42\n"));
            QVERIFY(!r.out.contains("\tAlfI\t"));
            return;
        }
        QCOMPARE(r.out, out);
    }

    void orfs()
    {
        // ATG AAA x10 TAA across the origin of a circle, and on the lower strand.
        const std::string orf = "ATGAAAAAAAAAAAAAAAAAAAAAAAAAAAAAATAA";
        // Builds the reverse complement of orf: reversed, A and T swapped, G made C, and any other
        // letter made G, which orf never holds.
        std::string lower(orf.rbegin(), orf.rend());
        for (char& c : lower)
            c = c == 'A' ? 'T' : c == 'T' ? 'A' : c == 'G' ? 'C' : 'G';
        // o1 is orf split after its 21st letter around 30 Cs: its last 15 letters come first, so
        // the ORF starts at 46 and wraps to 15 in 66 letters. o2 follows as FASTA, CC then lower,
        // giving complement(3..38).
        apptest::WriteFile(folder_.Path("orf.embl"),
                           "ID   o1; SV 1; circular; DNA; STD; SYN; 66 BP.\nXX\nSQ   Sequence 66 BP;\n     "
                               + orf.substr(21) + std::string(30, 'C') + orf.substr(0, 21) + "\n//\n>o2\nCC" + lower
                               + "CCCC\n");
        const apptest::ProcessRun r = Vantrel({"--orfs", "--min-length", "30", "orf.embl"});
        QCOMPARE(r.exitCode, 0);
        // The 11 amino acids are M plus ten K, with the stop not counted. A start at 46 gives
        // frame +1.
        QCOMPARE(r.out, QByteArray("o1\tjoin(46..66,1..15)\t+1\t11\tMKKKKKKKKKK\n"
                                   "o2\tcomplement(3..38)\t-2\t11\tMKKKKKKKKKK\n"));
        // The default minimum, 75 letters, leaves them out.
        QCOMPARE(Vantrel({"--orfs", "orf.embl"}).out, QByteArray());
        // These options only have to be accepted; the lines printed are not checked.
        QCOMPARE(Vantrel({"--orfs", "--table", "11", "--alternative-starts", "--nested", "--min-length", "30",
                          "orf.embl"})
                     .exitCode,
                 0);
    }

    void failures_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<int>("exitCode");
        QTest::addColumn<QByteArray>("said");
        // Usage errors exit with 2, and a file that cannot be read exits with 1.
        QTest::newRow("unknown enzyme") << QStringList{"--sites", "--enzymes", "EcoRI,NoSuchI", "l.fasta"} << 2
                                        << QByteArray("unknown enzyme 'NoSuchI'");
        QTest::newRow("unknown digest enzyme") << QStringList{"--digest", "Foo", "l.fasta"} << 2
                                               << QByteArray("unknown enzyme 'Foo'");
        QTest::newRow("no code 7") << QStringList{"--orfs", "--table", "7", "l.fasta"} << 2
                                   << QByteArray("genetic code");
        QTest::newRow("no code x") << QStringList{"--orfs", "--table", "x", "l.fasta"} << 2
                                   << QByteArray("genetic code");
        // No FILE argument is given, so stderr must name FILE.
        QTest::newRow("no file") << QStringList{"--sites"} << 2 << QByteArray("FILE");
        QTest::newRow("two at once") << QStringList{"--sites", "--orfs", "l.fasta"} << 2 << QByteArray("one at a time");
        QTest::newRow("enzymes alone") << QStringList{"--enzymes", "EcoRI", "l.fasta"} << 2 << QByteArray("--sites");
        QTest::newRow("unreadable") << QStringList{"--sites", "missing.fasta"} << 1
                                    << QByteArray("Cannot read file correctly: missing.fasta");
    }

    void failures()
    {
        QFETCH(QStringList, args);
        QFETCH(int, exitCode);
        QFETCH(QByteArray, said);
        const apptest::ProcessRun r = Vantrel(args);
        QVERIFY(!r.crashed);
        QCOMPARE(r.exitCode, exitCode);
        // On failure, stderr is printed with the message.
        QVERIFY2(r.err.contains(said), r.err.constData());
        // Rows with exit code 2 must also leave stdout empty; the read-failure row is not checked
        // for this.
        if (exitCode == 2)
            QCOMPARE(r.out, QByteArray());
    }
};

QTEST_MAIN(TestAnalysisCli)
#include "test_analysis_cli.moc"
