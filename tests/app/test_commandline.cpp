// The command line, run as users run it: the built program with no display
// at all (neither DISPLAY nor QT_QPA_PLATFORM set).
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>

#include "AppTestSupport.h"
#include "GzipFixtures.h"

namespace {

using apptest::Bytes;

const std::string kEmblFile =
    "ID  a1\nXX\nDE   d\xe9 high bytes\nXX\nSQ   Sequence 12 BP;\n     acgtacgtac gt        12\n//\n";
const std::string kFastaFile = ">f1 x\nACGTN\n>f2\nGG\n";

const std::string kA1Embl =
    "ID  a1\r\nXX\r\nDE   d\xe9 high bytes\r\nXX\r\nSQ   Sequence 12 BP;\r\n      ACGTACGTAC GT      12\r\n//\r\n";
const std::string kFastaPart = ">f1 x\r\nACGTN\r\n>f2\r\nGG\r\n";

}  // namespace

class TestCommandLine : public QObject {
    Q_OBJECT

    apptest::QtTempFolder folder_;

    // The program, run in the test's folder.
    apptest::ProcessRun Vantrel(const QStringList& args, long fileSizeLimit = 0) const
    {
        return apptest::RunVantrel(args, {folder_.path(), fileSizeLimit});
    }

private slots:
    void initTestCase() { QVERIFY(folder_.isValid()); }

    void init()
    {
        folder_.Empty();
        apptest::WriteFile(folder_.Path("a.embl"), kEmblFile);
        apptest::WriteFile(folder_.Path("b.fasta"), kFastaFile);
    }

    void eachFormat_data()
    {
        QTest::addColumn<QString>("format");
        QTest::addColumn<QByteArray>("expected");
        const QByteArray embl = Bytes(kA1Embl + "ID  f1 x\r\nXX\r\nSQ\r\n      ACGTN      5\r\n//\r\n"
                                                "ID  f2\r\nXX\r\nSQ\r\n      GG      2\r\n//\r\n");
        const QByteArray seq = Bytes("ID  a1\r\nSQ   Sequence 12 BP;\r\nACGTACGTACGT\r\n//\r\n"
                                     "ID  f1 x\r\nSQ\r\nACGTN\r\n//\r\nID  f2\r\nSQ\r\nGG\r\n//\r\n");
        const QByteArray fasta = Bytes(">a1\r\nACGTACGTACGT\r\n" + kFastaPart);
        const QByteArray source = Bytes(kA1Embl + kFastaPart);
        QTest::newRow("embl") << "embl" << embl;
        QTest::newRow("1") << "1" << embl;
        QTest::newRow("seq") << "seq" << seq;
        QTest::newRow("2") << "2" << seq;
        QTest::newRow("fasta") << "fasta" << fasta;
        QTest::newRow("3") << "3" << fasta;
        QTest::newRow("source") << "source" << source;
        QTest::newRow("4") << "4" << source;
    }

    // Every entry of every input, in order, in the chosen layout; OUTPUT is
    // written exactly as named, and read back it gives the same entries.
    void eachFormat()
    {
        QFETCH(QString, format);
        QFETCH(QByteArray, expected);
        const apptest::ProcessRun r = Vantrel({"--convert", format, "out", "a.embl", "b.fasta"});
        QVERIFY(!r.crashed);
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.out, QByteArray());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(folder_.Names(), (QStringList{"a.embl", "b.fasta", "out"}));
        const std::string got = apptest::ReadFile(folder_.Path("out"));
        QCOMPARE(Bytes(got), expected);

