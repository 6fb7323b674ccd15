// Acts on the next modal window (dialog, message box, edit window) that
// shows while the hook lives. The hook is made before the command that opens
// the window; it watches from its construction to its destruction, so
// nothing of one test case can fire in another.
//
//     apptest::ModalHook hook([&](QWidget* box) { ...; box->close(); });
//     QTest::mouseClick(button, Qt::LeftButton);
//     QVERIFY(hook.waitRan());
#pragma once

#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <functional>

namespace apptest {

class [[nodiscard]] ModalHook {
public:
    // `action` runs once, on the first modal window that shows and becomes
    // the active window after the hook is made (a modal window already
    // showing then is not taken). The action must close the window.
    explicit ModalHook(std::function<void(QWidget*)> action);
    ~ModalHook();
    ModalHook(const ModalHook&) = delete;
    ModalHook& operator=(const ModalHook&) = delete;

    // True once the action has run.
    bool ran() const { return ran_; }
    // Lets events run until the action has run; false if it did not within
    // `timeoutMs`.
    bool waitRan(int timeoutMs = 5000);

private:
    void look();

    std::function<void(QWidget*)> action_;
    QPointer<QWidget> before_;  // the modal window showing when the hook was made
    QTimer timer_;
    bool ran_ = false;
};

}  // namespace apptest
