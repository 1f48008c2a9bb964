#include "forms/FileAsk.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace affine {

std::function<QString(QWidget*, const QString&, const QString&, const QString&)> AskSavePath =
    [](QWidget* parent, const QString& caption, const QString& file, const QString& filter) {
        return QFileDialog::getSaveFileName(parent, caption, file, filter);
    };

std::function<QString(QWidget*, const QString&, const QString&, const QString&)> AskOpenPath =
    [](QWidget* parent, const QString& caption, const QString& folder, const QString& filter) {
        return QFileDialog::getOpenFileName(parent, caption, folder, filter);
    };

QString DefaultSaveFolder()
{
    const QString folder = QStandardPaths::writableLocation(QStandardPaths::PicturesLocation);
    return folder.isEmpty() || !QDir(folder).exists() ? QDir::homePath() : folder;
}

} // namespace affine
