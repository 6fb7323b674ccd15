// The Save commands on the real main window: the menu beside "Save", the real
// save dialog driven as a user drives it, the file each output choice writes,
// the default extension, and a save that fails.
#include <QComboBox>
#include <QDialogButtonBox>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPushButton>
#include <QtTest>
#include <csignal>
#include <optional>
#include <sys/resource.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

#include "AppTestSupport.h"
#include "EntryModel.h"
#include "GzipFixtures.h"
#include "FindEntries.h"
#include "Unit1.h"
#include "seq/FileName.h"
#include "seq/Reader.h"

namespace {

// What the save dialog offered when it opened.
struct DialogSeen {
    bool opened = false;
    QStringList choices;
    int choice = -1;  // 0-based index of the filter shown
    QString name;     // the text of the file name box
};

// Acts on the save dialog when it opens, while the hook it returns lives:
// picks the filter with the keyboard in its combo box (1-based, as
// FilterIndex counts), types the name and presses Enter; or presses Escape
// when `name` is empty.
apptest::ModalHook OnSaveDialog(const QString& name, int filter, DialogSeen* seen = nullptr,
                                std::function<void()> afterAccept = {})
{
    return apptest::ModalHook([=](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog) {
            modal->close();
            return;
        }
        auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (seen) {
            seen->opened = true;
            for (int i = 0; combo && i < combo->count(); ++i)
                seen->choices << combo->itemText(i);
            seen->choice = combo ? combo->currentIndex() : -1;
            seen->name = edit ? edit->text() : QString();
        }
        if (name.isEmpty() || !combo || !edit) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        combo->setFocus();
        QTest::keyClick(combo, Qt::Key_Home);
        for (int i = 1; i < filter; ++i)
            QTest::keyClick(combo, Qt::Key_Down);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        QTest::keyClicks(edit, name);
        // The Save button rather than Enter, which a completion list may take.
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QPushButton* save = buttons ? buttons->button(QDialogButtonBox::Save) : nullptr;
        if (save)
            QTest::mouseClick(save, Qt::LeftButton);
        else
            QTest::keyClick(edit, Qt::Key_Return);
        if (afterAccept)
            afterAccept();
    });
}

// Opens the Save menu and clicks "All" or "Selected".
void ChooseSave(QAction* item)
{
    apptest::ChooseFromMenu(Form1->BitBtn2, Form1->PopupMenu2->Menu(), item);
}

void AddEntry(const std::string& name, seq::Kind type, seq::FileFormat format, std::vector<std::string> info,
              const std::string& letters, std::int16_t mark = 1)
{
    std::unique_ptr<seq::SeqUnit> e(Form1->NewEntry());
    e->Name = name;
    e->Type = type;
    e->FileFormat = format;
    e->Info = std::move(info);
    e->Sequence = letters;
    Form1->EntryRows->Add(std::move(e), mark);
}

// Entry `i` of the list as a record of its own, as the window's writers take it.
std::unique_ptr<seq::SeqUnit> Record(std::size_t i)
{
    return Form1->Entries.View(i).Copy();
}

// An EMBL-style entry, a FASTA entry and one made with "New".
void FillThree()
{
    apptest::ResetMainWindow();
    AddEntry("emb \xe9", seq::Kind::Embl, seq::FileFormat::Embl, {"XX", "DE   d\xc3\xa9", "SQ   Sequence 12 BP;"},
             "ACGTACGTACGT");
    AddEntry("fas", seq::Kind::Fasta, seq::FileFormat::Fasta, {"SQ"}, "TTTTT");
    AddEntry("New sequence", seq::Kind::Embl, seq::FileFormat::New, {"SQ"}, "GG");
}

const std::string kEmbl =
    "ID  emb \xe9\r\nXX\r\nDE   d\xc3\xa9\r\nSQ   Sequence 12 BP;\r\n      ACGTACGTAC GT      12\r\n//\r\n";
