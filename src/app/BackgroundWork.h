// Work of the sequence tools done off the window's thread, so the window
// stays responsive: one job at a time; a new one stops the one before.
#pragma once

#include <QPointer>
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

class QObject;

class BackgroundWork {
public:
    // The work gets a flag that says it is no longer wanted (it may then give
    // up); it returns what to do with its result, which runs on the thread
    // of `context`, unless the work was stopped or replaced in the meantime.
    using Work = std::function<std::function<void()>(const std::atomic<bool>& stop)>;

    explicit BackgroundWork(QObject* context) : context_(context) {}
    ~BackgroundWork() { Stop(); }
    BackgroundWork(const BackgroundWork&) = delete;
    BackgroundWork& operator=(const BackgroundWork&) = delete;

    void Start(Work work);
    // Stops the job under way (waiting for it to give up); its result is dropped.
    void Stop();
    bool Busy() const { return done_ && !done_->load(); }

private:
    QPointer<QObject> context_;
    std::thread thread_;
    std::shared_ptr<std::atomic<bool>> stop_;
    std::shared_ptr<std::atomic<bool>> done_;  // set once the job's result is handed over or dropped
};
