// A file dropped on the window opens as a lesson, as Ctrl+O would open it.
#include "forms/FormAffine.h"

#include <QDragEnterEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QUrl>

using namespace Qt::StringLiterals;

namespace affine {

namespace {

// The first local file of a drag, if any.
QString DroppedFile(const QMimeData* data)
{
    if (!data || !data->hasUrls())
        return {};
    for (const QUrl& url : data->urls())
        if (url.isLocalFile())
            return url.toLocalFile();
    return {};
}

} // namespace

void TFormAffine::dragEnterEvent(QDragEnterEvent* event)
{
    // During a command (a replay serves the window system) a drop could not
    // be opened: the pointer says so rather than the file being let fall.
    if (!CommandsRefused() && !DroppedFile(event->mimeData()).isEmpty())
        event->acceptProposedAction();
}

void TFormAffine::dropEvent(QDropEvent* event)
{
    const QString path = DroppedFile(event->mimeData());
    if (path.isEmpty())
        return;
    event->acceptProposedAction();
    // Opened once the drop is over: the message of a bad file must not keep
    // the other program's drag waiting.
    QMetaObject::invokeMethod(
        this, [this, path] { Command(TInStroke::Refused, [this, path] { OpenLesson(path); }); }, Qt::QueuedConnection);
}

} // namespace affine
