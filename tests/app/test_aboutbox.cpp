// The About box: its layout, and how it opens and closes from the main window.
#include <QAccessible>
#include <QApplication>
#include <QFrame>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QtTest>

#include "AppTestSupport.h"
#include "EntryModel.h"
#include "Unit1.h"
#include "Unit3.h"

// Every slot works on the shared Form1 and AboutBox. The box is opened only through runAbout,
// which presses Form1's Button1, so each opening test also checks that the box ends hidden and no
// longer modal.
class TestAboutBox : public QObject {
    Q_OBJECT

private:
    // Presses "About" and runs `inside` on the box once it shows; `inside`
    // must close it.
    void runAbout(std::function<void(QWidget*)> inside)
    {
        apptest::ModalHook hook(std::move(inside));
        QTest::mouseClick(Form1->Button1, Qt::LeftButton);
        // If the hook never ran, the box never showed. The two checks after it hold only if
        // `inside` closed the box.
        QVERIFY(hook.ran());
        QVERIFY(!AboutBox->isVisible());
        QVERIFY(!AboutBox->IsModal());
    }

private slots:
    // Every slot below reads Form1 and AboutBox, so both must exist before the first slot runs.
    void initTestCase() { apptest::EnsureWindows(); }

    void window()
    {
        QCOMPARE(AboutBox->windowTitle(), QStringLiteral("About"));
        QCOMPARE(AboutBox->size(), QSize(273, 244));
        // Minimum and maximum both equal the size, so the box cannot be resized.
        QCOMPARE(AboutBox->minimumSize(), QSize(273, 244));
        QCOMPARE(AboutBox->maximumSize(), QSize(273, 244));
        const Qt::WindowFlags flags = AboutBox->windowFlags();
        QVERIFY(flags.testFlag(Qt::Dialog));
        QVERIFY(flags.testFlag(Qt::WindowCloseButtonHint));
        // The only title button is close, with neither minimize nor maximize.
        QVERIFY(!flags.testFlag(Qt::WindowMinimizeButtonHint));
        QVERIFY(!flags.testFlag(Qt::WindowMaximizeButtonHint));
        QVERIFY(!AboutBox->isVisible());

        QFrame* panel = AboutBox->Panel1;
        // The panel starts 8 in from the left and top and is 257 wide, which leaves 8 on the right
        // of the 273-wide box. Its bottom is at 201, above the OK button's top at 212.
        QCOMPARE(panel->geometry(), QRect(8, 8, 257, 193));
        QCOMPARE(panel->frameShape(), QFrame::Box);
        QCOMPARE(panel->frameShadow(), QFrame::Sunken);
        QVERIFY(!panel->autoFillBackground());
        QCOMPARE(AboutBox->ProgramIcon->parentWidget(), panel);
        QCOMPARE(AboutBox->ProgramIcon->geometry(), QRect(8, 8, 73, 65));
        QVERIFY(AboutBox->ProgramIcon->hasScaledContents());
        QVERIFY(AboutBox->ProgramIcon->pixmap().isNull());

        QPushButton* ok = AboutBox->OKButton;
        QCOMPARE(ok->text(), QStringLiteral("OK"));
        // OK belongs to the box itself, not to the panel.
        QCOMPARE(ok->parentWidget(), AboutBox);
        QCOMPARE(ok->geometry(), QRect(95, 212, 75, 25));
        QVERIFY(ok->isDefault());
    }

