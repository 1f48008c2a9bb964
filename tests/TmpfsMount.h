// A small file system of its own, for the faults an ordinary folder cannot
// show to the superuser, who writes everywhere: a read-only file system, a
// full disk. Unmounted when it goes out of scope.
#pragma once

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

// A command that ran and ended with status 0.
inline bool Run(const QStringList& command)
{
    QProcess p;
    p.start(command.first(), command.mid(1));
    return p.waitForFinished(10000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

struct TMount {
    QString Dir;
    bool Mounted = false;
    bool Mount(const QString& dir, const QString& options)
    {
        Dir = dir;
        Mounted = !QStandardPaths::findExecutable(QStringLiteral("mount")).isEmpty() &&
                  Run({QStringLiteral("mount"), QStringLiteral("-t"), QStringLiteral("tmpfs"), QStringLiteral("-o"),
                       options, QStringLiteral("tmpfs"), dir});
        return Mounted;
    }
    ~TMount()
    {
        if (Mounted)
            Run({QStringLiteral("umount"), Dir});
    }
};
