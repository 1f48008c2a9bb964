#include "forms/AppSetup.h"

#include "forms/Fonts.h"
#include "forms/Notice.h"
#include "util/NumberText.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QStandardPaths>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace affine {

namespace {

// The AppStream id: the desktop entry's and the installed icon's name.
const QString AppId = u"org.example.affinep"_s;

} // namespace

QIcon ProgramIcon()
{
    // Asked of the icon theme, Qt would parse hicolor's index.theme, over a
    // thousand folders, on every start: a fifth of the work to the first
    // frame under X11. The folders the package installs into are known, so
    // they are looked at directly, the user's own data folder first.
    QIcon installed;
    for (const QString& data : QStandardPaths::standardLocations(QStandardPaths::GenericDataLocation)) {
        for (int size : {16, 22, 24, 32, 48, 64, 128, 256, 512}) {
            const QString png = u"%1/icons/hicolor/%2x%2/apps/%3.png"_s.arg(data).arg(size).arg(AppId);
            if (QFileInfo::exists(png))
                installed.addFile(png, QSize(size, size));
        }
        if (!installed.isNull())
            return installed;
    }
    // The build puts one PNG per size there; each file tells its own size.
    QIcon builtIn;
    for (const QFileInfo& png : QDir(u":/icon"_s).entryInfoList(QDir::Files))
        builtIn.addFile(png.filePath());
    return builtIn;
}

void SetUpApplication(QApplication& app)
{
    // Tests start a window per test function in one application.
    static const char* const done = "affinepSetUp";
    if (app.property(done).toBool())
        return;
    app.setProperty(done, true);
    app.setApplicationName(u"AffineP"_s);
    // Lets a desktop match the window to its menu entry.
    QGuiApplication::setDesktopFileName(AppId);
    QApplication::setWindowIcon(ProgramIcon());
    AddBundledFonts();
    if (const QString warning = MissingJapaneseFontWarning(); !warning.isEmpty())
        Notice(warning);

    // Standard buttons read in Japanese whatever the user's locale.
    auto* qtTexts = new QTranslator(&app);
    if (qtTexts->load(QLocale(QLocale::Japanese), u"qtbase"_s, u"_"_s,
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(qtTexts);

    SetDecimalSeparator(QLocale::system().decimalPoint().toStdString());
}

} // namespace affine
