#include "DiscardQuestion.h"

#include <QApplication>
#include <QMessageBox>
#include <QPushButton>

bool AskDiscardChanges(QWidget* parent)
{
    QMessageBox box(QMessageBox::Question, QApplication::applicationDisplayName(),
                    QStringLiteral("Discard the changes to this entry?"), QMessageBox::NoButton, parent);
    box.setObjectName(QStringLiteral("DiscardQuestion"));
    QPushButton* discard = box.addButton(QStringLiteral("Discard"), QMessageBox::DestructiveRole);
    discard->setObjectName(QStringLiteral("DiscardButton"));
    QPushButton* keep = box.addButton(QStringLiteral("Keep editing"), QMessageBox::RejectRole);
    keep->setObjectName(QStringLiteral("KeepEditingButton"));
    box.setDefaultButton(keep);
    box.setEscapeButton(keep);
    box.exec();
    return box.clickedButton() == discard;
}
