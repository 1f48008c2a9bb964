#include "forms/AppSetup.h"

#include "forms/Fonts.h"
#include "util/NumberText.h"

#include <QApplication>
#include <QLibraryInfo>
#include <QLocale>
#include <QTranslator>

using namespace Qt::StringLiterals;

namespace affine {

void SetUpApplication(QApplication& app)
{
    // Tests start a window per test function in one application.
    static const char* const done = "affinepSetUp";
    if (app.property(done).toBool())
        return;
    app.setProperty(done, true);
    app.setApplicationName(u"AffineP"_s);
    // Lets a desktop match the window to its menu entry.
    QGuiApplication::setDesktopFileName(u"org.example.affinep"_s);
    InstallFontSubstitutions();

    // Standard buttons read in Japanese whatever the user's locale.
    auto* qtTexts = new QTranslator(&app);
    if (qtTexts->load(QLocale(QLocale::Japanese), u"qtbase"_s, u"_"_s,
                      QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        app.installTranslator(qtTexts);

    SetDecimalSeparator(QLocale::system().decimalPoint().toStdString());
}

} // namespace affine
