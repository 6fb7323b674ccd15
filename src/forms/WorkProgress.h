// How far long work has come, in Qt's progress dialog with Cancel.
#pragma once

#include <QElapsedTimer>
#include <QString>
#include <cstdint>
#include <memory>

class QProgressDialog;
class QWidget;

namespace forms {

// Shown only for work that will take longer than `minimumDurationMs` (the
// dialog's own guess from the pace so far, or that long spent with no total);
// shorter work shows only the busy pointer. While the dialog is up it is
// modal, so no other command can start, and events are handled after every
// step, so the window stays responsive. Runs on the user-interface thread.
class WorkProgress {
public:
    // `what` says what is done with which file ("Reading genes.embl").
    WorkProgress(QWidget* parent, const QString& what, int minimumDurationMs);
    ~WorkProgress();
    WorkProgress(const WorkProgress&) = delete;
    WorkProgress& operator=(const WorkProgress&) = delete;

    // One step: `done` bytes of `total` (0 when not known). Returns false
    // once the user has cancelled.
    bool Step(std::uint64_t done, std::uint64_t total);
    bool Cancelled() const { return cancelled_; }

    // "12.3 MB of 40.0 MB", or "12.3 MB" without a total.
    static QString BytesText(std::uint64_t done, std::uint64_t total);

private:
    void show();

    QWidget* parent_;
    QString what_;
    int minimumDuration_;
    std::unique_ptr<QProgressDialog> dialog_;
    QElapsedTimer clock_;
    int value_ = -1;
    bool shown_ = false;
    bool cancelled_ = false;
};

}  // namespace forms