const std::string kFastaAsEmbl = "ID  fas\r\nXX\r\nSQ\r\n      TTTTT      5\r\n//\r\n";
const std::string kNewAsEmbl = "ID  New sequence\r\nXX\r\nSQ\r\n      GG      2\r\n//\r\n";

}  // namespace

class TestSave : public QObject {
    Q_OBJECT

    apptest::QtTempFolder folder_;

private slots:
    void initTestCase()
    {
        QVERIFY(folder_.isValid());
        apptest::EnsureWindows();
    }

    void init()
    {
        folder_.Empty();
        Form1->SaveDialog1->InitialDir = folder_.path();
        Form1->SaveDialog1->FileName.clear();
        Form1->SaveDialog1->FilterIndex = 1;
    }

    void cleanup() { apptest::ResetMainWindow(); }

    void menuOpensBesideTheButtonAndMovesWithTheWindow()
    {
        QMenu* menu = Form1->PopupMenu2->Menu();
        for (const QPoint shift : {QPoint(0, 0), QPoint(40, 25)}) {
            Form1->SetBounds(367 + shift.x(), 131 + shift.y(), Form1->Width(), Form1->Height());
            QTRY_COMPARE(Form1->Left(), 367 + shift.x());
            apptest::OpenMenu(Form1->BitBtn2, menu);
            QCOMPARE(menu->pos(), QPoint(541, 177) + shift);
            QCOMPARE(menu->actions().size(), 2);
            QCOMPARE(menu->actions()[0]->text(), QStringLiteral("All"));
            QCOMPARE(menu->actions()[1]->text(), QStringLiteral("Selected"));
            QTest::keyClick(menu, Qt::Key_Escape);
            QTRY_VERIFY(!menu->isVisible());
        }
        Form1->SetBounds(367, 131, Form1->Width(), Form1->Height());
    }

    // Each filter of the real dialog writes its layout; the name gets the
    // filter's extension, and the file reads back with the same entries.
    void eachFilterWritesItsLayout_data()
    {
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("file");
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<int>("entriesBack");
        auto bytes = [](const std::string& s) { return QByteArray(s.data(), static_cast<qsizetype>(s.size())); };
        QTest::newRow("*.embl") << 1 << "result.embl" << bytes(kEmbl + kFastaAsEmbl + kNewAsEmbl) << 3;
        QTest::newRow(" *.seq") << 2 << "result.seq"
                                << bytes("ID  emb \xe9\r\nSQ   Sequence 12 BP;\r\nACGTACGTACGT\r\n//\r\n"
                                         "ID  fas\r\nSQ\r\nTTTTT\r\n//\r\nID  New sequence\r\nSQ\r\nGG\r\n//\r\n")
                                << 3;
        QTest::newRow("*.fasta") << 3 << "result.fasta"
                                 << bytes(">emb \xe9\r\nACGTACGTACGT\r\n>fas\r\nTTTTT\r\n>New sequence\r\nGG\r\n") << 3;
        QTest::newRow("*.txt") << 4 << "result.txt" << bytes(kEmbl + ">fas\r\nTTTTT\r\n") << 2;
    }

