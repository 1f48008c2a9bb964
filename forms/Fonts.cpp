#include "forms/Fonts.h"

#include <QStringList>

namespace affine {

void InstallFontSubstitutions()
{
    QFont::insertSubstitutions(FaceGothic, QStringList{QStringLiteral("IPAGothic")});
    QFont::insertSubstitutions(FacePGothic, QStringList{QStringLiteral("IPAPGothic")});
    QFont::insertSubstitutions(FaceMincho, QStringList{QStringLiteral("IPAMincho")});
    QFont::insertSubstitutions(FacePMincho, QStringList{QStringLiteral("IPAPMincho")});
}

QFont DesignFont(const QString& face, int pixels, bool bold, bool italic)
{
    QFont f(face);
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setItalic(italic);
    return f;
}

} // namespace affine
