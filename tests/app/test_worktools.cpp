// The main window's working tools, driven as a user drives them: Ctrl+O,
// Ctrl+S and Ctrl+Q; the question before closing with unsaved changes and
// each of its answers; and a read and a save cancelled from the progress dialog.
#include <QComboBox>
#include <QCompleter>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QProgressDialog>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>
#include <functional>
#include <memory>
#include <vector>

#include "AppTestSupport.h"
#include "WindowActions.h"
#include "Unit1.h"
#include "Unit2.h"

namespace {

// Acts on the modal windows that show while it lives, in order: each action
// is tried on the active modal window until it returns true (done). A
// progress dialog is left alone unless the next action takes it; any other
// window that no action takes is noted and closed with Escape, so a question
// that should not come cannot hang the test.
class Modals {
public:
    using Action = std::function<bool(QWidget*)>;

    explicit Modals(std::vector<Action> actions) : actions_(std::move(actions))
    {
        timer_.setInterval(0);
        QObject::connect(&timer_, &QTimer::timeout, [this] { poll(); });
        timer_.start();
    }
    ~Modals() { timer_.stop(); }

    bool AllDone() const { return next_ == actions_.size(); }
    QStringList unexpected;  // texts of windows no action took
    bool progressSeen = false;

private:
    void poll()
    {
        QWidget* modal = QApplication::activeModalWidget();
        if (!modal || !modal->isVisible() || modal == last_)
            return;
        const bool progress = qobject_cast<QProgressDialog*>(modal) != nullptr;
        progressSeen = progressSeen || progress;
        if (next_ < actions_.size()) {
            // Actions run from here, inside the modal loop; one at a time.
            if (busy_)
                return;
            busy_ = true;
            const bool done = actions_[next_](modal);
            busy_ = false;
            if (done) {
                ++next_;
                last_ = modal->isVisible() ? modal : nullptr;
            }
            return;
        }
        if (progress)
            return;
        auto* box = qobject_cast<QMessageBox*>(modal);
        unexpected << (box ? box->text() : modal->metaObject()->className());
        last_ = modal;
        QTest::keyClick(modal, Qt::Key_Escape);
    }

