/*
 * Runs one program with standard output and error merged, waits up to timeoutMs, and returns its
 * exit code and output, or code -1 after a kill or crash.
 */
#include "ProcessRun.h"

#include <QProcess>

ProcessRun RunProcess(const QString &program, const QStringList &arguments, int timeoutMs)
{
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, arguments);
    ProcessRun r;
    if (!p.waitForFinished(timeoutMs)) {
        p.kill();
        // Waits again after the kill so the process has ended before the QProcess object is
        // destroyed.
        p.waitForFinished();
        r.output = QStringLiteral("timed out");
        return r;
    }
    r.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    r.output = QString::fromLocal8Bit(p.readAll());
    return r;
}
