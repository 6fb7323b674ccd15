// A top-level window with the form library's geometry, modal show and events.
#pragma once

#include <QWidget>

class QEventLoop;
class QPushButton;

namespace forms {

// Modal results.
enum : int { mrNone = 0, mrOk = 1, mrCancel = 2 };

class TForm : public QWidget {
    Q_OBJECT
public:
    explicit TForm(QWidget* parent = nullptr);
    ~TForm() override;

    // Outer geometry: the window frame included, on the screen.
    int Left() const;
    int Top() const;
    int Width() const;
    int Height() const;
    void SetBounds(int left, int top, int width, int height);
    void SetHeight(int height);
    void SetWidth(int width);

    // Limits of the outer size; 0 means none.
    void SetMaxWidth(int width);
    void SetMinHeight(int height);

    // Shows the window modally and returns its modal result once it has
    // closed (mrNone when it was closed by its close box).
    int ShowModal();
    bool IsModal() const { return loop_ != nullptr; }
    int ModalResult() const { return modalResult_; }
    // A non-zero result closes a modal window.
    void SetModalResult(int result);
    void Close();

    // Enter presses this button, wherever the focus is in the window.
    void SetDefaultButton(QPushButton* button) { defaultButton_ = button; }

signals:
    void Resized();  // after every change of the window's size
    void Closing();  // whichever way the window closes

protected:
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    int frameExtraWidth() const;
    int frameExtraHeight() const;

    QEventLoop* loop_ = nullptr;
    int modalResult_ = mrNone;
    QPushButton* defaultButton_ = nullptr;
    QRect outerBounds_;  // asked for before the frame was known; applied again once shown
    int maxOuterWidth_ = 0;
    int minOuterHeight_ = 0;
};

// Places a control inside its parent's client area.
void Place(QWidget* control, int left, int top, int width, int height);

// Sets a control's text colour.
void SetTextColor(QWidget* control, const QColor& color);

}  // namespace forms
