#include "forms/WorkProgress.h"

#include <QApplication>
#include <QCursor>
#include <QLocale>
#include <QProgressDialog>
#include <algorithm>

namespace forms {

namespace {
// The bar moves in steps of a thousandth, so the dialog is redrawn at most a
// thousand times however large the file.
constexpr int kSteps = 1000;
}  // namespace

WorkProgress::WorkProgress(QWidget* parent, const QString& what, int minimumDurationMs)
    : parent_(parent), what_(what), minimumDuration_(minimumDurationMs)
{
    clock_.start();
}

WorkProgress::~WorkProgress()
{
    if (shown_)
        QApplication::restoreOverrideCursor();
}

QString WorkProgress::BytesText(std::uint64_t done, std::uint64_t total)
{
    const QLocale locale = QLocale::system();
    const QString doneText = locale.formattedDataSize(static_cast<qint64>(done), 1, QLocale::DataSizeSIFormat);
    if (total == 0)
        return doneText;
    return QStringLiteral("%1 of %2").arg(doneText,
                                          locale.formattedDataSize(static_cast<qint64>(total), 1, QLocale::DataSizeSIFormat));
}

void WorkProgress::show()
{
    shown_ = true;
    dialog_->show();
    // Over the dialog the pointer says that the program is busy but takes clicks.
    QApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
}

bool WorkProgress::Step(std::uint64_t done, std::uint64_t total)
{
    if (cancelled_)
        return false;
    if (!dialog_) {
        dialog_ = std::make_unique<QProgressDialog>(parent_);
        dialog_->setWindowTitle(QApplication::applicationDisplayName());
        dialog_->setWindowModality(Qt::ApplicationModal);
        dialog_->setMinimumDuration(minimumDuration_);
        dialog_->setAutoClose(false);
        dialog_->setAutoReset(false);
        dialog_->setRange(0, total ? kSteps : 0);
        dialog_->setLabelText(what_ + QLatin1Char('\n') + BytesText(done, total));
        dialog_->setValue(0);  // starts the dialog's clock
    }
    const int value = total ? static_cast<int>(static_cast<double>(std::min(done, total)) * kSteps / static_cast<double>(total)) : 0;
    if (value != value_) {
        value_ = value;
        dialog_->setLabelText(what_ + QLatin1Char('\n') + BytesText(done, total));
        // Decides by the pace so far whether the work is long enough to show.
        dialog_->setValue(value);
        if (dialog_->isVisible() && !shown_) {
            shown_ = true;
            QApplication::setOverrideCursor(QCursor(Qt::BusyCursor));
        }
    }
    // Without a total the dialog cannot guess: it shows once that long has passed.
    if (!shown_ && clock_.elapsed() >= minimumDuration_)
        show();
    // Events only once the modal dialog is up: before that a click could start
    // another command in the middle of this one.
    if (shown_)
        QCoreApplication::processEvents();
    // Cancel, Escape or the close box: the dialog is gone and the work stops.
    if (dialog_->wasCanceled() || (shown_ && !dialog_->isVisible()))
        cancelled_ = true;
    return !cancelled_;
}

}  // namespace forms
