// The faces the windows are designed in, and what stands in for them here.
#pragma once

#include <QFont>
#include <QString>

namespace affine {

inline const QString FaceGothic = QStringLiteral("ＭＳ ゴシック");   // fixed pitch
inline const QString FacePGothic = QStringLiteral("ＭＳ Ｐゴシック"); // proportional
inline const QString FaceMincho = QStringLiteral("ＭＳ 明朝");
inline const QString FacePMincho = QStringLiteral("ＭＳ Ｐ明朝");
inline const QString FaceBookman = QStringLiteral("Bookman Old Style");

// Maps the Windows face names to the IPA faces, whatever the locale.
void InstallFontSubstitutions();

// The warning for a system where no font covers Japanese, so that every
// label would show boxes; empty when one does. Needs the application.
QString MissingJapaneseFontWarning();

// A font of the design: face, character height in pixels, styles.
QFont DesignFont(const QString& face, int pixels, bool bold = false, bool italic = false);

} // namespace affine
