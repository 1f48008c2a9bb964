#include "forms/WorkAtQuit.h"

#include "figure/FileWrite.h"
#include "figure/LessonFile.h"
#include "figure/RecentLessons.h"
#include "forms/FormAffine.h"
#include "util/RunError.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QSessionManager>
#include <QSocketNotifier>

#ifdef Q_OS_UNIX
#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>
#endif

using namespace Qt::StringLiterals;

namespace affine {

void WriteWorkAtQuit(TFormAffine& Window)
{
    // A run that only looked (or opened a file at start-up and left it as
    // it was) keeps the work of the run before, which may be the one a
    // teacher wants back.
    if (Window.History.Added() == 0)
        return;
    try {
        QDir().mkpath(StateFolder());
        // The folder is the program's own: a kept work it may no longer
        // write (made unreadable or read-only) is replaced all the same,
        // which the save, keeping what was there, would refuse.
        const QFileInfo last(LastWorkPath());
        if (last.isFile() && !last.isWritable())
            QFile::remove(last.filePath());
        WriteWhole(LessonText(Window.State()), LastWorkPath());
        TRecentLessons recent = ReadRecentLessons();
        recent.WorkFrom = Window.Document.Path();
        recent.WorkFromStamp = Window.Document.Stamp();
        recent.WorkDiffered = Window.Document.Modified(Window.State(), Window.History);
        WriteRecentLessons(recent);
    } catch (const ERunError& e) {
        qWarning("%s", e.Text());
    } catch (const std::exception& e) {
        qWarning("%s", e.what());
    }
}

void KeepWorkAtQuit(QApplication& App, TFormAffine& Window)
{
    QObject::connect(&App, &QCoreApplication::aboutToQuit, &Window, [&Window] { WriteWorkAtQuit(Window); });
    QObject::connect(&App, &QGuiApplication::commitDataRequest, &Window,
                     [&Window](QSessionManager&) { WriteWorkAtQuit(Window); });
}

#ifdef Q_OS_UNIX
namespace {
int TerminatePipe[2] = {-1, -1};

extern "C" void OnTerminate(int)
{
    const char byte = 1;
    [[maybe_unused]] const ssize_t n = ::write(TerminatePipe[1], &byte, 1);
}
} // namespace
#endif

void QuitOnTerminate(QApplication& App)
{
#ifdef Q_OS_UNIX
    if (TerminatePipe[0] >= 0 || ::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, TerminatePipe) != 0)
        return;
    // A handler that cannot write (a full pipe) must not block.
    ::fcntl(TerminatePipe[1], F_SETFL, O_NONBLOCK);
    auto* notifier = new QSocketNotifier(TerminatePipe[0], QSocketNotifier::Read, &App);
    QObject::connect(notifier, &QSocketNotifier::activated, &App, [] {
        char byte;
        [[maybe_unused]] const ssize_t n = ::read(TerminatePipe[0], &byte, 1);
        QCoreApplication::quit();
    });
    struct sigaction action = {};
    action.sa_handler = OnTerminate;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    ::sigaction(SIGTERM, &action, nullptr);
#else
    (void)App;
#endif
}

void OpenLastWorkClick(TFormAffine& Window)
{
    Window.Command(TFormAffine::TInStroke::Refused, [&Window] {
        const TRecentLessons recent = ReadRecentLessons();
        const TLessonDocument before = Window.Document;
        Window.ReplaceWork(LastWorkPath());
        // A file removed since (in a browser, every file lives only as long
        // as its page) is no file to save back to: Ctrl+S then asks where.
        if (recent.WorkFrom.isEmpty() || !QFileInfo(recent.WorkFrom).isFile())
            Window.Document.Drop();
        else
            Window.Document.Take(recent.WorkFrom, recent.WorkFromStamp, recent.WorkDiffered, Window.State(),
                                 Window.History);
        Window.OpenedFiles.Opened(Window.History.Position(), before, Window.Document);
        Window.PresentWork();
    });
}

} // namespace affine
