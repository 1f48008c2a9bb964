#include "forms/Fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFontDatabase>
#include <QStringList>

namespace affine {

void AddBundledFonts()
{
    // The Windows zip carries the faces beside the program; a Debian install
    // has them from its packages and no such folder.
    const QDir fonts(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    if (!fonts.exists())
        return;
    for (const QString& file : fonts.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files))
        QFontDatabase::addApplicationFont(fonts.filePath(file));
}

QString MissingJapaneseFontWarning()
{
    if (!QFontDatabase::families(QFontDatabase::Japanese).isEmpty())
        return {};
    return QStringLiteral(
        "日本語のフォントがありません。fonts-ipafont-gothic と fonts-ipafont-mincho を入れてください / "
        "no Japanese font found, every label will show boxes: install fonts-ipafont-gothic and "
        "fonts-ipafont-mincho");
}

QFont DesignFont(const TFace& face, int pixels, bool bold, bool italic)
{
    QFont f(face.Family);
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

} // namespace affine
