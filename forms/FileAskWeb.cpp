// The file dialogs in a browser page, where the program reaches none of the
// user's files: the browser's own dialog chooses a file to open, whose bytes
// are put in the page's lesson folder and opened from there; a file to save
// is written into that folder, and the page hands every file written there
// to the browser as a download (web/index.html), an overwriting save too.
#include "forms/FileAsk.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>

#include <emscripten.h>

#include <utility>

namespace affine {

namespace {

// The page watches this folder (web/index.html names it too).
const QString LessonFolder = QStringLiteral("/授業");

// The open waiting for the browser's dialog: answered with the file, or
// empty when the page tells that the dialog was cancelled (Qt tells nothing).
TPathAnswer PendingOpen;

} // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void affinep_open_cancelled()
{
    if (TPathAnswer answer = std::exchange(PendingOpen, {}))
        answer(QString());
}

std::function<void(QWidget*, const QString&, const QString&, const QString&, TPathAnswer)> AskSavePath =
    [](QWidget*, const QString&, const QString& file, const QString&, TPathAnswer answer) {
        QDir().mkpath(LessonFolder);
        answer(LessonFolder + u'/' + QFileInfo(file).fileName());
    };

std::function<void(QWidget*, const QString&, const QString&, const QString&, TPathAnswer)> AskOpenPath =
    [](QWidget*, const QString&, const QString&, const QString& filter, TPathAnswer answer) {
        PendingOpen = std::move(answer);
        QFileDialog::getOpenFileContent(filter, [](const QString& name, const QByteArray& content) {
            TPathAnswer answer = std::exchange(PendingOpen, {});
            if (!answer)
                return;
            QDir().mkpath(LessonFolder);
            const QString path = LessonFolder + u'/' + QFileInfo(name).fileName();
            QFile f(path);
            const bool written = !name.isEmpty() && f.open(QIODevice::WriteOnly) && f.write(content) == content.size();
            f.close();
            answer(written ? path : QString());
        });
    };

QString DefaultSaveFolder() { return LessonFolder; }

} // namespace affine
