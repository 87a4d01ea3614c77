#pragma once
#include <QString>
#include <QStringList>

// Runs a program to its end and keeps its exit code and its output (standard
// output and error merged). A program that does not end in time is killed
// and reported with code -1 and the output "timed out"; so is one that
// crashed or could not start.
struct ProcessRun {
    int code = -1;
    QString output;
};

ProcessRun RunProcess(const QString &program, const QStringList &arguments, int timeoutMs = 90000);
