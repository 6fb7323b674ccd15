#include "BackgroundWork.h"

#include <QMetaObject>
#include <QObject>
#include <utility>

void BackgroundWork::Start(Work work)
{
    Stop();
    stop_ = std::make_shared<std::atomic<bool>>(false);
    done_ = std::make_shared<std::atomic<bool>>(false);
    QObject* context = context_.data();
    thread_ = std::thread([work = std::move(work), stop = stop_, done = done_, context] {
        std::function<void()> finish = work(*stop);
        if (stop->load() || !finish || !context) {
            done->store(true);
            return;
        }
        // Queued to the window's thread; dropped with the window if it goes first
        // (its destructor waits for this thread, so `context` is still alive here).
        QMetaObject::invokeMethod(
            context,
            [finish = std::move(finish), stop, done] {
                done->store(true);
                if (!stop->load())
                    finish();
            },
            Qt::QueuedConnection);
    });
}

void BackgroundWork::Stop()
{
    if (stop_)
        stop_->store(true);
    if (thread_.joinable())
        thread_.join();
    if (done_)
        done_->store(true);
}
