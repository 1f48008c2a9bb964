#include "forms/Fonts.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFontDatabase>
#include <QStringList>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace affine {

#ifdef Q_OS_WIN
namespace {

// Windows' own engines widen a synthetic bold by a pixel a glyph (GDI) and
// give no way to ask for unhinted advances, so the bold read-outs of the
// design would need an eighth more room than they have ("1000000000.000" is
// 126 pixels there, 112 with FreeType). Qt's FreeType engine draws the
// designed faces as on Debian. Set before any application exists, for the
// program and for every test program alike; a -platform argument still wins.
const bool FreeTypeOnWindows = [] {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "windows:fontengine=freetype");
    return true;
}();

} // namespace
#endif

void AddBundledFonts()
{
    // The Windows zip carries the faces beside the program, the page puts
    // them there for the program in a browser; a Debian install has them
    // from its packages and no such folder.
    const QDir fonts(QCoreApplication::applicationDirPath() + QStringLiteral("/fonts"));
    if (!fonts.exists())
        return;
    for (const QString& file : fonts.entryList({QStringLiteral("*.ttf"), QStringLiteral("*.otf")}, QDir::Files)) {
        const QString path = fonts.filePath(file);
        QFontDatabase::addApplicationFont(path);
#ifdef Q_OS_WIN
        // Qt's FreeType engine keeps them to itself; Windows' own dialogs
        // (the file dialogs) draw their Japanese with GDI, which must know
        // them too. Under Wine with no Japanese font of its own, a file
        // dialog without them crashed inside gdi32.
        AddFontResourceExW(reinterpret_cast<const wchar_t*>(QDir::toNativeSeparators(path).utf16()), FR_PRIVATE,
                           nullptr);
#endif
    }
    // Faces cut down to the program's characters carry names of their own
    // (the IPA licence gives a derived face no original name); this file says
    // which family each stands in for.
    QFile substitutes(fonts.filePath(QStringLiteral("substitutes.txt")));
    if (substitutes.open(QIODevice::ReadOnly | QIODevice::Text)) {
        for (const QByteArray& line : substitutes.readAll().split('\n')) {
            if (const QList<QByteArray> pair = line.split('\t'); pair.size() == 2)
                QFont::insertSubstitution(QString::fromUtf8(pair[0]), QString::fromUtf8(pair[1]));
        }
    }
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
    QFont f(FamilyToAsk(face));
    f.setPixelSize(pixels);
    f.setBold(bold);
    f.setItalic(italic);
    // Advances as the face designs them, not widened to whole pixels by a
    // full hinting where a system asks for it: the read-outs are fitted to
    // those advances. Debian's own default (slight hinting) is the same.
    f.setHintingPreference(QFont::PreferVerticalHinting);
    return f;
}

} // namespace affine
