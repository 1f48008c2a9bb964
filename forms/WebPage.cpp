#include "forms/WebPage.h"

#include "figure/DesignSizes.h"
#include "figure/Faces.h"
#include "figure/LessonFile.h"
#include "forms/CommandLine.h"
#include "forms/Fonts.h"
#include "forms/FormAffine.h"
#include "forms/WorkAtQuit.h"

#include <QApplication>
#include <QByteArray>
#include <QEvent>
#include <QFont>
#include <QFontInfo>
#include <QGuiApplication>
#include <QMetaObject>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <QWindow>

#include <emscripten.h>

#include <algorithm>
#include <cmath>
#include <utility>

namespace affine {

namespace {

// The menu bar above the client area, in the design's pixels: a little more
// than its faces need, so that a window that fits by this counts fits.
constexpr int MenuBarAllowance = 26;

// How often the work is looked at for a change to keep (ms).
constexpr int KeepEveryMs = 2000;

// The window whose work the page keeps, and the lesson last kept.
QPointer<TFormAffine> Kept;
QByteArray KeptLesson;

// The work, if it changed since it was last kept, written as at the end of
// a desktop run, and the page told to store it (web/index.html).
void KeepWork()
{
    // Not in the middle of a stroke or a command: only whole changes are kept.
    if (!Kept || Kept->State().Drawing || Kept->CommandsRefused())
        return;
    QByteArray lesson = LessonText(Kept->State());
    if (lesson == KeptLesson)
        return;
    WriteWorkAtQuit(*Kept);
    KeptLesson = std::move(lesson);
    EM_ASM({
        if (Module.affinepKept)
            Module.affinepKept();
    });
}

// Qt 6.4 in a browser leaves the keys with a dialog or box that has been
// closed: the window under it gets them back here, the topmost modal one
// or else the main window, as a desktop's window manager would give them.
// Says on the page which window that is.
class TKeysWindow : public QObject {
public:
    explicit TKeysWindow(QWidget& Main) : QObject(&Main), Main(Main)
    {
        qApp->installEventFilter(this);
        Tell();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if ((event->type() == QEvent::Show || event->type() == QEvent::Hide) && watched->isWidgetType() &&
            static_cast<QWidget*>(watched)->isWindow())
            QMetaObject::invokeMethod(
                this, [this, hidden = event->type() == QEvent::Hide] { Follow(hidden); }, Qt::QueuedConnection);
        return false;
    }

private:
    void Follow(bool hidden)
    {
        QWidget* top = QApplication::activeModalWidget();
        if (!top)
            top = &Main;
        if (hidden && top->windowHandle() && QGuiApplication::focusWindow() != top->windowHandle())
            top->activateWindow();
        Tell();
    }

    void Tell()
    {
        QWidget* top = QApplication::activeModalWidget();
        const QByteArray utf8 = (top                   ? top->windowTitle()
                                 : Main.windowHandle() ? Main.windowHandle()->title()
                                                       : Main.windowTitle())
                                    .toUtf8();
        EM_ASM({ document.documentElement.dataset.focusWindow = UTF8ToString($0); }, utf8.constData());
    }

    QWidget& Main;
};

} // namespace

void FitWindowToPage()
{
    if (qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR")) {
        // CSS pixels; the page answers 0 when it has no room to tell.
        const double width = EM_ASM_DOUBLE({ return Module.affinepRoom ? Module.affinepRoom()[0] : 0; });
        const double height = EM_ASM_DOUBLE({ return Module.affinepRoom ? Module.affinepRoom()[1] : 0; });
        if (width <= 0 || height <= 0)
            return;
        const double fits = std::min(width / DesignedClientWidth, height / (DesignedClientHeight + MenuBarAllowance));
        if (fits >= 1)
            return;
        const double scale = std::max(MinScale, std::floor(fits * 4) / 4);
        qputenv("QT_SCALE_FACTOR", QByteArray::number(scale));
    }
    // Qt 6.4 paints nothing smaller than a pixel of its own: below 1 its
    // scale makes the window smaller but leaves what is painted in it at
    // full size, in pieces. So the page gives the canvas 1/scale of its
    // pixels to each CSS pixel: Qt paints the window at its designed size
    // (or finer) and the browser shrinks the picture to the window's place.
    const double scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
    if (scale > 0 && scale < 1)
        EM_ASM(
            {
                if (Module.affinepShrink)
                    Module.affinepShrink($0);
            },
            scale);
}

void ShowInPage(QWidget& Window)
{
    const double scale =
        qEnvironmentVariableIsEmpty("QT_SCALE_FACTOR") ? 1.0 : qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
    // Qt's own faces are left out of the page (the top CMakeLists): what
    // Qt draws in its default face (a box's text and buttons, the title
    // bars it draws) takes the page's gothic, at the default's size.
    QApplication::setFont(DesignFont(FacePGothic, QFontInfo(QApplication::font()).pixelSize()));
    const QSize size = Window.size();
    EM_ASM(
        {
            if (Module.affinepWindowSize)
                Module.affinepWindowSize($0, $1);
        },
        size.width() * scale, size.height() * scale);
    Window.showFullScreen();
    const auto title = [](const QString& text) {
        const QByteArray utf8 = text.toUtf8();
        EM_ASM({ document.title = UTF8ToString($0); }, utf8.constData());
    };
    if (QWindow* handle = Window.windowHandle()) {
        title(handle->title());
        QObject::connect(handle, &QWindow::windowTitleChanged, handle, title);
    }
    // Which of the program's windows has the keys (the main window, the
    // dialog, a box), by its title, on the page's root element: what a
    // script driving the page waits for, as a desktop test waits for a
    // window mapped.
    new TKeysWindow(Window);
}

void KeepWorkInPage(TFormAffine& Window)
{
    Kept = &Window;
    KeptLesson = LessonText(Window.State());
    auto* every = new QTimer(&Window);
    QObject::connect(every, &QTimer::timeout, &Window, KeepWork);
    every->start(KeepEveryMs);
}

} // namespace affine

extern "C" EMSCRIPTEN_KEEPALIVE void affinep_keep_work() { affine::KeepWork(); }