    void eachFilterWritesItsLayout()
    {
        QFETCH(int, filter);
        QFETCH(QString, file);
        QFETCH(QByteArray, bytes);
        QFETCH(int, entriesBack);
        FillThree();
        DialogSeen seen;
        const auto hook = OnSaveDialog(QStringLiteral("result"), filter, &seen);
        ChooseSave(Form1->All2);
        QVERIFY(hook.ran());
        // (Qt shows each description trimmed, so the second without its leading blank.)
        QCOMPARE(seen.choices, (QStringList{"*.embl", "*.seq", "*.fasta", "*.txt", "*.gb"}));
        QCOMPARE(QApplication::activeModalWidget(), nullptr);  // no message
        QCOMPARE(folder_.Names(), QStringList{file});
        const std::string got = apptest::ReadFile(folder_.Path(file));
        QCOMPARE(QByteArray(got.data(), static_cast<qsizetype>(got.size())), bytes);
        QCOMPARE(Form1->SaveDialog1->FilterIndex, filter);
        // The dialog remembers the name the user chose, without the extension.
        QCOMPARE(Form1->SaveDialog1->FileName, folder_.Path(QStringLiteral("result")));

        seq::EntryList back;
        const std::string path = QFile::encodeName(folder_.Path(file)).toStdString();
        QCOMPARE(seq::ReadFile(path, seq::FormatCodeForExtension(Form1->FileExtension(path, -1)), back).status,
                 seq::ReadStatus::Complete);
        QCOMPARE(static_cast<int>(back.size()), entriesBack);
        // (Choice 4 leaves out only the last entry, the one made with "New".)
        for (std::size_t i = 0; i < back.size(); ++i) {
            QCOMPARE(std::string(back.View(i).Name), std::string(Form1->Entries.View(i).Name));
            QCOMPARE(std::string(back.View(i).Sequence), std::string(Form1->Entries.View(i).Sequence));
        }
        // The commands change neither the list nor the marks.
        QCOMPARE(Form1->Entries.size(), std::size_t(3));
        QCOMPARE(Form1->Marks, (std::vector<std::int16_t>{1, 1, 1}));
    }

