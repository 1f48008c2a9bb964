#include "figure/RecentLessons.h"

#include "figure/FileWrite.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStandardPaths>

#include <algorithm>

using namespace Qt::StringLiterals;

namespace affine {

namespace {

constexpr char Head[] = "affinep-recent 1";
// Far more than a list of eight paths: a larger file is no list of ours.
constexpr qint64 MaxBytes = 1 << 20;

// A file name as bytes, one line of ASCII. On Unix the name's own bytes (a
// name need not be UTF-8); Windows' names are UTF-16, which its 8-bit code
// page cannot hold ("授業" came back as "??"), so there UTF-8.
#ifdef Q_OS_WIN
QByteArray NameBytes(const QString& path) { return path.toUtf8(); }
QString NameOf(const QByteArray& bytes) { return QString::fromUtf8(bytes); }
#else
QByteArray NameBytes(const QString& path) { return QFile::encodeName(path); }
QString NameOf(const QByteArray& bytes) { return QFile::decodeName(bytes); }
#endif
QByteArray Encoded(const QString& path) { return NameBytes(path).toPercentEncoding("/"); }
QString Decoded(const QByteArray& text) { return NameOf(QByteArray::fromPercentEncoding(text)); }

} // namespace

void TRecentLessons::Note(const QString& Path)
{
    Files.removeAll(Path);
    Files.prepend(Path);
    while (Files.size() > MaxFiles)
        Files.removeLast();
}

void TRecentLessons::Remove(const QString& Path) { Files.removeAll(Path); }

QByteArray TRecentLessons::Text() const
{
    QByteArray out = QByteArray(Head) + '\n';
    if (!WorkFrom.isEmpty()) {
        out += "from " + Encoded(WorkFrom) + '\n';
        out += "stamp " + QByteArray::fromStdString(WorkFromStamp.Text()) + '\n';
        out += QByteArray("differed ") + (WorkDiffered ? '1' : '0') + '\n';
    }
    for (const QString& f : Files)
        out += "file " + Encoded(f) + '\n';
    return out;
}

TRecentLessons TRecentLessons::FromText(const QByteArray& Text)
{
    TRecentLessons r;
    QList<QByteArray> lines = Text.split('\n');
    // The last piece follows the last line end: empty, or a line cut short.
    lines.removeLast();
    if (lines.isEmpty() || lines.front() != Head)
        return r;
    for (qsizetype i = 1; i < lines.size(); ++i) {
        const QByteArray& line = lines[i];
        const qsizetype space = line.indexOf(' ');
        const QByteArray key = line.left(space), value = space < 0 ? QByteArray() : line.mid(space + 1);
        if (key == "from")
            r.WorkFrom = Decoded(value);
        else if (key == "stamp")
            r.WorkFromStamp = TFileStamp::FromText(value.toStdString());
        else if (key == "differed")
            r.WorkDiffered = value != "0";
        else if (key == "file" && !value.isEmpty() && r.Files.size() < MaxFiles && !r.Files.contains(Decoded(value)))
            r.Files << Decoded(value);
    }
    return r;
}

QString StateFolder()
{
    // Qt 6.4 knows no state location: the XDG base directory rule, by hand.
    // Honoured on Windows too when it is set, as the tests set it.
    const QString state = qEnvironmentVariable("XDG_STATE_HOME");
    if (QDir::isAbsolutePath(state))
        return state + u"/affinep"_s;
#ifdef Q_OS_WIN
    return QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation);
#else
    return QDir::homePath() + u"/.local/state/affinep"_s;
#endif
}

QString LastWorkPath() { return StateFolder() + u"/last-work.affinep"_s; }
QString RecentPath() { return StateFolder() + u"/recent"_s; }

TRecentLessons ReadRecentLessons()
{
    // Read at every start: anything but a regular file (a pipe would make
    // the open wait for a writer) is no list.
    if (!QFileInfo(RecentPath()).isFile())
        return {};
    QFile file(RecentPath());
    if (!file.open(QIODevice::ReadOnly) || file.size() > MaxBytes)
        return {};
    return TRecentLessons::FromText(file.read(MaxBytes));
}

void WriteRecentLessons(const TRecentLessons& Recent)
{
    QDir().mkpath(StateFolder());
    WriteWhole(Recent.Text(), RecentPath());
}

} // namespace affine
