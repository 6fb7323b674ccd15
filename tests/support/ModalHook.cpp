#include "ModalHook.h"

#include <QApplication>
#include <QTest>

namespace apptest {

ModalHook::ModalHook(std::function<void(QWidget*)> action)
    : action_(std::move(action)), before_(QApplication::activeModalWidget())
{
    // A modal window runs its own event loop, so the hook looks from a timer
    // of that loop rather than from the code that opened the window.
    timer_.setInterval(10);
    QObject::connect(&timer_, &QTimer::timeout, [this] { look(); });
    timer_.start();
}

ModalHook::~ModalHook()
{
    timer_.stop();
}

bool ModalHook::waitRan(int timeoutMs)
{
    return ran_ || QTest::qWaitFor([this] { return ran_; }, timeoutMs);
}

void ModalHook::look()
{
    QWidget* modal = QApplication::activeModalWidget();
    if (before_ && !before_->isVisible())
        before_ = nullptr;
    // Acted on once it is the active window, as a user's keys and clicks
    // would reach it; its focus is in place by then.
    if (!modal || !modal->isVisible() || modal == before_ || !modal->isActiveWindow())
        return;
    timer_.stop();
    ran_ = true;
    action_(modal);
}

}  // namespace apptest
