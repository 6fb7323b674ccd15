#include "VantrelProcess.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <csignal>
#include <sys/resource.h>

namespace apptest {

ProcessRun RunVantrel(const QStringList& args, const RunOptions& options)
{
    QProcess p;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
        env.remove(QString::fromLatin1(name));
    p.setProcessEnvironment(env);
    if (!options.workingDir.isEmpty())
        p.setWorkingDirectory(options.workingDir);
    if (const long limit = options.fileSizeLimit; limit > 0) {
        p.setChildProcessModifier([limit] {
            struct rlimit lim {};
            ::getrlimit(RLIMIT_FSIZE, &lim);
            lim.rlim_cur = static_cast<rlim_t>(limit);
            ::setrlimit(RLIMIT_FSIZE, &lim);
            std::signal(SIGXFSZ, SIG_IGN);
        });
    }
    p.start(QStringLiteral(VANTREL_EXE), args);
    ProcessRun r;
    if (!p.waitForFinished(60000)) {
        p.kill();
        p.waitForFinished();
        r.crashed = true;
        return r;
    }
    r.crashed = p.exitStatus() != QProcess::NormalExit;
    r.exitCode = r.crashed ? -2 : p.exitCode();
    r.out = p.readAllStandardOutput();
    r.err = p.readAllStandardError();
    return r;
}

}  // namespace apptest
