#include "figure/LessonFile.h"

#include "util/RunError.h"

#include <QFile>
#include <QFileInfo>

#include <algorithm>

#ifdef Q_OS_UNIX
#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

namespace affine {

namespace {

[[noreturn]] void Unreadable(const QString& reason)
{
    throw ELessonError(TLessonFault::Unreadable, 0, reason.toStdString());
}

// The whole file, refused unread when it is no regular file: a pipe might
// never end and its open waits for a writer, a device might answer nothing.
// It is looked at before the open and again on what was opened, so that a
// file swapped for a pipe in between cannot make the open wait.
QByteArray FileBytes(const QString& path)
{
    QFile file;
#ifdef Q_OS_UNIX
    const QByteArray name = QFile::encodeName(path);
    struct stat before;
    if (::stat(name.constData(), &before) != 0)
        Unreadable(qt_error_string(errno));
    if (S_ISDIR(before.st_mode))
        throw ELessonError(TLessonFault::Folder);
    if (!S_ISREG(before.st_mode))
        throw ELessonError(TLessonFault::NotRegular);
    const int fd = ::open(name.constData(), O_RDONLY | O_NONBLOCK | O_NOCTTY | O_CLOEXEC);
    if (fd < 0)
        Unreadable(qt_error_string(errno));
    struct stat opened;
    if (::fstat(fd, &opened) != 0 || !S_ISREG(opened.st_mode)) {
        ::close(fd);
        throw ELessonError(TLessonFault::NotRegular);
    }
    if (!file.open(fd, QIODevice::ReadOnly, QFileDevice::AutoCloseHandle)) {
        ::close(fd);
        Unreadable(file.errorString());
    }
#else
    const QFileInfo info(path);
    if (info.isDir())
        throw ELessonError(TLessonFault::Folder);
    if (info.exists() && !info.isFile())
        throw ELessonError(TLessonFault::NotRegular);
    file.setFileName(path);
    if (!file.open(QIODevice::ReadOnly))
        Unreadable(file.errorString());
#endif
    // Refused before it is read whole; a file that grows meanwhile is read up to the limit.
    if (file.size() > MaxLessonFileBytes)
        throw ELessonError(TLessonFault::TooLarge);
    QByteArray bytes = file.read(MaxLessonFileBytes + 1);
    if (file.error() != QFileDevice::NoError)
        Unreadable(file.errorString());
    if (bytes.size() > MaxLessonFileBytes)
        throw ELessonError(TLessonFault::TooLarge);
    return bytes;
}

} // namespace

TLesson LessonOf(const TAffineState& S)
{
    TLesson L;
    L.Points.assign(S.Points + 1, S.Points + 1 + S.PointCount);
    for (int n = 1; n <= 2; ++n) {
        const TComposite& c = S.Composites[n];
        L.Composites[n - 1].Shown = c.Shown;
        L.Composites[n - 1].Steps.assign(c.Steps + 1, c.Steps + 1 + c.Top);
    }
    L.Current = S.Current;
    L.ColorIndex = S.ColorIndex;
    L.FigureKind = S.FigureKind;
    return L;
}

QByteArray LessonText(const TAffineState& S)
{
    const std::string text = WriteLesson(LessonOf(S));
    return QByteArray(text.data(), qsizetype(text.size()));
}

TLesson ReadLessonFile(const QString& Path, TComposites& Built)
{
    try {
        const QByteArray text = LessonTextIn(FileBytes(Path));
        return ReadLesson(std::string_view(text.constData(), std::size_t(text.size())), Built);
    } catch (const ELessonError& e) {
        throw e.WithPath(Path.toStdString());
    }
}

void PutLesson(TAffineState& S, const TLesson& L, TComposites& Built)
{
    std::copy(L.Points.begin(), L.Points.end(), S.Points + 1);
    S.PointCount = static_cast<std::uint16_t>(L.Points.size());
    for (int n = 1; n <= 2; ++n)
        S.Composites[n] = std::move(Built[n]);
    S.Current = static_cast<std::uint8_t>(L.Current);
    S.ColorIndex = static_cast<std::int8_t>(L.ColorIndex);
    S.FigureKind = static_cast<std::uint8_t>(L.FigureKind);
}

} // namespace affine
