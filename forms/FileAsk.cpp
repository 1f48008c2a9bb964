#include "forms/FileAsk.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace affine {

namespace {

// The dialog Qt's getSaveFileName and getOpenFileName would run, opened
// instead: modal over the whole application as theirs is, deleted once
// answered.
void AskFile(QWidget* parent, const QString& caption, const QString& place, const QString& filter,
             QFileDialog::AcceptMode mode, TPathAnswer answer)
{
    auto* dialog = new QFileDialog(parent, caption, place, filter);
    dialog->setAcceptMode(mode);
    dialog->setFileMode(mode == QFileDialog::AcceptSave ? QFileDialog::AnyFile : QFileDialog::ExistingFile);
    QObject::connect(dialog, &QDialog::finished, dialog, [dialog, answer = std::move(answer)](int result) {
        const QStringList chosen = dialog->selectedFiles();
        const QString path = result == QDialog::Accepted && !chosen.isEmpty() ? chosen.first() : QString();
        // Answered once the dialog is gone, as Qt's own functions return:
        // it keeps its state (the folder last seen) in the user's settings
        // as it goes, which may make the very folder of a first save.
        QMetaObject::invokeMethod(
            dialog,
            [dialog, answer, path] {
                delete dialog;
                answer(path);
            },
            Qt::QueuedConnection);
    });
    dialog->setWindowModality(Qt::ApplicationModal);
    dialog->show();
}

} // namespace

std::function<void(QWidget*, const QString&, const QString&, const QString&, TPathAnswer)> AskSavePath =
    [](QWidget* parent, const QString& caption, const QString& file, const QString& filter, TPathAnswer answer) {
        AskFile(parent, caption, file, filter, QFileDialog::AcceptSave, std::move(answer));
    };

std::function<void(QWidget*, const QString&, const QString&, const QString&, TPathAnswer)> AskOpenPath =
    [](QWidget* parent, const QString& caption, const QString& folder, const QString& filter, TPathAnswer answer) {
        AskFile(parent, caption, folder, filter, QFileDialog::AcceptOpen, std::move(answer));
    };

QString DefaultSaveFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return folder.isEmpty() || !QDir(folder).exists() ? QDir::homePath() : folder;
}

} // namespace affine
