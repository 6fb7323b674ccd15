// Runs the built program as users run it: a process of its own, with no
// display at all (neither DISPLAY nor QT_QPA_PLATFORM set).
#pragma once

#include <QByteArray>
#include <QString>
#include <QStringList>

namespace apptest {

struct ProcessRun {
    int exitCode = -1;     // -1: it did not end in time; -2: it crashed
    bool crashed = false;  // killed by a signal or stopped for running too long
    QByteArray out;
    QByteArray err;
};

struct RunOptions {
    QString workingDir;       // empty: the test's own
    long fileSizeLimit = 0;  // > 0: caps the size of any file it writes
};

ProcessRun RunVantrel(const QStringList& args, const RunOptions& options = {});

}  // namespace apptest
