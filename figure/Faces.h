// The faces the program is designed in, under the names the design gives
// them, the family that shows each one here and the Latin name a system with
// the designed face knows it by. The windows ask for Family itself (see
// forms/Fonts.h); the SVG picture names Family first and the designed face
// after it, for a reader elsewhere.
#pragma once

#include <QString>

namespace affine {

struct TFace {
    QString Designed; // the name in the design
    QString Family;   // what stands in for it here
    QString Latin;    // the designed face's name in Latin letters, as documents give it
    // Where a system has Family from more than one foundry, the one to draw
    // with, as fontconfig names it; empty where there is only one.
    QString Foundry = {};
};

// The family to ask Qt for: Family, or "Family [Foundry]" where Qt knows
// Family from that foundry among others. Qt otherwise takes "an arbitrary
// foundry": on Debian, URW Bookman's Type 1 files (foundry urw), whose
// vertical metrics, kerning and hints are not those of the OpenType file
// (UKWN) that the Windows zip and the page carry, so that x' and y' sat a
// pixel or two apart from theirs. Needs the application.
QString FamilyToAsk(const TFace& face);

inline const TFace FaceGothic{QStringLiteral("ＭＳ ゴシック"), QStringLiteral("IPAGothic"),
                              QStringLiteral("MS Gothic")}; // fixed pitch
inline const TFace FacePGothic{QStringLiteral("ＭＳ Ｐゴシック"), QStringLiteral("IPAPGothic"),
                               QStringLiteral("MS PGothic")}; // proportional
inline const TFace FaceMincho{QStringLiteral("ＭＳ 明朝"), QStringLiteral("IPAMincho"), QStringLiteral("MS Mincho")};
inline const TFace FacePMincho{QStringLiteral("ＭＳ Ｐ明朝"), QStringLiteral("IPAPMincho"),
                               QStringLiteral("MS PMincho")};
inline const TFace FaceBookman{QStringLiteral("Bookman Old Style"), QStringLiteral("URW Bookman"),
                               QStringLiteral("Bookman Old Style"), QStringLiteral("UKWN")};

inline const TFace* const Faces[] = {&FaceGothic, &FacePGothic, &FaceMincho, &FacePMincho, &FaceBookman};

} // namespace affine
