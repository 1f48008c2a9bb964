/*
 * Takes a file's stamp from the system and turns it to and from one line of text. On Unix, stat
 * gives nanosecond times plus device and inode. Elsewhere, QFileInfo gives milliseconds scaled to
 * nanoseconds and leaves device and inode at zero.
 */
#include "figure/FileStamp.h"

#include <QDateTime>
#include <QFile>
#include <QFileInfo>

#include <sstream>

#ifdef Q_OS_UNIX
#include <sys/stat.h>
#endif

namespace affine {

TFileStamp TFileStamp::Of(const QString& Path)
{
    TFileStamp s;
#ifdef Q_OS_UNIX
    struct stat st;
    if (::stat(QFile::encodeName(Path).constData(), &st) != 0)
        return s;
    s.Exists = true;
    s.Size = st.st_size;
    s.ModifiedNs = std::int64_t(st.st_mtim.tv_sec) * 1000000000 + st.st_mtim.tv_nsec;
    s.Device = st.st_dev;
    s.Inode = st.st_ino;
#else
    const QFileInfo info(Path);
    if (!info.exists())
        return s;
    s.Exists = true;
    s.Size = info.size();
    s.ModifiedNs = info.lastModified().toMSecsSinceEpoch() * 1000000;
#endif
    return s;
}

std::string TFileStamp::Text() const
{
    if (!Exists)
        return "none";
    std::ostringstream out;
    out << Size << ' ' << ModifiedNs << ' ' << Device << ' ' << Inode;
    return out.str();
}

TFileStamp TFileStamp::FromText(const std::string& Text)
{
    TFileStamp s;
    std::istringstream in(Text);
    // Needs exactly four numbers: "none", a short text or anything left after them reads back as
    // the default stamp, a file not there.
    if (!(in >> s.Size >> s.ModifiedNs >> s.Device >> s.Inode))
        return {};
    std::string rest;
    if (in >> rest)
        return {};
    s.Exists = true;
    return s;
}

} // namespace affine