    std::vector<Action> actions_;
    std::size_t next_ = 0;
    QTimer timer_;
    QPointer<QWidget> last_;
    bool busy_ = false;
};

// Presses one of the question's buttons, or Escape (an empty text).
Modals::Action Answer(const QString& button, QString* asked = nullptr)
{
    return [=](QWidget* modal) {
        auto* box = qobject_cast<QMessageBox*>(modal);
        if (!box)
            return false;
        if (asked) {
            *asked = box->text();
            QStringList texts;
            for (QAbstractButton* b : box->buttons())
                texts << b->text();
            texts.sort();
            *asked += QLatin1Char('|') + texts.join(QLatin1Char(','));
        }
        if (button.isEmpty()) {
            QTest::keyClick(box, Qt::Key_Escape);
            return true;
        }
        for (QAbstractButton* b : box->buttons())
            if (b->text() == button) {
                QTest::mouseClick(b, Qt::LeftButton);
                return true;
            }
        return false;
    };
}

// Types a name into the open or save dialog and accepts it, with the filter
// `filter` (1-based) chosen first; an empty name presses Escape, "*" takes
// the name the dialog offers.
Modals::Action InFileDialog(const QString& name, int filter = 0)
{
    return [=](QWidget* modal) {
        auto* dialog = qobject_cast<QFileDialog*>(modal);
        if (!dialog)
            return false;
        if (name.isEmpty()) {
            QTest::keyClick(dialog, Qt::Key_Escape);
            return true;
        }
        if (filter > 0) {
            auto* combo = dialog->findChild<QComboBox*>(QStringLiteral("fileTypeCombo"));
            combo->setFocus();
            QTest::keyClick(combo, Qt::Key_Home);
            for (int i = 1; i < filter; ++i)
                QTest::keyClick(combo, Qt::Key_Down);
        }
        auto* edit = dialog->findChild<QLineEdit*>(QStringLiteral("fileNameEdit"));
        if (name != QLatin1String("*")) {  // "*": the name the dialog offers
            edit->setFocus();
            edit->selectAll();
            QTest::keyClick(edit, Qt::Key_Delete);
            QTest::keyClicks(edit, name);
            if (QCompleter* completer = edit->completer())
                completer->popup()->hide();
        }
        auto* buttons = dialog->findChild<QDialogButtonBox*>(QStringLiteral("buttonBox"));
        QPushButton* accept = buttons->button(dialog->acceptMode() == QFileDialog::AcceptSave ? QDialogButtonBox::Save
                                                                                                : QDialogButtonBox::Open);
        // The folder's files reach the dialog's list from a thread of its
        // own, and a file made again under the same name may never: then the
        // dialog is accepted as its button would, from the file system.
        if (QTest::qWaitFor([&] { return accept->isEnabled(); }, 2000))
            QTest::mouseClick(accept, Qt::LeftButton);
        else
            static_cast<QDialog*>(dialog)->accept();
        // The list may also have changed the name under the typing: then
        // the name is typed again.
        return !dialog->isVisible();
    };
}

// Clicks Cancel in the progress dialog once it shows some of the work done.
Modals::Action CancelProgress(int* valueAtCancel)
{
    return [=](QWidget* modal) {
        auto* dialog = qobject_cast<QProgressDialog*>(modal);
        if (!dialog || dialog->value() <= 0)
            return false;
        *valueAtCancel = dialog->value();
        QTest::mouseClick(dialog->findChild<QPushButton*>(), Qt::LeftButton);
        return true;
    };
}

// Saves or cancels the edit window, after "Invers sequence" when asked.
Modals::Action InEditWindow(bool save, bool invers = false)
{
    return [=](QWidget* modal) {
        if (modal != Form2)
            return false;
        if (invers)
            QTest::mouseClick(Form2->Button3, Qt::LeftButton);
        if (save)
            QTest::mouseClick(Form2->Button1, Qt::LeftButton);
        else
            apptest::CancelEditing();
        return true;
    };
}

void ClickMenu(forms::TPopupMenu* popup, QAction* item)
{
    QMenu* menu = popup->Menu();
    QTRY_VERIFY(menu->isVisible());
    QTest::mouseClick(menu, Qt::LeftButton, {}, menu->actionGeometry(item).center());
    QTRY_VERIFY(!menu->isVisible());
}

void ShowMainWindow()
{
    Form1->show();
    Form1->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form1));
}

// A shortcut key, typed into the main window as the active window (the
// offscreen platform does not give the activation back after a dialog).
void Key(int key)
{
    ShowMainWindow();
    QTest::keyClick(Form1, static_cast<Qt::Key>(key), Qt::ControlModifier);
}

// Letters that differ from line to line, so a wrong byte shows.
std::string Letters(std::size_t n)
{
    std::string s(n, 'A');
    for (std::size_t i = 0; i < n; ++i)
        s[i] = "ACGTN"[(i * 7 + i / 13) % 5];
    return s;
}

}  // namespace

class TestWorkTools : public QObject {
    Q_OBJECT

    QTemporaryDir dir_;

