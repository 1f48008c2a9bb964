#include "figure/FileWrite.h"

#include "util/RunError.h"

#include <QFileInfo>
#include <QSaveFile>

#include <cerrno>

namespace affine {

namespace {

// A full quota reads as a full disk; Windows has no errno of its own for it.
bool IsDiskFull(int err)
{
#ifdef EDQUOT
    if (err == EDQUOT)
        return true;
#endif
    return err == ENOSPC;
}

// The system's reason for a failed write, as far as it tells one.
TWriteFault FaultOf(const QString& path, QFileDevice::FileError error, int err)
{
    if (IsDiskFull(err) || error == QFileDevice::ResourceError)
        return TWriteFault::DiskFull;
    const QFileInfo file(path);
    if (!QFileInfo(file.absolutePath()).isDir())
        return TWriteFault::NoFolder;
    if (err == EACCES || err == EPERM || err == EROFS || (file.exists() && !file.isWritable()))
        return TWriteFault::NoPermission;
    return TWriteFault::Other;
}

} // namespace

void WriteWhole(const QByteArray& Bytes, const QString& Path)
{
    QSaveFile file(Path);
    // errno is read right after the call that failed: Qt leaves it as the
    // system call set it.
    const auto fail = [&](int err) {
        const TWriteFault fault = FaultOf(Path, file.error(), err);
        throw EWriteError(fault, Path.toStdString(),
                          fault == TWriteFault::Other ? file.errorString().toStdString() : std::string());
    };
    errno = 0;
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered))
        fail(errno);
    for (qint64 done = 0; done < Bytes.size();) {
        errno = 0;
        const qint64 n = file.write(Bytes.constData() + done, Bytes.size() - done);
        if (n <= 0)
            fail(errno);
        done += n;
    }
    errno = 0;
    if (!file.commit())
        fail(errno);
}

} // namespace affine
