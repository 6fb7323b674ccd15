#include "WindowActions.h"

#include <QApplication>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QTextBlock>
#include <QTextCursor>
#include <QTimer>
#include <QtTest>

#include "ModalHook.h"
#include "SequenceTools.h"
#include "Unit1.h"
#include "Unit2.h"

namespace apptest {

bool Edit(seq::SeqUnit& entry, const std::function<void()>& act)
{
    ModalHook hook([&act](QWidget* modal) {
        if (modal == Form2) {
            QVERIFY(QTest::qWaitForWindowExposed(Form2));
            act();
        }
        if (Form2->isVisible())
            CancelEditing();
        if (modal != Form2)
            modal->close();
    });
    const bool saved = Form2->EditEntry(&entry);
    if (!hook.ran())
        qWarning("the edit window did not show modally");
    return saved;
}

void CancelEditing()
{
    // Changes made are dropped: "Discard" when "Cancel" asks.
    ModalHook discard([](QWidget* box) {
        if (auto* button = box->findChild<QPushButton*>(QStringLiteral("DiscardButton")))
            QTest::mouseClick(button, Qt::LeftButton);
        else
            box->close();
    });
    QTest::mouseClick(Form2->Button2, Qt::LeftButton);
}

bool DropUrls(const QList<QUrl>& urls)
{
    QMimeData data;
    data.setUrls(urls);
    const QPoint at(200, 200);
    QDragEnterEvent enter(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Form1, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(at, Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Form1, &move);
    QDropEvent drop(QPointF(at), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(Form1, &drop);
    return drop.isAccepted();
}

void ActivateEditWindow()
{
    Form2->activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(Form2));
    Form2->Memo1->setFocus();
}

QPoint Memo1Point(int x, int y)
{
    forms::TMemo* memo = Form2->Memo1;
    const QTextBlock block = memo->document()->findBlockByNumber(y);
    QTextCursor at(block);
    at.setPosition(block.position() + x);
    return memo->cursorRect(at).center();
}

void ClickMemo1(int x, int y, Qt::KeyboardModifiers modifiers)
{
    QTest::mouseClick(Form2->Memo1->viewport(), Qt::LeftButton, modifiers, Memo1Point(x, y));
}

void OnNextMenu(const QString& name)
{
    auto* timer = new QTimer;
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, name] {
        auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
        if (!menu || !menu->isVisible())
            return;
        timer->stop();
        timer->deleteLater();
        auto* action = menu->findChild<QAction*>(name);
        if (!action) {
            menu->close();
            return;
        }
        QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(action).center());
    });
    timer->start();
}

SequenceTools* Tools()
{
    return Form2->Tools;
}

QObject* ToolsObject()
{
    return Form2->Tools;
}

}  // namespace apptest