        // The same to standard output, and nothing else is created.
        QFile::remove(folder_.Path("out"));
        const apptest::ProcessRun toStdout = Vantrel({"--convert", format, "-", "a.embl", "b.fasta"});
        QCOMPARE(toStdout.exitCode, 0);
        QCOMPARE(toStdout.out, expected);
        QCOMPARE(folder_.Names(), (QStringList{"a.embl", "b.fasta"}));
    }

    // What the letter rule leaves out is told on standard error, once per
    // input and in input order, named as given; the exit status stays 0.
    // A file target and standard output read their inputs on different paths.
    void lettersLeftOutAreTold_data()
    {
        QTest::addColumn<QString>("output");
        QTest::newRow("file") << "out.fasta";
        QTest::newRow("standard output") << "-";
    }

    void lettersLeftOutAreTold()
    {
        QFETCH(QString, output);
        apptest::WriteFile(folder_.Path("rna.gb"), "LOCUS       r1\nORIGIN\n        1 acgu uryn\n//\n"
                                                   "LOCUS       r2\nORIGIN\n        1 UU-.*\n//\n");
        apptest::WriteFile(folder_.Path("gaps.fasta"), ">g\nAC--GT\n");
        const apptest::ProcessRun r = Vantrel({"--convert", "fasta", output, "rna.gb", "b.fasta", "gaps.fasta"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.err, QByteArray("9 letters other than A, C, G, T and N were left out of 2 entries of rna.gb "
                                   "(U 4, * 1, - 1, . 1, R 1, Y 1)\n"
                                   "2 letters other than A, C, G, T and N were left out of 1 entry of gaps.fasta (- 2)\n"));
        const QByteArray letters =
            output == QLatin1String("-") ? r.out : Bytes(apptest::ReadFile(folder_.Path(output)));
        QVERIFY(letters.startsWith(">r1\r\nACGN\r\n>r2\r\n>f1 x\r\n"));
    }

    void replacesAnExistingOutputAndTakesAnyName()
    {
        apptest::WriteFile(folder_.Path("old.fasta"), std::string(1000, 'x'));
        apptest::ProcessRun r = Vantrel({"--convert", "fasta", "old.fasta", "b.fasta"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(Bytes(apptest::ReadFile(folder_.Path("old.fasta"))), Bytes(kFastaPart));

        // The same file as input and output: it is read whole before it is replaced.
        r = Vantrel({"--convert", "embl", "a.embl", "a.embl"});
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(Bytes(apptest::ReadFile(folder_.Path("a.embl"))), Bytes(kA1Embl));

        r = Vantrel({"--convert", "fasta", QStringLiteral("r\u00e9sultat"), "b.fasta"});
        QCOMPARE(r.exitCode, 0);
        QVERIFY(QFile::exists(folder_.Path(QStringLiteral("r\u00e9sultat"))));
    }

    // An input that cannot be read completely: the message on standard
    // error, with the reason when there is one, exit 1, and OUTPUT neither
    // created nor changed.
    void unreadableInputLeavesOutputAlone_data()
    {
        QTest::addColumn<QString>("bad");
        QTest::addColumn<QByteArray>("contents");  // empty: the file is not made
        QTest::addColumn<QByteArray>("reason");
        const std::string packed = gzfix::Member(">z\nACGT\n>y\nGG\n");
        std::string damaged = packed;
        damaged[damaged.size() - 7] = static_cast<char>(damaged[damaged.size() - 7] ^ 0x20);
        QTest::newRow("missing") << "missing.embl" << QByteArray() << QByteArray(": No such file or directory");
        QTest::newRow("zero byte") << "zero.fasta" << QByteArray(">z\nAC\0GT\n", 9)
                                   << QByteArray(": holds a zero byte, so it is no text file");
        QTest::newRow("zero byte, compressed") << "zero.fasta.gz"
                                               << Bytes(gzfix::Member(std::string(">z\nA\0\n", 6)))
                                               << QByteArray(": holds a zero byte, so it is no text file");
        QTest::newRow("cut short") << "cut.embl" << QByteArray("ID  cut\nXX\nSQ\n     ACGT\n")
                                   << QByteArray(": cut short: the file ends inside the entry cut");
        QTest::newRow("cut gzip") << "cut.fasta.gz" << Bytes(packed.substr(0, packed.size() / 2))
                                  << QByteArray(": not a complete gzip file");
        QTest::newRow("damaged gzip") << "bad.gz" << Bytes(damaged) << QByteArray(": not a complete gzip file");
        QTest::newRow("a folder") << "folder.embl" << QByteArray() << QByteArray(": Is a directory");
    }

    void unreadableInputLeavesOutputAlone()
    {
        QFETCH(QString, bad);
        QFETCH(QByteArray, contents);
        QFETCH(QByteArray, reason);
        if (!contents.isEmpty())
            apptest::WriteFile(folder_.Path(bad), contents.toStdString());
        if (bad == QLatin1String("folder.embl"))
            QDir(folder_.path()).mkdir(bad);
        for (const QString output : {"out.embl", "out.embl.gz", "-"}) {
            for (const bool outputExists : {false, true}) {
                if (output == "-" && outputExists)
                    continue;
                if (outputExists)
                    apptest::WriteFile(folder_.Path(output), "old output");
                const apptest::ProcessRun r = Vantrel({"--convert", "embl", output, "a.embl", bad, "b.fasta"});
                QCOMPARE(r.exitCode, 1);
                QCOMPARE(r.err, "Cannot read file correctly: " + bad.toUtf8() + reason + "\n");
                QCOMPARE(r.out, QByteArray());
                if (outputExists)
                    QCOMPARE(apptest::ReadFile(folder_.Path(output)), std::string("old output"));
                else
                    QVERIFY(!QFile::exists(folder_.Path(output)));
                // What was written of the inputs before the bad one is gone too.
                QVERIFY(QDir(folder_.path()).entryList({".vantrel-*"}, QDir::Files | QDir::Hidden).isEmpty());
                QFile::remove(folder_.Path(output));
            }
        }
    }

    // Compressed inputs are read as what they hold, their format codes from
    // the names without ".gz"; an OUTPUT ending in ".gz" is written
    // compressed, in one piece that gzip itself checks and unpacks.
    void compressedInputsAndOutput()
    {
        apptest::WriteFile(folder_.Path("a.embl.gz"),
                           gzfix::Member(kEmblFile.substr(0, 30)) + gzfix::Member(kEmblFile.substr(30)));
        apptest::WriteFile(folder_.Path("b.fasta.gz"), gzfix::BlockFile(kFastaFile, 5));
        const QByteArray source = Bytes(kA1Embl + kFastaPart);

        apptest::ProcessRun r = Vantrel({"--convert", "source", "-", "a.embl.gz", "b.fasta.gz"});
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.out, source);

        apptest::WriteFile(folder_.Path("out.gz"), "old output");
        r = Vantrel({"--convert", "source", "out.gz", "a.embl.gz", "b.fasta.gz"});
        QCOMPARE(r.err, QByteArray());
        QCOMPARE(r.exitCode, 0);
        const std::string packed = apptest::ReadFile(folder_.Path("out.gz"));
        QCOMPARE(Bytes(gzfix::Gunzip(packed)), source);
        QCOMPARE(folder_.Names(), (QStringList{"a.embl", "a.embl.gz", "b.fasta", "b.fasta.gz", "out.gz"}));

        QProcess gzip;
        gzip.start(QStringLiteral("gzip"), {"-t", folder_.Path("out.gz")});
        if (!gzip.waitForStarted())
            QSKIP("no gzip here");
        QVERIFY(gzip.waitForFinished());
        QCOMPARE(gzip.exitCode(), 0);
        gzip.start(QStringLiteral("gzip"), {"-dc", folder_.Path("out.gz")});
        QVERIFY(gzip.waitForFinished());
        QCOMPARE(gzip.readAllStandardOutput(), source);
    }

    // A failed write: the message with the reason, exit 1, the old OUTPUT as
    // it was and no temporary file.
    void failedWriteKeepsTheOldOutput()
    {
        QDir(folder_.path()).mkdir(QStringLiteral("sub"));
        apptest::WriteFile(folder_.Path("sub/old.fasta"), "old output");
        apptest::WriteFile(folder_.Path("big.fasta"), ">big\n" + std::string(300000, 'A') + "\n");
        const QStringList before = folder_.Names();

        apptest::ProcessRun r = Vantrel({"--convert", "fasta", "sub/old.fasta", "big.fasta"}, 64 * 1024);
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err, QByteArray("Cannot save data to the file: sub/old.fasta: File too large\n"));
        QCOMPARE(apptest::ReadFile(folder_.Path("sub/old.fasta")), std::string("old output"));
        QCOMPARE(folder_.Names("sub"), QStringList{"old.fasta"});

        r = Vantrel({"--convert", "fasta", "no/such/out", "b.fasta"});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err, QByteArray("Cannot save data to the file: no/such/out: No such file or directory\n"));

        r = Vantrel({"--convert", "fasta", "sub", "b.fasta"});
        QCOMPARE(r.exitCode, 1);
        QCOMPARE(r.err, QByteArray("Cannot save data to the file: sub: Is a directory\n"));
        QCOMPARE(folder_.Names(), before);
    }

    // Wrong usage: a one-line reason, then the usage, exit 2, nothing written.
    void wrongUsage_data()
    {
        QTest::addColumn<QStringList>("args");
        QTest::addColumn<QByteArray>("reason");
        QTest::newRow("no FORMAT") << QStringList{"--convert"} << QByteArray("Missing value after '--convert'.");
        QTest::newRow("unknown FORMAT") << QStringList{"--convert", "gff", "out", "a.embl"}
                                        << QByteArray("unknown FORMAT 'gff'");
        QTest::newRow("FORMAT 5") << QStringList{"--convert", "5", "out", "a.embl"} << QByteArray("unknown FORMAT '5'");
        QTest::newRow("no INPUT") << QStringList{"--convert", "fasta", "out"} << QByteArray("at least one INPUT");
        QTest::newRow("no OUTPUT") << QStringList{"--convert", "fasta"} << QByteArray("OUTPUT");
        QTest::newRow("unknown option") << QStringList{"--frobnicate", "a.embl"} << QByteArray("Unknown option 'frobnicate'");
        QTest::newRow("twice") << QStringList{"--convert", "embl", "--convert", "seq", "out", "a.embl"}
                               << QByteArray("more than once");
    }

    void wrongUsage()
    {
        QFETCH(QStringList, args);
        QFETCH(QByteArray, reason);
        const apptest::ProcessRun r = Vantrel(args);
        QVERIFY(!r.crashed);
        QCOMPARE(r.exitCode, 2);
        QCOMPARE(r.out, QByteArray());
        const QList<QByteArray> lines = r.err.split('\n');
        QVERIFY2(lines.size() > 2, r.err.constData());
        QVERIFY2(lines[0].contains(reason), lines[0].constData());
        QVERIFY2(lines[1].startsWith("Usage: vantrel"), r.err.constData());
        QVERIFY(r.err.contains("vantrel --convert FORMAT OUTPUT INPUT..."));
        QCOMPARE(folder_.Names(), (QStringList{"a.embl", "b.fasta"}));
    }

    void helpAndVersion_data()
    {
        QTest::addColumn<QString>("option");
        QTest::newRow("--help") << "--help";
        QTest::newRow("-h") << "-h";
        QTest::newRow("--version") << "--version";
        QTest::newRow("-v") << "-v";
    }

    void helpAndVersion()
    {
        QFETCH(QString, option);
        const apptest::ProcessRun r = Vantrel({option});
        QVERIFY(!r.crashed);
        QCOMPARE(r.exitCode, 0);
        QCOMPARE(r.err, QByteArray());
        if (option.contains(QLatin1Char('v'))) {
            QCOMPARE(r.out, QByteArray("Vantrel 1.0\n"));
        } else {
            QVERIFY(r.out.contains("vantrel --convert FORMAT OUTPUT INPUT..."));
            for (const char* word : {"embl", "seq", "fasta", "source", "standard output", "Exit status"})
                QVERIFY2(r.out.contains(word), word);
        }
    }
};

QTEST_MAIN(TestCommandLine)
#include "test_commandline.moc"
