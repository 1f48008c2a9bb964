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

namespace affine {

namespace {

// The page watches this folder (web/index.html names it too).
const QString LessonFolder = QStringLiteral("/授業");

} // namespace

std::function<void(QWidget*, const QString&, const QString&, const QString&, TPathAnswer)> AskSavePath =
    [](QWidget*, const QString&, const QString& file, const QString&, TPathAnswer answer) {
        QDir().mkpath(LessonFolder);
        answer(LessonFolder + u'/' + QFileInfo(file).fileName());
    };

std::function<void(QWidget*, const QString&, const QString&, const QString&, TPathAnswer)> AskOpenPath =
    [](QWidget*, const QString&, const QString&, const QString& filter, TPathAnswer answer) {
        // Answered only when a file was chosen: the browser tells nothing of a cancel.
        QFileDialog::getOpenFileContent(filter, [answer](const QString& name, const QByteArray& content) {
            if (name.isEmpty())
                return;
            QDir().mkpath(LessonFolder);
            const QString path = LessonFolder + u'/' + QFileInfo(name).fileName();
            QFile f(path);
            if (!f.open(QIODevice::WriteOnly) || f.write(content) != content.size())
                return;
            f.close();
            answer(path);
        });
    };

QString DefaultSaveFolder() { return LessonFolder; }

} // namespace affine
