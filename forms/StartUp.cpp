#include "forms/StartUp.h"

#include "forms/Accessibility.h"
#include "forms/AppSetup.h"
#include "forms/CommandLine.h"
#include "forms/Decorations.h"
#include "forms/ErrorHandler.h"
#include "forms/Fonts.h"
#include "forms/FormAffine.h"
#include "forms/FormInquire.h"
#include "forms/Notice.h"
#include "forms/WorkAtQuit.h"

#include <QApplication>
#include <QScreen>
#include <QString>

#include <algorithm>
#include <cmath>

using namespace Qt::StringLiterals;

namespace affine {

QString WindowFitWarning(const QWidget& window)
{
    const QScreen* screen = window.screen();
    if (!screen)
        return {};
    // Logical pixels on both sides; the device pixels are these times the factor.
    const QSize need = window.size(), room = screen->availableGeometry().size();
    if (need.width() <= room.width() && need.height() <= room.height())
        return {};
    const qreal factor = window.devicePixelRatioF();
    const qreal fits = factor * std::min(qreal(room.width()) / need.width(), qreal(room.height()) / need.height());
    const qreal scale = std::floor(fits * 4) / 4;
    const auto px = [factor](QSize s) {
        return u"%1×%2"_s.arg(qRound(s.width() * factor)).arg(qRound(s.height() * factor));
    };
    if (scale < MinScale)
        return u"窓 (%1) が画面 (%2) に収まりません / the window needs %1 pixels, the screen has %2"_s.arg(px(need),
                                                                                                           px(room));
    return u"窓 (%1) が画面 (%2) に収まりません。--scale %3 なら収まります / the window needs %1 pixels, "
           "the screen has %2: --scale %3 fits"_s.arg(px(need), px(room), QString::number(scale));
}

TFormAffine* StartUp(QApplication& app)
{
    SetUpApplication(app);
    PrepareAccessibility();
    // A line edit lays out its text once in the application's font before it
    // takes its own, which would load a face the window never shows. While
    // the window is built that font is the window's; afterwards the menus,
    // hints and message boxes have the usual one back.
    const QFont usual = QApplication::font();
    QApplication::setFont(DesignFont(FacePGothic, 15));
    FormAffine = new TFormAffine;
    QApplication::setFont(usual);
    Guarded([] { FormAffine->FormCreate(); });
    FormInquire = new TFormInquire(FormAffine);
    Decorate(*FormAffine, *FormInquire);
    FormAffine->Inquire = FormInquire;
    KeepWorkAtQuit(app, *FormAffine);
    if (const QString warning = WindowFitWarning(*FormAffine); !warning.isEmpty())
        Notice(warning);
    return FormAffine;
}

void OpenAtStartUp(TFormAffine& Window, const QString& Path)
{
    Window.Command(TFormAffine::TInStroke::Refused, [&Window, &Path] {
        Window.OpenLesson(Path);
        Window.History.Clear();
    });
}

} // namespace affine
