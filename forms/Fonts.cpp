#include "forms/Fonts.h"

#include <QFontDatabase>
#include <QStringList>

namespace affine {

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