    void labels_data()
    {
        // Each row names a label on the panel, its exact text, its top-left corner and its colour.
        QTest::addColumn<QLabel*>("label");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QPoint>("topLeft");
        QTest::addColumn<QColor>("colour");  // invalid: the window's text colour
        const QColor plain;
        const QColor navy(0, 0, 128);
        // clang-format off
        QTest::newRow("ProductName") << AboutBox->ProductName << "Product Name: Vantrel" << QPoint(88, 16) << navy;
        QTest::newRow("Version")     << AboutBox->Version << "Version: 1.0" << QPoint(88, 40) << navy;
        QTest::newRow("rights")      << AboutBox->Copyright << "Copyright (c) 2026 the Vantrel project" << QPoint(8, 80) << plain;
        QTest::newRow("Comments")    << AboutBox->Comments << "Comments:" << QPoint(8, 104) << plain;
        QTest::newRow("Label4")      << AboutBox->Label4 << "Please, send your comments and " << QPoint(64, 104) << plain;
        QTest::newRow("Label5")      << AboutBox->Label5 << "report for bugs." << QPoint(64, 120) << plain;
        QTest::newRow("programmer")  << AboutBox->Label1 << "Written by the Vantrel developers" << QPoint(8, 144) << plain;
        QTest::newRow("E-mail")      << AboutBox->Label2 << "E-mail:" << QPoint(70, 160) << plain;
        QTest::newRow("address")     << AboutBox->Label3 << "vantrel@example.org" << QPoint(104, 160) << QColor(0, 0, 255);
        // clang-format on
    }

    void labels()
    {
        QFETCH(QLabel*, label);
        QFETCH(QString, text);
        QFETCH(QPoint, topLeft);
        QFETCH(QColor, colour);
        QCOMPARE(label->parentWidget(), AboutBox->Panel1);
        QCOMPARE(label->text(), text);
        QCOMPARE(label->pos(), topLeft);
        // Sized to its text: nothing of it is cut off.
        QVERIFY2(label->width() >= label->fontMetrics().horizontalAdvance(text), qPrintable(text));
        // right() is x + width - 1, so this keeps the label off the panel's rightmost column.
        QVERIFY(label->geometry().right() < AboutBox->Panel1->width() - 1);
        QCOMPARE(label->font().family(), QStringLiteral("MS Sans Serif"));
        QCOMPARE(label->font().pixelSize(), 11);
        const QColor shown = label->palette().color(QPalette::WindowText);
        // An invalid colour in the row means the label must show the box's own text colour.
        QCOMPARE(shown, colour.isValid() ? colour : AboutBox->palette().color(QPalette::WindowText));
        // Screen readers read the label's own text.
        QAccessibleInterface* access = QAccessible::queryAccessibleInterface(label);
        QVERIFY(access);
        QCOMPARE(access->text(QAccessible::Name), text);
        // Plain text that reacts to no click.
        QCOMPARE(label->textFormat(), Qt::PlainText);
        QCOMPARE(label->textInteractionFlags(), Qt::NoTextInteraction);
        QVERIFY(!label->openExternalLinks());
        // Only Label3 is underlined, and only Comments wraps.
        QCOMPARE(label->font().underline(), label == AboutBox->Label3);
        QCOMPARE(label->wordWrap(), label == AboutBox->Comments);
    }

    void sharesTheMainWindowIcon()
    {
        const QIcon icon = AboutBox->windowIcon();
        QVERIFY(!icon.isNull());
        // actualSize never exceeds the request, so 16x16 coming back means the icon fills that
        // size.
        QCOMPARE(icon.actualSize(QSize(16, 16)), QSize(16, 16));
        // The two 16x16 renderings are compared pixel by pixel through QImage.
        QCOMPARE(icon.pixmap(16, 16).toImage(), Form1->windowIcon().pixmap(16, 16).toImage());
    }

    // Pressed twice, the same box opens centred, gets the focus on "OK" and
    // closes with Enter, then with a click on "OK", each time with result OK.
    void aboutTwice()
    {
        // Round 0 closes with Return and round 1 with a click. Both rounds use the same AboutBox,
        // so a second showing must also come up centred with the focus on OK.
        for (int round = 0; round < 2; ++round) {
            int result = -1;
            bool centred = false;
            bool okHasFocus = false;
            QString product;
            QWidget* shown = nullptr;
            runAbout([&](QWidget* modal) {
                shown = modal;
                const QRect screen = AboutBox->screen()->geometry();
                // The frame geometry includes the title bar, and each axis may be off by at most
                // one pixel.
                centred = qAbs(AboutBox->frameGeometry().center().x() - screen.center().x()) <= 1
                          && qAbs(AboutBox->frameGeometry().center().y() - screen.center().y()) <= 1;
                okHasFocus = AboutBox->focusWidget() == AboutBox->OKButton;
                product = AboutBox->ProductName->text();
                if (round == 0)
                    QTest::keyClick(AboutBox->windowHandle(), Qt::Key_Return);
                else
                    QTest::mouseClick(AboutBox->OKButton, Qt::LeftButton);
                result = AboutBox->ModalResult();
            });
            QCOMPARE(shown, AboutBox);
            QVERIFY(centred);
            QVERIFY(okHasFocus);
            QCOMPARE(product, QStringLiteral("Product Name: Vantrel"));
            QCOMPARE(result, int(forms::mrOk));
        }
    }

