// The main window's keyboard shortcuts and the question before it closes.
#include <QApplication>
#include <QCloseEvent>
#include <QKeySequence>
#include <QMessageBox>
#include <QPushButton>
#include <QShortcut>

#include "Unit1.h"

void TForm1::CreateShortcuts()
{
    // Beside the buttons, which stay as laid out: Ctrl+O adds a file, Ctrl+S
    // opens the Save menu, Ctrl+Q closes the window (asking first, as the
    // close box does).
    auto shortcut = [this](QKeyCombination keys, std::function<void()> command) {
        auto* s = new QShortcut(QKeySequence(keys), this);
        connect(s, &QShortcut::activated, this, [command] { forms::RunHandler(command); });
    };
    shortcut(Qt::CTRL | Qt::Key_O, [this] { BitBtn1Click(BitBtn1); });
    shortcut(Qt::CTRL | Qt::Key_S, [this] { BitBtn2Click(BitBtn2); });
    shortcut(Qt::CTRL | Qt::Key_Q, [this] { close(); });
}

void TForm1::FormCloseQuery(QObject*, bool& CanClose)
{
    CanClose = true;
    if (!ListChanged)
        return;
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(),
                    QStringLiteral("Save the entries before closing?"), QMessageBox::NoButton, this);
    QPushButton* saveAll = box.addButton(QStringLiteral("Save All..."), QMessageBox::AcceptRole);
    QPushButton* discard = box.addButton(QStringLiteral("Discard"), QMessageBox::DestructiveRole);
    QPushButton* cancel = box.addButton(QStringLiteral("Cancel"), QMessageBox::RejectRole);
    box.setDefaultButton(saveAll);
    box.setEscapeButton(cancel);
    box.exec();
    if (box.clickedButton() == discard)
        return;
    // "Save All..." is the Save, All command; the window closes only once
    // it has written the file.
    CanClose = box.clickedButton() == saveAll && saveEntries(false);
}

void TForm1::closeEvent(QCloseEvent* event)
{
    bool canClose = true;
    forms::RunHandler([&] { FormCloseQuery(this, canClose); });
    if (!canClose) {
        event->ignore();
        return;
    }
    forms::TForm::closeEvent(event);
}
