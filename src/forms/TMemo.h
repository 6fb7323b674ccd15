// A multi-line text box with the form library's line list and caret.
#pragma once

#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>

namespace forms {

class TMemo : public QPlainTextEdit {
    Q_OBJECT
public:
    explicit TMemo(QWidget* parent = nullptr);

    // The lines. A last line that is empty (the place after a final line
    // break) is not a line, so a box holding "a\nb\n" has two lines and an
    // empty box none.
    qsizetype LineCount() const;
    // Line i, counted from 0; an index out of range throws std::out_of_range.
    QString Line(qsizetype index) const;
    QStringList Lines() const;
    // Replaces the whole text by `lines`, each followed by a line break, as
    // adding them one by one to a cleared box would.
    void SetLines(const QStringList& lines);
    void Clear();
    void Add(const QString& line);

    // The caret as (column, line), both from 0. A selection counts as a
    // caret at its end.
    struct Caret {
        qsizetype X = 0;
        qsizetype Y = 0;
    };
    Caret CaretPos() const;
    void SetCaretPos(qsizetype x, qsizetype y);

    // A mouse click in the box (after the caret has moved).
    std::function<void()> OnClick;
    // A key released while the box has the focus, as a virtual-key code,
    // with the modifier keys held.
    std::function<void(std::uint16_t& key, Qt::KeyboardModifiers shift)> OnKeyUp;

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    // The virtual-key code of a Qt key (0 for keys without one).
    static std::uint16_t VirtualKey(int qtKey);
};

}  // namespace forms
