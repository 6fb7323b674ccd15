// The command line, run as users run it: the built program with no display
// at all (neither DISPLAY nor QT_QPA_PLATFORM set).
#include <QDir>
#include <QFile>
#include <QtTest>

#include "AppTestSupport.h"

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

    apptest::TempFolder folder_;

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
    // error, exit 1, and OUTPUT neither created nor changed.
    void unreadableInputLeavesOutputAlone_data()
    {
        QTest::addColumn<QString>("bad");
        QTest::addColumn<QByteArray>("contents");  // empty: the file is not made
        QTest::newRow("missing") << "missing.embl" << QByteArray();
        QTest::newRow("zero byte") << "zero.fasta" << QByteArray(">z\nAC\0GT\n", 9);
        QTest::newRow("cut short") << "cut.embl" << QByteArray("ID  cut\nXX\nSQ\n     ACGT\n");
        QTest::newRow("a folder") << "folder.embl" << QByteArray();
    }

    void unreadableInputLeavesOutputAlone()
    {
        QFETCH(QString, bad);
        QFETCH(QByteArray, contents);
        if (!contents.isEmpty())
            apptest::WriteFile(folder_.Path(bad), contents.toStdString());
        if (bad == QLatin1String("folder.embl"))
            QDir(folder_.path()).mkdir(bad);
        for (const bool outputExists : {false, true}) {
            if (outputExists)
                apptest::WriteFile(folder_.Path("out.embl"), "old output");
            const apptest::ProcessRun r = Vantrel({"--convert", "embl", "out.embl", "a.embl", bad, "b.fasta"});
            QCOMPARE(r.exitCode, 1);
            QCOMPARE(r.err, ("Cannot read file correctly: " + bad + "\n").toUtf8());
            QCOMPARE(r.out, QByteArray());
            if (outputExists)
                QCOMPARE(apptest::ReadFile(folder_.Path("out.embl")), std::string("old output"));
            else
                QVERIFY(!QFile::exists(folder_.Path("out.embl")));
            // What was written of the inputs before the bad one is gone too.
            QVERIFY(QDir(folder_.path()).entryList({".vantrel-*"}, QDir::Files | QDir::Hidden).isEmpty());
        }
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
        QTest::newRow("unknown FORMAT") << QStringList{"--convert", "genbank", "out", "a.embl"}
                                        << QByteArray("unknown FORMAT 'genbank'");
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
