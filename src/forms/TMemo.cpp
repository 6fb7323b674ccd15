#include "forms/TMemo.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <algorithm>
#include <stdexcept>
#include <string>

namespace forms {

TMemo::TMemo(QWidget* parent) : QPlainTextEdit(parent)
{
    // Tab moves the focus on, as in every other control of a window.
    setTabChangesFocus(true);
}

qsizetype TMemo::LineCount() const
{
    const QTextDocument* doc = document();
    qsizetype count = doc->blockCount();
    if (doc->lastBlock().length() <= 1)  // only its paragraph end: empty
        --count;
    return count;
}

QString TMemo::Line(qsizetype index) const
{
    if (index < 0 || index >= LineCount())
        throw std::out_of_range("List index out of bounds (" + std::to_string(index) + ")");
    return document()->findBlockByNumber(static_cast<int>(index)).text();
}

QStringList TMemo::Lines() const
{
    QStringList lines;
    const qsizetype count = LineCount();
    lines.reserve(count);
    QTextBlock block = document()->firstBlock();
    for (qsizetype i = 0; i < count; ++i, block = block.next())
        lines.append(block.text());
    return lines;
}

void TMemo::SetLines(const QStringList& lines)
{
    qsizetype size = 0;
    for (const QString& line : lines)
        size += line.size() + 1;
    QString text;
    text.reserve(size);
    for (const QString& line : lines) {
        text += line;
        text += QLatin1Char('\n');
    }
    setPlainText(text);
}

void TMemo::Clear()
{
    clear();
}

void TMemo::Add(const QString& line)
{
    QTextCursor cursor(document());
    cursor.movePosition(QTextCursor::End);
    // A box whose text does not end with a line break gets one first.
    if (document()->lastBlock().length() > 1)
        cursor.insertText(QStringLiteral("\n"));
    cursor.insertText(line + QLatin1Char('\n'));
}

TMemo::Caret TMemo::CaretPos() const
{
    const QTextCursor cursor = textCursor();
    const int end = cursor.selectionEnd();
    const QTextBlock block = document()->findBlock(end);
    return Caret{end - block.position(), block.blockNumber()};
}

void TMemo::SetCaretPos(qsizetype x, qsizetype y)
{
    QTextBlock block = document()->findBlockByNumber(static_cast<int>(y));
    if (!block.isValid())
        block = document()->lastBlock();
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + static_cast<int>(std::min<qsizetype>(x, block.length() - 1)));
    setTextCursor(cursor);
}

void TMemo::mouseReleaseEvent(QMouseEvent* event)
{
    QPlainTextEdit::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && OnClick)
        OnClick();
}

void TMemo::keyReleaseEvent(QKeyEvent* event)
{
    QPlainTextEdit::keyReleaseEvent(event);
    if (OnKeyUp) {
        std::uint16_t key = VirtualKey(event->key());
        OnKeyUp(key, event->modifiers());
    }
}

std::uint16_t TMemo::VirtualKey(int qtKey)
{
    // Letters and digits share their codes with Qt's keys.
    if ((qtKey >= Qt::Key_A && qtKey <= Qt::Key_Z) || (qtKey >= Qt::Key_0 && qtKey <= Qt::Key_9))
        return static_cast<std::uint16_t>(qtKey);
    if (qtKey >= Qt::Key_F1 && qtKey <= Qt::Key_F24)
        return static_cast<std::uint16_t>(0x70 + (qtKey - Qt::Key_F1));
    switch (qtKey) {
    case Qt::Key_Backspace: return 8;
    case Qt::Key_Tab: return 9;
    case Qt::Key_Return:
    case Qt::Key_Enter: return 13;
    case Qt::Key_Shift: return 16;
    case Qt::Key_Control: return 17;
    case Qt::Key_Alt: return 18;
    case Qt::Key_Pause: return 19;
    case Qt::Key_CapsLock: return 20;
    case Qt::Key_Escape: return 27;
    case Qt::Key_Space: return 32;
    case Qt::Key_PageUp: return 33;
    case Qt::Key_PageDown: return 34;
    case Qt::Key_End: return 35;
    case Qt::Key_Home: return 36;
    case Qt::Key_Left: return 37;
    case Qt::Key_Up: return 38;
    case Qt::Key_Right: return 39;
    case Qt::Key_Down: return 40;
    case Qt::Key_Insert: return 45;
    case Qt::Key_Delete: return 46;
    case Qt::Key_Menu: return 93;
    default: return 0;
    }
}

}  // namespace forms
