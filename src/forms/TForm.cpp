/*
 * TForm keeps the form library's outer geometry, frame included, on top of QWidget's client
 * geometry, converting through the frame extents. Those extents are known only once the window
 * shows, so showEvent reapplies any bounds and limits asked for earlier. ShowModal runs a nested
 * event loop, which closeEvent, SetModalResult and the destructor end.
 */
#include "forms/TForm.h"

#include <QCloseEvent>
#include <QEventLoop>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace forms {

// Qt::Window makes the form a top-level window even when it has a parent.
TForm::TForm(QWidget* parent) : QWidget(parent, Qt::Window)
{
    setAutoFillBackground(true);
    setBackgroundRole(QPalette::Button);  // the button-face colour
}

TForm::~TForm()
{
    // Quitting a running modal loop lets ShowModal return; its QPointer then finds the form gone
    // and yields mrCancel.
    if (loop_)
        loop_->quit();
}

int TForm::frameExtraWidth() const
{
    // This is zero before the window has a frame, so outer and client sizes are then equal.
    return frameGeometry().width() - geometry().width();
}

int TForm::frameExtraHeight() const
{
    return frameGeometry().height() - geometry().height();
}

int TForm::Left() const
{
    return frameGeometry().x();
}

int TForm::Top() const
{
    return frameGeometry().y();
}

int TForm::Width() const
{
    return frameGeometry().width();
}

int TForm::Height() const
{
    return frameGeometry().height();
}

void TForm::SetBounds(int left, int top, int width, int height)
{
    // For example, 400×300 asked before showing, with a 16×39 frame found later, ends as a 384×261
    // client.
    if (!isVisible())
        outerBounds_ = QRect(left, top, width, height);
    move(left, top);
    resize(width - frameExtraWidth(), height - frameExtraHeight());
}

void TForm::SetHeight(int height)
{
    resize(geometry().width(), height - frameExtraHeight());
}

void TForm::SetWidth(int width)
{
    resize(width - frameExtraWidth(), geometry().height());
}

void TForm::SetMaxWidth(int width)
{
    maxOuterWidth_ = width;
    // A width of 0 or less removes the limit.
    setMaximumWidth(width > 0 ? width - frameExtraWidth() : QWIDGETSIZE_MAX);
}

void TForm::SetMinHeight(int height)
{
    minOuterHeight_ = height;
    setMinimumHeight(height > 0 ? height - frameExtraHeight() : 0);
}

int TForm::ShowModal()
{
    modalResult_ = mrNone;
    setWindowModality(Qt::ApplicationModal);
    show();
    raise();
    activateWindow();
    QEventLoop loop;
    loop_ = &loop;
    // The QPointer detects the form being deleted inside the loop, after which its members must
    // not be touched.
    QPointer<TForm> self(this);
    loop.exec(QEventLoop::DialogExec);
    if (!self)
        return mrCancel;
    loop_ = nullptr;
    setWindowModality(Qt::NonModal);
    return modalResult_;
}

void TForm::SetModalResult(int result)
{
    modalResult_ = result;
    // On a modeless form the result is only stored.
    if (result != mrNone && loop_)
        close();
}

void TForm::Close()
{
    close();
}

void TForm::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // The frame is known once the window shows: the outer size and limits
    // asked for before then are made to hold with it.
    if (frameExtraWidth() == 0 && frameExtraHeight() == 0)
        return;
    if (maxOuterWidth_ > 0)
        setMaximumWidth(maxOuterWidth_ - frameExtraWidth());
    if (minOuterHeight_ > 0)
        setMinimumHeight(minOuterHeight_ - frameExtraHeight());
    if (outerBounds_.isValid()) {
        const QRect b = outerBounds_;
        outerBounds_ = QRect();
        move(b.topLeft());
        resize(b.width() - frameExtraWidth(), b.height() - frameExtraHeight());
    }
}

void TForm::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    emit Resized();
}

void TForm::closeEvent(QCloseEvent* event)
{
    emit Closing();
    QWidget::closeEvent(event);
    // Only an accepted close ends the modal loop; a rejected one keeps the form up.
    if (event->isAccepted() && loop_)
        loop_->quit();
}

void TForm::keyPressEvent(QKeyEvent* event)
{
    if (defaultButton_ && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter)
        && (event->modifiers() & ~Qt::KeypadModifier) == Qt::NoModifier && defaultButton_->isEnabled()) {
        defaultButton_->click();
        return;
    }
    // Escape closes nothing: no window here has a cancel button.
    QWidget::keyPressEvent(event);
}

void Place(QWidget* control, int left, int top, int width, int height)
{
    control->setGeometry(left, top, width, height);
}

void SetTextColor(QWidget* control, const QColor& color)
{
    QPalette pal = control->palette();
    pal.setColor(QPalette::WindowText, color);
    pal.setColor(QPalette::ButtonText, color);
    pal.setColor(QPalette::Text, color);
    control->setPalette(pal);
}

}  // namespace forms