    // The fifth filter writes every entry as a GenBank record, the name
    // getting ".gb"; Biopython's reading of such files is checked by the
    // togenbank_peers test.
    void fifthFilterWritesGenBank()
    {
        FillThree();
        DialogSeen seen;
        const auto hook = OnSaveDialog(QStringLiteral("result"), 5, &seen);
        ChooseSave(Form1->All2);
        QVERIFY(hook.ran());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);  // no message
        QCOMPARE(folder_.Names(), QStringList{"result.gb"});
        QCOMPARE(Form1->SaveDialog1->FilterIndex, 5);
        const std::string got = apptest::ReadFile(folder_.Path(QStringLiteral("result.gb")));
        QVERIFY2(got.rfind("LOCUS       emb                       12 bp    DNA     linear   UNK 01-JAN-1980\r\n", 0) == 0,
                 got.c_str());
        QVERIFY(got.find("ORIGIN\r\n        1 acgtacgtac gt\r\n//\r\n") != std::string::npos);
        QVERIFY(got.find("LOCUS       fas                        5 bp") != std::string::npos);
        QVERIFY(got.find("LOCUS       New                        2 bp") != std::string::npos);
        seq::EntryList back;
        QCOMPARE(seq::ReadText(got, seq::FileFormat::GenBank, back).status, seq::ReadStatus::Complete);
        QCOMPARE(back.size(), std::size_t(3));
        QCOMPARE(std::string(back.View(1).Sequence), std::string("TTTTT"));
    }

    void dialogOffersTheLastNameAndFilterAgain()
    {
        FillThree();
        const auto hook = OnSaveDialog(QStringLiteral("again"), 3);
        ChooseSave(Form1->All2);
        QVERIFY(QFile::exists(folder_.Path("again.fasta")));
        QFile::remove(folder_.Path("again.fasta"));

        DialogSeen seen;
        const auto cancelling = OnSaveDialog(QString(), 0, &seen);  // Escape
        ChooseSave(Form1->Selected2);
        QVERIFY(seen.opened);
        QCOMPARE(seen.choice, 2);
        QCOMPARE(seen.name, QStringLiteral("again"));
        QCOMPARE(Form1->SaveDialog1->FilterIndex, 3);
        // Cancelled: nothing written, nothing shown.
        QCOMPARE(folder_.Names(), QStringList{});
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
    }

    // The default extension goes on only when the typed file name has no dot;
    // a dot in a folder name does not count.
    void defaultExtensionRule_data()
    {
        QTest::addColumn<QString>("folder");  // where the dialog opens
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("written");
        QTest::addColumn<QByteArray>("start");
        QTest::newRow("no dot, fasta") << "" << "result" << 3 << "result.fasta" << QByteArray(">emb");
        QTest::newRow("no dot, seq") << "" << "out" << 2 << "out.seq" << QByteArray("ID  emb \xe9\r\nSQ");
        QTest::newRow(".txt under embl") << "" << "result.txt" << 1 << "result.txt" << QByteArray("ID  emb \xe9\r\nXX");
        QTest::newRow("dot at the end") << "" << "result." << 3 << "result." << QByteArray(">emb");
        QTest::newRow("dot in the folder") << "v1.2" << "result" << 3 << "v1.2/result.fasta" << QByteArray(">emb");
        QTest::newRow("dot in folder and name") << "v1.2" << "r.x" << 1 << "v1.2/r.x" << QByteArray("ID  emb");
    }

    void defaultExtensionRule()
    {
        QFETCH(QString, folder);
        QFETCH(QString, typed);
        QFETCH(int, filter);
        QFETCH(QString, written);
        QFETCH(QByteArray, start);
        QDir(folder_.path()).mkdir(QStringLiteral("v1.2"));
        Form1->SaveDialog1->InitialDir = folder_.Path(folder);
        FillThree();
        QString message;
        std::optional<apptest::ModalHook> unexpected;
        const auto hook = OnSaveDialog(typed, filter, nullptr, [&] {
            // Any window from here on would be a fault: note it and close it.
            unexpected.emplace([&message](QWidget* box) {
                message = QStringLiteral("unexpected window: ") + box->metaObject()->className() + QLatin1Char(' ') +
                          apptest::MessageText(box);
                apptest::CloseMessage(box);
            });
        });
        // The save and any message it shows run within the menu's command.
        ChooseSave(Form1->All2);
        QVERIFY(hook.ran());
        QVERIFY2(message.isEmpty(), qPrintable(message));
        QVERIFY2(QFile::exists(folder_.Path(written)), qPrintable(Form1->SaveDialog1->FileName));
        const std::string got = apptest::ReadFile(folder_.Path(written));
        QVERIFY(QByteArray(got.data(), static_cast<qsizetype>(got.size())).startsWith(start));
    }

    // A name ending in ".gz" is saved compressed, in the filter's layout: what
    // zlib unpacks is what the plain save writes. A name with a dot keeps
    // it as typed; "gz" without a dot is a plain name like any other.
    void compressedNames_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("filter");
        QTest::addColumn<QString>("written");
        QTest::addColumn<bool>("compressed");
        QTest::addColumn<QByteArray>("text");
        const QByteArray fasta(">emb \xe9\r\nACGTACGTACGT\r\n>fas\r\nTTTTT\r\n>New sequence\r\nGG\r\n");
        const QByteArray embl = QByteArray::fromStdString(kEmbl + kFastaAsEmbl + kNewAsEmbl);
        QTest::newRow("x.fasta.gz under fasta") << "x.fasta.gz" << 3 << "x.fasta.gz" << true << fasta;
        QTest::newRow("x.gz under embl") << "x.gz" << 1 << "x.gz" << true << embl;
        QTest::newRow("x.embl.gz under fasta") << "x.embl.gz" << 3 << "x.embl.gz" << true << fasta;
        QTest::newRow("gz without a dot") << "gz" << 3 << "gz.fasta" << false << fasta;
        QTest::newRow(".GZ is no .gz") << "x.GZ" << 3 << "x.GZ" << false << fasta;
    }

    void compressedNames()
    {
        QFETCH(QString, typed);
        QFETCH(int, filter);
        QFETCH(QString, written);
        QFETCH(bool, compressed);
        QFETCH(QByteArray, text);
        FillThree();
        apptest::WriteFile(folder_.Path(written), "the old file");
        const auto hook = OnSaveDialog(typed, filter);
        ChooseSave(Form1->All2);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        const std::string got = apptest::ReadFile(folder_.Path(written));
        QCOMPARE(got.compare(0, 2, "\x1f\x8b") == 0, compressed);
        const std::string plain = compressed ? gzfix::Gunzip(got) : got;
        QCOMPARE(QByteArray::fromStdString(plain), text);
        QCOMPARE(folder_.Names(), QStringList{written});

        // Read back through "Add file"'s reader, the entries come again.
        seq::EntryList back;
        QCOMPARE(seq::ReadFile(QFile::encodeName(folder_.Path(written)).toStdString(), seq::FileFormat::Text, back).status,
                 seq::ReadStatus::Complete);
        QCOMPARE(back.size(), std::size_t(3));
    }

    // The matches marked in the find window are what "Save" -> "Selected"
    // writes; unmarking them there leaves the rest.
    void findMarksWhatSelectedSaves()
    {
        apptest::ResetMainWindow();
        const char* names[] = {"chr7_1", "chr1_1", "x_CHR7", "chr2"};
        for (const char* name : names)
            AddEntry(name, seq::Kind::Fasta, seq::FileFormat::Fasta, {"SQ"}, "AC", 0);
        Form1->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(Form1));
        QTest::keyClick(apptest::Grid(), Qt::Key_F, Qt::ControlModifier);
        FindEntries* find = Form1->FindWindow;
        QVERIFY(find);
        QTRY_VERIFY(find->isVisible());
        QTest::keyClicks(find->FindText, "chr7");
        QTest::mouseClick(find->MarkAllButton, Qt::LeftButton);
        find->FindText->clear();
        QTest::keyClicks(find->FindText, "_1");
        QTest::mouseClick(find->UnmarkAllButton, Qt::LeftButton);
        find->close();
        const auto hook = OnSaveDialog(QStringLiteral("found"), 3);
        ChooseSave(Form1->Selected2);
        QVERIFY(hook.ran());
        QCOMPARE(apptest::ReadFile(folder_.Path("found.fasta")), std::string(">x_CHR7\r\nAC\r\n"));
    }

    void selectedSavesOnlyTheMarkedEntriesInOrder()
    {
        apptest::ResetMainWindow();
        for (int i = 1; i <= 5; ++i)
            AddEntry("e" + std::to_string(i), seq::Kind::Fasta, seq::FileFormat::Fasta, {"SQ"}, std::string(i, 'A'),
                     i == 2 || i == 4 ? 1 : 0);
        const auto hook = OnSaveDialog(QStringLiteral("marked"), 3);
        ChooseSave(Form1->Selected2);
        QCOMPARE(apptest::ReadFile(folder_.Path("marked.fasta")), std::string(">e2\r\nAA\r\n>e4\r\nAAAA\r\n"));
        QCOMPARE(Form1->Marks, (std::vector<std::int16_t>{0, 1, 0, 1, 0}));
    }

    // Nothing to save still writes the file, with no bytes.
    void nothingToSaveWritesAnEmptyFile_data()
    {
        QTest::addColumn<bool>("selected");
        QTest::addColumn<int>("filter");
        QTest::addColumn<int>("entries");
        QTest::newRow("All, no entries") << false << 1 << 0;
        QTest::newRow("Selected, none marked") << true << 2 << 2;
        QTest::newRow("*.txt, only new entries") << false << 4 << 2;
    }

    void nothingToSaveWritesAnEmptyFile()
    {
        QFETCH(bool, selected);
        QFETCH(int, filter);
        QFETCH(int, entries);
        apptest::ResetMainWindow();
        for (int i = 0; i < entries; ++i)
            AddEntry("n", seq::Kind::Embl, seq::FileFormat::New, {"SQ"}, "ACGT", 0);
        const auto hook = OnSaveDialog(QStringLiteral("empty"), filter);
        ChooseSave(selected ? Form1->Selected2 : Form1->All2);
        const QString name = QStringLiteral("empty") + QStringList{".embl", ".seq", ".fasta", ".txt"}[filter - 1];
        QCOMPARE(folder_.Names(), QStringList{name});
        QCOMPARE(QFileInfo(folder_.Path(name)).size(), qint64(0));
    }

    void existingFileIsReplacedWithoutAQuestion()
    {
        FillThree();
        apptest::WriteFile(folder_.Path("old.fasta"), std::string(5000, 'x'));
        QFile::setPermissions(folder_.Path("old.fasta"), QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        const auto hook = OnSaveDialog(QStringLiteral("old"), 3);
        ChooseSave(Form1->All2);
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QCOMPARE(apptest::ReadFile(folder_.Path("old.fasta")),
                 std::string(">emb \xe9\r\nACGTACGTACGT\r\n>fas\r\nTTTTT\r\n>New sequence\r\nGG\r\n"));
        const QFile::Permissions bits = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner | QFile::ReadGroup |
                                        QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther | QFile::WriteOther |
                                        QFile::ExeOther;
        QCOMPARE(QFile::permissions(folder_.Path("old.fasta")) & bits,
                 QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup);
        QCOMPARE(folder_.Names(), QStringList{"old.fasta"});
    }

    // A save that cannot be written shows the message; the old file stays
    // byte for byte and no temporary file is left. The file size limit stops
    // root as well as anyone else.
    void failedSaveShowsTheMessageAndKeepsTheOldFile_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("limitSize");
        QTest::newRow("write fails half-way") << "old" << true;
        QTest::newRow("compressed write fails half-way") << "old.embl.gz" << true;
        QTest::newRow("folder missing") << "no/such/old" << false;
        if (::geteuid() != 0)
            QTest::newRow("read-only folder") << "ro/old" << false;
    }

    void failedSaveShowsTheMessageAndKeepsTheOldFile()
    {
        QFETCH(QString, typed);
        QFETCH(bool, limitSize);
        apptest::ResetMainWindow();
        // Letters that do not compress below the size limit either.
        std::string letters;
        std::uint32_t x = 5;
        for (int i = 0; i < 600000; ++i) {
            x = x * 1103515245u + 12345u;
            letters.push_back("ACGT"[(x >> 16) & 3]);
        }
        AddEntry("big", seq::Kind::Fasta, seq::FileFormat::Fasta, {"SQ"}, letters);
        QDir(folder_.path()).mkdir(QStringLiteral("ro"));
        apptest::WriteFile(folder_.Path("old.embl"), "the old file");
        apptest::WriteFile(folder_.Path("old.embl.gz"), "the old file");
        apptest::WriteFile(folder_.Path("ro/old.embl"), "the old file");
        QFile::setPermissions(folder_.Path("ro"), QFile::ReadOwner | QFile::ExeOwner);
        const QStringList before = folder_.Names();

        struct rlimit saved {};
        ::getrlimit(RLIMIT_FSIZE, &saved);
        auto oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        if (limitSize) {
            struct rlimit small = saved;
            small.rlim_cur = 64 * 1024;
            QCOMPARE(::setrlimit(RLIMIT_FSIZE, &small), 0);
        }
        QString message;
        std::optional<apptest::ModalHook> messageHook;
        const auto hook = OnSaveDialog(typed, 1, nullptr, [&] {
            messageHook.emplace([&message](QWidget* box) {
                message = apptest::MessageText(box);
                apptest::CloseMessage(box);
            });
        });
        ChooseSave(Form1->All2);
        QVERIFY(messageHook && messageHook->waitRan());
        ::setrlimit(RLIMIT_FSIZE, &saved);
        std::signal(SIGXFSZ, oldHandler);
        QFile::setPermissions(folder_.Path("ro"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

        QCOMPARE(message, QStringLiteral("Cannot save data to the file"));
        QCOMPARE(apptest::ReadFile(folder_.Path("old.embl")), std::string("the old file"));
        QCOMPARE(apptest::ReadFile(folder_.Path("ro/old.embl")), std::string("the old file"));
        QCOMPARE(apptest::ReadFile(folder_.Path("old.embl.gz")), std::string("the old file"));
        QCOMPARE(folder_.Names(), before);
        QCOMPARE(folder_.Names("ro"), QStringList{"old.embl"});
        QCOMPARE(Form1->Entries.size(), std::size_t(1));
    }

    // The operations the windows offer by name: the lists the writers
    // return, and SaveTextToFile with its extension rule and CR LF.
    void writersReturnTheLinesAndSaveTextToFileWritesThem()
    {
        FillThree();
        const auto fasRecord = Record(1);
        const auto* fas = fasRecord.get();
        QCOMPARE(Form1->WriteFasta(fas)->Lines(), (std::vector<std::string>{">fas", "TTTTT"}));
        QCOMPARE(Form1->WriteSeq(fas)->Lines(), (std::vector<std::string>{"ID  fas", "SQ", "TTTTT", "//"}));
        QCOMPARE(Form1->WriteEmbl(fas)->Lines(),
                 (std::vector<std::string>{"ID  fas", "XX", "SQ", "      TTTTT      5", "//"}));
        QCOMPARE(Form1->BuildFileText(Record(2).get(), 4)->Count(), std::size_t(0));
        QCOMPARE(Form1->BuildFileText(fas, 4)->Lines(), Form1->WriteFasta(fas)->Lines());

        forms::TStringList text;
        text.AddStrings(*Form1->BuildFileText(fas, 3));
        text.AddStrings(*Form1->BuildFileText(Record(0).get(), 3));
        Form1->SaveTextToFile(text, folder_.Path("direct"), 3);
        QCOMPARE(apptest::ReadFile(folder_.Path("direct.fasta")),
                 std::string(">fas\r\nTTTTT\r\n>emb \xe9\r\nACGTACGTACGT\r\n"));
    }

    // The window's methods take the numbers as they stand: mode -1 reads the
    // extension, 1 to 4 are the save choices, any other number gives nothing.
    void fileExtensionModes_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<int>("mode");
        QTest::addColumn<QString>("expected");
        QTest::newRow("-1, an extension") << "/home/u/data.old/genes.fasta" << -1 << "fasta";
        QTest::newRow("-1, none") << "/home/u/data.old/genes" << -1 << "";
        QTest::newRow("3, no dot") << "/home/u/data.old/genes" << 3 << ".fasta";
        QTest::newRow("3, a dot") << "/home/u/data.old/genes.fasta" << 3 << "";
        QTest::newRow("1") << "/home/user/out" << 1 << ".embl";
        QTest::newRow("4") << "/home/user/out" << 4 << ".txt";
        QTest::newRow("0") << "/home/user/out" << 0 << "";
        QTest::newRow("5") << "/home/user/out" << 5 << "";
        QTest::newRow("-2") << "/home/user/out" << -2 << "";
    }

    void fileExtensionModes()
    {
        QFETCH(QString, path);
        QFETCH(int, mode);
        QFETCH(QString, expected);
        QCOMPARE(QString::fromStdString(Form1->FileExtension(path.toStdString(), static_cast<std::int16_t>(mode))),
                 expected);
    }

    void numbersOutsideTheChoicesWriteNothing()
    {
        FillThree();
        for (const std::int16_t choice : {0, 5, -1})
            QCOMPARE(Form1->BuildFileText(Record(0).get(), choice)->Count(), std::size_t(0));
        forms::TStringList text;
        text.AddStrings(*Form1->BuildFileText(Record(1).get(), 3));
        Form1->SaveTextToFile(text, folder_.Path("plain"), 0);
        QCOMPARE(apptest::ReadFile(folder_.Path("plain")), std::string(">fas\r\nTTTTT\r\n"));
    }

    // A name that stands for a pipe or a device gets no extension: the bytes
    // go to it, and no new file appears beside it.
    void aPipeIsWrittenAsTyped()
    {
        FillThree();
        const QString fifo = folder_.Path("pipe");
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
        std::string received;
        std::thread reader([&] { received = apptest::ReadFile(fifo); });
        forms::TStringList text;
        text.AddStrings(*Form1->BuildFileText(Record(1).get(), 3));
        Form1->SaveTextToFile(text, fifo, 3);
        reader.join();
        QCOMPARE(received, std::string(">fas\r\nTTTTT\r\n"));
        QVERIFY(!QFile::exists(folder_.Path("pipe.fasta")));
    }
};

QTEST_MAIN(TestSave)
#include "test_save.moc"
