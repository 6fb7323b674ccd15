// What several window tests do the same way: edit an entry in the edit
// window, click in its Memo1 and its context menus, and drop files on the
// main window.
#pragma once

#include <QList>
#include <QObject>
#include <QPoint>
#include <QString>
#include <QUrl>
#include <Qt>
#include <QtGlobal>
#include <functional>

#include "seq/SeqUnit.h"

class SequenceTools;

namespace apptest {

// Runs EditEntry on `entry` and `act` while the window is shown; presses
// "Cancel" afterwards if `act` left the window open. Returns EditEntry's
// result.
bool Edit(seq::SeqUnit& entry, const std::function<void()>& act);

// Presses "Cancel" in the edit window, answering "Discard" when it asks.
void CancelEditing();

// Drops `urls` on the main window as a file manager does: enter, move, drop.
// False when the window refuses them.
bool DropUrls(const QList<QUrl>& urls);

// The edit window active, with the focus in Memo1, as a user has it.
void ActivateEditWindow();
// Where the caret stands at column x of line y of Memo1, in its viewport.
QPoint Memo1Point(int x, int y);
// A mouse click in Memo1 that puts the caret at column x of line y.
void ClickMemo1(int x, int y, Qt::KeyboardModifiers modifiers = Qt::NoModifier);
// Clicks the action named `name` of the next popup menu that shows (a
// context menu the test is about to open); closes that menu when it has no
// such action.
void OnNextMenu(const QString& name);

// The edit window's sequence tools.
SequenceTools* Tools();
QObject* ToolsObject();
// A control of the sequence tools, by its object name; the test stops where
// there is none.
template <typename Control>
Control* Tool(const char* name)
{
    auto* control = ToolsObject()->findChild<Control*>(QString::fromLatin1(name));
    if (!control)
        qFatal("no control %s in the sequence tools", name);
    return control;
}

}  // namespace apptest
