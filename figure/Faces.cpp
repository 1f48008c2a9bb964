/*
 * Qualifies the family with its foundry only where Qt lists that exact pairing.
 */
#include "figure/Faces.h"

#include <QFontDatabase>
#include <QStringList>

namespace affine {

QString FamilyToAsk(const TFace& face)
{
    if (face.Foundry.isEmpty())
        return face.Family;
    const QString qualified = face.Family + QStringLiteral(" [") + face.Foundry + QLatin1Char(']');
    return QFontDatabase::families().contains(qualified) ? qualified : face.Family;
}

} // namespace affine
