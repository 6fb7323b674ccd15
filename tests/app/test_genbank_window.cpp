// GenBank entries in the main window, and the message about the letters the
// letter rule left out, after "Add file" through the real open dialog and
// after a drop.
#include <QAbstractItemView>
#include <QApplication>
#include <QCompleter>
#include <QFileDialog>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QUrl>
#include <QtTest>
#include <optional>

#include "AppTestSupport.h"
#include "WindowActions.h"
#include "Unit1.h"

namespace {

using apptest::DropUrls;

const std::string kRecords =
    "LOCUS       G1                         8 bp    mRNA    linear   SYN 01-JAN-2024\n"
    "DEFINITION  one.\nORIGIN\n        1 acgu uryn\n//\n"
    "LOCUS       G2\nCONTIG      join(G1.1:1..8)\n//\n"
    ">f\nACGT\n";
const QString kLeftOut =
    QStringLiteral("4 letters other than A, C, G, T and N were left out of 1 entry of %1 (U 2, R 1, Y 1)");

QStringList Column(int col)
{
    QStringList out;
    for (int r = 1; r < Form1->StringGrid1->RowCount() - 1; ++r)
        out << QString::fromStdString(Form1->StringGrid1->Cell(col, r));
    return out;
}

// What a message box said, and how many rows the grid listed at that moment.
struct Shown {
    QString text;
    int rows = -1;
};

std::function<void(QWidget*)> CatchMessage(Shown& shown)
{
    return [&shown](QWidget* box) {
        shown.text = apptest::MessageText(box);
        shown.rows = Form1->StringGrid1->RowCount();
        apptest::CloseMessage(box);
    };
}

}  // namespace

class TestGenBankWindow : public QObject {
    Q_OBJECT
private slots:
    void initTestCase() { apptest::EnsureWindows(); }
    void init() { apptest::ResetMainWindow(); }

    // The name typed into the open dialog: the entries are listed with their
    // kinds, then one message tells what was left out of the file.
    void addFileTellsWhatWasLeftOut()
    {
        apptest::QtTempFolder dir;
        const QString path = dir.Path(QStringLiteral("records.gb"));
        apptest::WriteFile(path, kRecords);
        Shown shown;
        std::optional<apptest::ModalHook> messageHook;
        apptest::ModalHook dialogHook([&](QWidget* modal) {
            auto* dialog = qobject_cast<QFileDialog*>(modal);
            auto* edit = dialog ? dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit")) : nullptr;
            if (edit) {
                edit->setFocus();
                edit->clear();
                QTest::keyClicks(edit, QStringLiteral("records.gb"));
                (void)QTest::qWaitFor([&] { return dialog->selectedFiles().value(0) == path; });
                if (QCompleter* completer = edit->completer())
                    completer->popup()->hide();
                messageHook.emplace(CatchMessage(shown));
                static_cast<QDialog*>(dialog)->accept();
            }
            if (modal->isVisible())
                modal->close();
        });
        const QString startDir = Form1->OpenDialog1->InitialDir;
        Form1->OpenDialog1->InitialDir = dir.path();
        QTest::mouseClick(Form1->BitBtn1, Qt::LeftButton);
        Form1->OpenDialog1->InitialDir = startDir;
        QVERIFY(dialogHook.ran());
        QVERIFY(messageHook && messageHook->waitRan());
        QCOMPARE(shown.text, kLeftOut.arg(path));
        QCOMPARE(shown.rows, 5);  // listed before the message
        QCOMPARE(Column(1),
                 (QStringList{"G1                         8 bp    mRNA    linear   SYN 01-JAN-2024", "G2", "f"}));
        QCOMPARE(Column(2), (QStringList{"gb", "gb", "fasta"}));
        for (std::size_t i = 0; i < Form1->Entries.size(); ++i)
            QCOMPARE(int(Form1->Entries.View(i).FileFormat), int(seq::FileFormat::GenBank));
        QCOMPARE(QString::fromStdString(std::string(Form1->Entries.View(0).Sequence)), QStringLiteral("ACGN"));
    }

    // Dropped files: one message for the file that lost letters, none for
    // the clean one.
    void dropTellsOncePerFile()
    {
        apptest::QtTempFolder dir;
        const QString clean = dir.Path(QStringLiteral("clean.gbk"));
        const QString rna = dir.Path(QStringLiteral("rna.gbff"));
        apptest::WriteFile(clean, "LOCUS       C1\nORIGIN\n        1 acgt\n//\n");
        apptest::WriteFile(rna, kRecords);
        Shown shown;
        apptest::ModalHook hook(CatchMessage(shown));
        QVERIFY(DropUrls({QUrl::fromLocalFile(clean), QUrl::fromLocalFile(rna)}));
        QVERIFY(hook.waitRan());
        QCOMPARE(shown.text, kLeftOut.arg(rna));
        QCOMPARE(shown.rows, 6);
        QCOMPARE(Column(2), (QStringList{"gb", "gb", "gb", "fasta"}));
    }

    // A file that ends inside a record: its message, naming the record cut
    // short, then what was left out.
    void fileCutShortGivesBothMessages()
    {
        apptest::QtTempFolder dir;
        const QString cut = dir.Path(QStringLiteral("cut.gb"));
        apptest::WriteFile(cut, "LOCUS       X1\nORIGIN\n        1 ac-gt\n");
        Shown first, second;
        std::optional<apptest::ModalHook> secondHook;
        apptest::ModalHook firstHook([&](QWidget* box) {
            secondHook.emplace(CatchMessage(second));
            CatchMessage(first)(box);
        });
        QVERIFY(DropUrls({QUrl::fromLocalFile(cut)}));
        QVERIFY(firstHook.waitRan());
        QVERIFY(secondHook && secondHook->waitRan());
        QCOMPARE(first.text, QStringLiteral("Cannot read file correctly\ncut short: the file ends inside the entry X1"));
        QCOMPARE(second.text,
                 QStringLiteral("1 letter other than A, C, G, T and N was left out of 1 entry of %1 (- 1)").arg(cut));
        QCOMPARE(Column(2), (QStringList{"gb"}));
    }
};

QTEST_MAIN(TestGenBankWindow)
#include "test_genbank_window.moc"