    QString Path(const QString& name) const { return dir_.filePath(name); }
    QStringList Names() const
    {
        return QDir(dir_.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
    }

    // Reads the test's small file into the list as Add file does: entries
    // that need no question.
    void AddTwoFromFile()
    {
        apptest::WriteFile(Path("two.fasta"), ">a\nACGT\n>b\nGG\n");
        Form1->AddFiles({Path("two.fasta")});
    }

private slots:
    void initTestCase()
    {
        QVERIFY(dir_.isValid());
        apptest::EnsureWindows();
        ShowMainWindow();
        Form1->OpenDialog1->InitialDir = dir_.path();
        Form1->SaveDialog1->InitialDir = dir_.path();
    }

    void init()
    {
        // The folder itself stays: the file dialog keeps watching it.
        QDir dir(dir_.path());
        for (const QString& name : Names())
            dir.remove(name);
        apptest::ResetMainWindow();
        Form1->ListChanged = false;
        Form1->ProgressDelay = 1000;
        Form1->SaveDialog1->FileName.clear();
        Form1->OpenDialog1->FileName.clear();
        ShowMainWindow();
    }

    // Ctrl+O does what "Add file" does; Ctrl+S opens the Save menu beside
    // "Save", whose "All" then saves.
    void openAndSaveKeys()
    {
        apptest::WriteFile(Path("one.embl"), "ID   X1\nSQ\nacgt\n//\n");
        {
            Modals modals({InFileDialog(QStringLiteral("one.embl"))});
            Key(Qt::Key_O);
            QVERIFY(modals.AllDone());
            QCOMPARE(modals.unexpected, QStringList());
        }
        QCOMPARE(Form1->Entries.size(), std::size_t(1));
        QCOMPARE(Form1->StringGrid1->Cell(1, 1), std::string("X1"));

        Modals modals({InFileDialog(QStringLiteral("out"), 3)});
        Key(Qt::Key_S);
        QMenu* menu = Form1->PopupMenu2->Menu();
        QTRY_VERIFY(menu->isVisible());
        QCOMPARE(menu->pos(), QPoint(Form1->Left() + 96 + 75 + 3, Form1->Top() + 16 + 30));
        ClickMenu(Form1->PopupMenu2, Form1->All2);
        QTRY_VERIFY(modals.AllDone());
        QCOMPARE(modals.unexpected, QStringList());
        QCOMPARE(apptest::ReadFile(Path("out.fasta")), std::string(">X1\r\nACGT\r\n"));
    }

    // What counts as a change that closing asks about.
    void whatAsks_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("asks");
        QTest::newRow("only added from a file") << "none" << false;
        QTest::newRow("edit cancelled") << "edit cancel" << false;
        QTest::newRow("edit saved") << "edit save" << true;
        QTest::newRow("invers sequence saved") << "edit invers" << true;
        QTest::newRow("new cancelled") << "new cancel" << false;
        QTest::newRow("new saved") << "new save" << true;
        QTest::newRow("delete current") << "delete current" << true;
        QTest::newRow("delete current on the empty row") << "delete current empty" << false;
        QTest::newRow("delete selected, none marked") << "delete selected none" << false;
        QTest::newRow("delete selected") << "delete selected" << true;
        QTest::newRow("delete all") << "delete all" << true;
        QTest::newRow("a change, then Save Selected") << "delete current, save selected" << true;
        QTest::newRow("a change, then Save All") << "delete current, save all" << false;
        QTest::newRow("a change, Save All, then a file added") << "delete current, save all, add" << false;
    }

    void whatAsks()
    {
        QFETCH(QString, command);
        QFETCH(bool, asks);
        AddTwoFromFile();
        auto grid = Form1->StringGrid1;
        const QStringList steps = command.split(QStringLiteral(", "));
        for (const QString& step : steps) {
            std::vector<Modals::Action> actions;
            if (step.startsWith(QLatin1String("edit")))
                actions.push_back(InEditWindow(step != "edit cancel", step == "edit invers"));
            else if (step.startsWith(QLatin1String("new")))
                actions.push_back(InEditWindow(step == "new save"));
            else if (step.startsWith(QLatin1String("save")))
                actions.push_back(InFileDialog(QStringLiteral("saved"), 3));
            Modals modals(actions);
            if (step.startsWith(QLatin1String("edit"))) {
                QTest::mouseClick(Form1->BitBtn3, Qt::LeftButton);
            } else if (step.startsWith(QLatin1String("new"))) {
                QTest::mouseClick(Form1->BitBtn4, Qt::LeftButton);
            } else if (step.startsWith(QLatin1String("delete"))) {
                if (step == "delete current empty")
                    QTest::mouseClick(grid->viewport(), Qt::LeftButton, {},
                                      grid->visualRect(grid->ViewIndex(1, grid->RowCount() - 1)).center());
                if (step == "delete selected none")
                    for (std::size_t i = 0; i < Form1->Entries.size(); ++i)
                        Form1->Entries.SetMark(i, 0);
                QTest::mouseClick(Form1->BitBtn5, Qt::LeftButton);
                ClickMenu(Form1->PopupMenu1, step == "delete all"                         ? Form1->All1
                                             : step.startsWith(QLatin1String("delete selected")) ? Form1->Selected1
                                                                                          : Form1->Current1);
            } else if (step.startsWith(QLatin1String("save"))) {
                QTest::mouseClick(Form1->BitBtn2, Qt::LeftButton);
                ClickMenu(Form1->PopupMenu2, step == "save all" ? Form1->All2 : Form1->Selected2);
            } else if (step == "add") {
                AddTwoFromFile();
            }
            QTRY_VERIFY(modals.AllDone());
            QCOMPARE(modals.unexpected, QStringList());
        }

        QString asked;
        Modals modals({Answer(QStringLiteral("Cancel"), &asked)});
        Key(Qt::Key_Q);
        if (asks) {
            QVERIFY(modals.AllDone());
            QCOMPARE(asked, QStringLiteral("Save the entries before closing?|Cancel,Discard,Save All..."));
            QVERIFY(Form1->isVisible());
        } else {
            QVERIFY(!modals.AllDone());
            QVERIFY(!Form1->isVisible());
        }
        QCOMPARE(modals.unexpected, QStringList());
    }

