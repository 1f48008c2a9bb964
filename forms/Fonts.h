// The faces the windows are designed in, under the names the design gives
// them, and the family that shows each one here. Fonts ask for the family
// itself: Qt has fontconfig search a fallback list for every family name it
// is given, and for a Windows name that no Debian package aliases that search
// is spent for nothing (it was a fifth of the work up to the first frame).
#pragma once

#include <QFont>
#include <QString>

namespace affine {

struct TFace {
    QString Designed; // the name in the design
    QString Family;   // what stands in for it here
};

inline const TFace FaceGothic{QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic")}; // fixed pitch
inline const TFace FacePGothic{QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic")}; // proportional
inline const TFace FaceMincho{QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAMincho")};
inline const TFace FacePMincho{QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho")};
inline const TFace FaceBookman{QStringLiteral("Bookman Old Style"), QStringLiteral("URW Bookman")};

inline const TFace* const Faces[] = {&FaceGothic, &FacePGothic, &FaceMincho, &FacePMincho, &FaceBookman};

// The warning for a system where no font covers Japanese, so that every
// label would show boxes; empty when one does. Needs the application.
QString MissingJapaneseFontWarning();

// A font of the design: face, character height in pixels, styles.
QFont DesignFont(const TFace& face, int pixels, bool bold = false, bool italic = false);

} // namespace affine