    void enterClosesAtOnce_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Return") << int(Qt::Key_Return);
        QTest::newRow("Enter") << int(Qt::Key_Enter);
    }

    void enterClosesAtOnce()
    {
        QFETCH(int, key);
        bool closed = false;
        runAbout([&](QWidget*) {
            // The keypad Enter key is sent with KeypadModifier, as a real keypad press carries it.
            QTest::keyClick(AboutBox->windowHandle(), Qt::Key(key),
                            key == Qt::Key_Enter ? Qt::KeypadModifier : Qt::NoModifier);
            closed = !AboutBox->isVisible();
            // Closing by hand when the key failed keeps runAbout's checks and later slots from
            // meeting an open box. The failure itself is reported by QVERIFY(closed).
            if (!closed)
                AboutBox->close();
        });
        QVERIFY(closed);
        QCOMPARE(AboutBox->ModalResult(), int(forms::mrOk));
    }

    void closeBoxEndsIt()
    {
        runAbout([](QWidget*) { AboutBox->close(); });
        // Closing through the window rather than OK leaves the result at mrNone.
        QCOMPARE(AboutBox->ModalResult(), int(forms::mrNone));
    }

    // Clicks and keys on the main window go nowhere while the box is open.
    void mainWindowTakesNoInput()
    {
        // Starts from a known main window with one entry, so the first grid row exists and has a
        // mark to check.
        apptest::ResetMainWindow();
        Form1->EntryRows->Add(std::unique_ptr<seq::SeqUnit>(Form1->NewEntry()), 1);
        forms::TStringGrid* grid = Form1->StringGrid1;
        QWindow* main = Form1->windowHandle();
        QVERIFY(main);
        QString markDuringBox;
        bool menuOpened = true;
        runAbout([&](QWidget*) {
            // A click on the mark of row 1 would toggle it; "Delete" would open a menu.
            const QRect mark = grid->visualRect(grid->model()->index(0, 0));
            // The clicks go to the main window's QWindow, so grid positions are mapped into
            // Form1's coordinates.
            QTest::mouseClick(main, Qt::LeftButton, {}, grid->viewport()->mapTo(Form1, mark.center()));
            QTest::mouseClick(main, Qt::LeftButton, {}, Form1->BitBtn5->geometry().center());
            QTest::keyClick(main, Qt::Key_Space);
            // Read while the box is still open: the mark must still be "*" because the click did
            // not reach the grid.
            markDuringBox = QString::fromStdString(grid->Cell(0, 1));
            menuOpened = Form1->PopupMenu1->Menu()->isVisible();
            // The menu is closed even if it never opened, so a menu opened by mistake cannot stay
            // up after the box.
            Form1->PopupMenu1->Menu()->close();
            AboutBox->close();
        });
        QVERIFY(!menuOpened);
        QCOMPARE(markDuringBox, QStringLiteral("*"));
        // The mark is still 1 while the box is open. The same click after it closes drops the mark
        // to 0.
        QCOMPARE(Form1->Marks.front(), std::int16_t(1));

        // Once it has closed, the same click reaches the grid again.
        const QRect mark = grid->visualRect(grid->model()->index(0, 0));
        QTest::mouseClick(main, Qt::LeftButton, {}, grid->viewport()->mapTo(Form1, mark.center()));
        QCOMPARE(Form1->Marks.front(), std::int16_t(0));
        // Resets again so the added entry and its mark do not carry into later slots.
        apptest::ResetMainWindow();
    }
};

QTEST_MAIN(TestAboutBox)
#include "test_aboutbox.moc"