    // Each answer to the question, by Ctrl+Q and by the close box.
    void answers_data()
    {
        QTest::addColumn<bool>("closeBox");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("saveAs");  // typed in the save dialog; empty: the dialog is cancelled
        QTest::addColumn<bool>("closes");
        for (bool closeBox : {false, true}) {
            const char* how = closeBox ? "close box: " : "Ctrl+Q: ";
            QTest::addRow("%sDiscard", how) << closeBox << "Discard" << "" << true;
            QTest::addRow("%sCancel", how) << closeBox << "Cancel" << "" << false;
            QTest::addRow("%sEscape", how) << closeBox << "" << "" << false;
            QTest::addRow("%sSave All, saved", how) << closeBox << "Save All..." << "kept" << true;
            QTest::addRow("%sSave All, dialog cancelled", how) << closeBox << "Save All..." << "" << false;
        }
        QTest::newRow("Save All, the save fails") << false << "Save All..." << "*" << false;
    }

    void answers()
    {
        QFETCH(bool, closeBox);
        QFETCH(QString, answer);
        QFETCH(QString, saveAs);
        QFETCH(bool, closes);
        AddTwoFromFile();
        {
            Modals modals({InEditWindow(true)});
            QTest::mouseClick(Form1->BitBtn4, Qt::LeftButton);  // New, then Save
            QVERIFY(modals.AllDone());
        }
        QVERIFY(Form1->ListChanged);

        std::vector<Modals::Action> actions{Answer(answer)};
        const bool saves = answer == "Save All...";
        if (saves)
            actions.push_back(InFileDialog(saveAs, 3));
        // The save dialog offers a device that takes no byte.
        const bool fails = saveAs == "*";
        if (fails)
            Form1->SaveDialog1->FileName = QStringLiteral("/dev/full");
        QString message;
        if (fails)
            actions.push_back(Answer(QStringLiteral("OK"), &message));
        Modals modals(actions);
        if (closeBox)
            Form1->windowHandle()->close();
        else
            Key(Qt::Key_Q);
        QTRY_VERIFY(modals.AllDone());
        QCOMPARE(modals.unexpected, QStringList());
        QCOMPARE(!Form1->isVisible(), closes);
        QCOMPARE(Form1->Entries.size(), std::size_t(3));  // closing takes nothing from the list
        if (fails)
            QCOMPARE(message, QStringLiteral("Cannot save data to the file|OK"));
        QCOMPARE(Form1->ListChanged, !(saves && closes));
        if (saves && closes)
            QCOMPARE(apptest::ReadFile(Path("kept.fasta")),
                     std::string(">a\r\nACGT\r\n>b\r\nGG\r\n>New sequence\r\n"));
        else
            QCOMPARE(Names(), QStringList{"two.fasta"});
    }

