// The file dialogs in a browser page, where the program reaches none of the
// user's files: the browser's own dialog chooses a file to open, whose bytes
// are put in the page's lesson folder and opened from there; a file to save
// (of the type chosen in a small dialog) is written into that folder, and the
// page hands every file written there to the browser as a download
// (web/index.html), an overwriting save too.
#include "forms/FileAsk.h"

#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QInputDialog>
#include <QRegularExpression>
#include <QStringList>

#include <emscripten.h>

#include <algorithm>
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

// The browser names and places a download itself: only the file's type is
// asked, among the filter's, the suggested file's first.
std::function<void(QWidget*, const QString&, const QString&, const QString&, TPathAnswer)> AskSavePath =
    [](QWidget* parent, const QString& caption, const QString& file, const QString& filter, TPathAnswer answer) {
        const QFileInfo suggested(file);
        QStringList types = filter.split(QStringLiteral(";;"), Qt::SkipEmptyParts);
        const auto ours = std::find_if(types.begin(), types.end(), [&](const QString& t) {
            return t.contains(QStringLiteral("*.") + suggested.suffix() + u')');
        });
        if (ours != types.end())
            std::rotate(types.begin(), ours, ours + 1);
        auto* ask = new QInputDialog(parent);
        ask->setAttribute(Qt::WA_DeleteOnClose);
        ask->setWindowModality(Qt::WindowModal);
        ask->setWindowTitle(caption);
        ask->setLabelText(QStringLiteral("保存する形式"));
        ask->setComboBoxItems(types);
        ask->setComboBoxEditable(false);
        QObject::connect(ask, &QDialog::finished, ask, [ask, base = suggested.completeBaseName(), answer](int result) {
            if (result != QDialog::Accepted) {
                answer(QString());
                return;
            }
            static const QRegularExpression pattern(QStringLiteral(R"(\*(\.\w+)\))"));
            const QRegularExpressionMatch type = pattern.match(ask->textValue());
            QDir().mkpath(LessonFolder);
            answer(LessonFolder + u'/' + base + (type.hasMatch() ? type.captured(1) : QString()));
        });
        ask->open();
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
