#include "forms/AppSetup.h"

#include "forms/Fonts.h"
#include "util/NumberText.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QIcon>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

#include <cstdio>

using namespace Qt::StringLiterals;

namespace affine {

namespace {

// The AppStream id: the desktop entry's and the installed icon's name.
const QString AppId = u"org.example.affinep"_s;

} // namespace

QIcon ProgramIcon()
{
    // The build puts one PNG per size there; each file tells its own size.
    QIcon builtIn;
    for (const QFileInfo& png : QDir(u":/icon"_s).entryInfoList(QDir::Files))
        builtIn.addFile(png.filePath());
    return QIcon::fromTheme(AppId, builtIn);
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
    if (const QString warning = MissingJapaneseFontWarning(); !warning.isEmpty())
        std::fputs((u"affinep: "_s + warning + u'\n').toUtf8().constData(), stderr);

    // Standard buttons read in Japanese whatever the user's locale.
    auto* qtTexts = new QTranslator(&app);
    if (qtTexts->load(QLocale(QLocale::Japanese), u"qtbase"_s, u"_"_s,
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(qtTexts);

    SetDecimalSeparator(QLocale::system().decimalPoint().toStdString());
}

} // namespace affine