    // A read cancelled in its progress dialog appends nothing and says
    // nothing; one left to run appends every entry.
    void readProgress_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cancelled") << true;
        QTest::newRow("left to run") << false;
    }

    void readProgress()
    {
        QFETCH(bool, cancel);
        // Several read blocks of entries, so that some are read before the cancel.
        std::string text;
        const std::size_t entries = 40000;
        for (std::size_t i = 0; i < entries; ++i)
            text += ">e" + std::to_string(i) + "\n" + Letters(90) + "\n";
        // A name of its own per case: the dialog's list may still hold a file
        // of the same name from the case before.
        const QString name = cancel ? QStringLiteral("big1.fasta") : QStringLiteral("big2.fasta");
        apptest::WriteFile(Path(name), text);
        AddTwoFromFile();
        Form1->ProgressDelay = 0;  // the dialog shows at once

        int valueAtCancel = 0;
        std::vector<Modals::Action> actions{InFileDialog(name, 3)};
        if (cancel)
            actions.push_back(CancelProgress(&valueAtCancel));
        Modals modals(actions);
        Key(Qt::Key_O);
        QVERIFY(modals.AllDone());
        QCOMPARE(modals.unexpected, QStringList());  // no "Cannot read file correctly"
        QVERIFY(modals.progressSeen);
        QVERIFY(QApplication::activeModalWidget() == nullptr);
        if (cancel) {
            QVERIFY(valueAtCancel > 0 && valueAtCancel < 1000);
            QCOMPARE(Form1->Entries.size(), std::size_t(2));
            QCOMPARE(Form1->StringGrid1->RowCount(), 4);
        } else {
            QCOMPARE(Form1->Entries.size(), entries + 2);
            QCOMPARE(std::string(Form1->Entries.View(Form1->Entries.size() - 1).Name), "e" + std::to_string(entries - 1));
        }
        QCOMPARE(Form1->Marks.size(), Form1->Entries.size());
        QVERIFY(!Form1->ListChanged);
    }

    // A save cancelled in its progress dialog leaves the old file as it was,
    // no temporary file beside it, and no message; one left to run writes it.
    void saveProgress_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::newRow("cancelled") << true;
        QTest::newRow("left to run") << false;
    }

    void saveProgress()
    {
        QFETCH(bool, cancel);
        AddTwoFromFile();
        // Several of the writer's blocks, so that some are written before the cancel.
        std::unique_ptr<seq::SeqUnit> big(Form1->NewEntry());
        big->Name = "big";
        big->Info = {"SQ"};
        big->Sequence = Letters(std::size_t(10) << 20);
        Form1->Entries.Add(std::move(big), 1);
        Form1->RefreshGrid();
        Form1->ListChanged = true;
        apptest::WriteFile(Path("old.fasta"), "the old file\r\n");
        const QStringList before = Names();
        Form1->ProgressDelay = 0;

        int valueAtCancel = 0;
        std::vector<Modals::Action> actions{InFileDialog(QStringLiteral("old.fasta"), 3)};
        if (cancel)
            actions.push_back(CancelProgress(&valueAtCancel));
        Modals modals(actions);
        Key(Qt::Key_S);
        ClickMenu(Form1->PopupMenu2, Form1->All2);
        QTRY_VERIFY(modals.AllDone());
        QTRY_VERIFY(QApplication::activeModalWidget() == nullptr);
        QCOMPARE(modals.unexpected, QStringList());  // no "Cannot save data to the file"
        QVERIFY(modals.progressSeen);
        QCOMPARE(Names(), before);
        const std::string written = apptest::ReadFile(Path("old.fasta"));
        if (cancel) {
            QVERIFY(valueAtCancel > 0 && valueAtCancel < 1000);
            QCOMPARE(written, std::string("the old file\r\n"));
            QVERIFY(Form1->ListChanged);
        } else {
            QVERIFY(written.rfind(">a\r\nACGT\r\n>b\r\nGG\r\n>big\r\n", 0) == 0);
            QCOMPARE(written.size(), std::size_t(18) + 6 + (std::size_t(10) << 20) + 2 * ((std::size_t(10) << 20) / 100 + 1));
            QVERIFY(!Form1->ListChanged);
        }
    }

    void cleanupTestCase()
    {
        Form1->ListChanged = false;
    }
};

QTEST_MAIN(TestWorkTools)
#include "test_worktools.moc"
