/*
 * Wraps QFileDialog, QMenu and QMessageBox behind the form library's calls. TFileDialog turns its
 * pipe-separated Filter into Qt name filters and runs Qt's own dialog. It then writes the chosen
 * path and the 1-based filter number back into FileName and FilterIndex. Menu actions go through
 * RunHandler, which passes escaping exceptions to ShowException, so a failing handler shows a box
 * and the event loop goes on.
 */
#include "forms/Dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QMenu>
#include <QMessageBox>

namespace forms {

QStringList TFileDialog::Descriptions() const
{
    QStringList out;
    const QStringList parts = Filter.split(QLatin1Char('|'));
    // Descriptions are the even parts; a trailing part with no patterns after it is skipped.
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i];
    return out;
}

QStringList TFileDialog::NameFilters() const
{
    // Qt reads the patterns from the parentheses; the dialog shows only the
    // description (HideNameFilterDetails), so each choice reads as designed.
    QStringList out;
    const QStringList parts = Filter.split(QLatin1Char('|'));
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QStringList patterns;
        for (const QString& p : parts[i + 1].split(QLatin1Char(';')))
            if (!p.trimmed().isEmpty())
                patterns << p.trimmed();
        // For example, "Text|*.txt; *.seq|All|*" gives "Text (*.txt *.seq)" and "All (*)".
        out << parts[i] + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
    }
    return out;
}

bool TFileDialog::Execute(QWidget* parent)
{
    QFileDialog dialog(parent ? parent : QApplication::activeWindow());
    dialog.setOption(QFileDialog::DontUseNativeDialog, true);
    dialog.setOption(QFileDialog::HideNameFilterDetails, true);
    if (kind_ == Kind::Open) {
        dialog.setAcceptMode(QFileDialog::AcceptOpen);
        dialog.setFileMode(QFileDialog::ExistingFile);
        dialog.setWindowTitle(QStringLiteral("Open"));
    } else {
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setFileMode(QFileDialog::AnyFile);
        dialog.setOption(QFileDialog::DontConfirmOverwrite, true);
        dialog.setWindowTitle(QStringLiteral("Save As"));
    }
    const QStringList filters = NameFilters();
    dialog.setNameFilters(filters);
    // A FilterIndex outside 1 to the filter count leaves Qt's own choice of filter.
    if (FilterIndex >= 1 && FilterIndex <= filters.size())
        dialog.selectNameFilter(filters[FilterIndex - 1]);
    if (!InitialDir.isEmpty())
        dialog.setDirectory(InitialDir);
    if (!FileName.isEmpty())
        dialog.selectFile(FileName);
    // On cancel, FileName and FilterIndex keep their earlier values.
    if (dialog.exec() != QDialog::Accepted)
        return false;
    const QStringList chosen = dialog.selectedFiles();
    if (chosen.isEmpty())
        return false;
    FileName = chosen.front();
    const QString chosenFilter = dialog.selectedNameFilter();
    qsizetype index = filters.indexOf(chosenFilter);
    // If the chosen filter matches none of the full strings, its position is looked up by
    // description. If that also fails, FilterIndex stays as it was.
    if (index < 0) {
        // With the details hidden, Qt names the filter by its description alone, trimmed.
        const QStringList descriptions = Descriptions();
        for (qsizetype i = 0; i < descriptions.size() && index < 0; ++i)
            if (descriptions[i].trimmed() == chosenFilter.trimmed())
                index = i;
    }
    if (index >= 0)
        FilterIndex = static_cast<int>(index) + 1;
    return true;
}

// The menu is parented to the widget, so Qt deletes it with that widget, not with this object.
TPopupMenu::TPopupMenu(QWidget* parent) : QObject(parent), menu_(new QMenu(parent)) {}

TPopupMenu::~TPopupMenu() = default;

QAction* TPopupMenu::AddItem(const QString& caption, std::function<void()> onClick)
{
    QAction* action = menu_->addAction(caption);
    // onClick is captured by value, so it outlives the caller's copy.
    QObject::connect(action, &QAction::triggered, this, [onClick] { RunHandler(onClick); });
    return action;
}

void TPopupMenu::Popup(int x, int y)
{
    menu_->popup(QPoint(x, y));
}

void ShowMessage(const QString& text)
{
    QMessageBox box(QMessageBox::NoIcon, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
}

void ShowException(const std::exception& error)
{
    // what() is decoded as local 8-bit text. The box is modal over the active window, if there is
    // one.
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(),
                    QString::fromLocal8Bit(error.what()), QMessageBox::Ok, QApplication::activeWindow());
    box.exec();
}

void RunHandler(const std::function<void()>& handler)
{
    // Only a std::exception keeps its message; any other thrown value reaches ShowException as a
    // runtime_error of its own.
    try {
        handler();
    } catch (const std::exception& e) {
        ShowException(e);
    } catch (...) {
        ShowException(std::runtime_error(""));
    }
}

}  // namespace forms
