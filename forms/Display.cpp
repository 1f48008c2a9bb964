#include "forms/Display.h"

#include "forms/Notice.h"

#include <QByteArray>
#include <QRegularExpression>
#include <QString>

#include <cstdio>
#include <cstdlib>
#include <vector>

using namespace Qt::StringLiterals;

namespace affine {

namespace {

const QString StartOnDesktop = u"デスクトップから起動してください"_s;

// Only a Unix desktop offers X11 and Wayland to choose between; elsewhere
// (Windows) Qt has one platform and finds it itself.
#if defined(Q_OS_UNIX) && !defined(Q_OS_DARWIN) && !defined(Q_OS_WASM)
constexpr bool DisplayToChoose = true;
#else
constexpr bool DisplayToChoose = false;
#endif

struct THeld {
    QtMsgType Type;
    QByteArray Category;
    QString Text;
};

std::vector<THeld> Held;
bool Guarding = false;
QtMessageHandler Previous = nullptr;

// Ends holding: the handler from before, then every held message through it.
void PassOn()
{
    Guarding = false;
    qInstallMessageHandler(Previous);
    std::vector<THeld> held;
    held.swap(Held);
    for (const THeld& h : held)
        qt_message_output(h.Type, QMessageLogContext(nullptr, 0, nullptr, h.Category.constData()), h.Text);
}

// What went wrong, from what Qt said while it tried: a plugin it could not
// find names itself in one message, a display it could not reach in another.
QString FailureLine()
{
    static const QRegularExpression missing(uR"re(Could not find the Qt platform plugin "([^"]*)")re"_s);
    static const QRegularExpression failed(uR"re(Could not load the Qt platform plugin "([^"]*)")re"_s);
    static const QRegularExpression display(uR"re(could not connect to display ?(\S*))re"_s);
    QString missingPlugin, failedPlugin, displayName;
    for (const THeld& h : Held) {
        if (const auto m = missing.match(h.Text); m.hasMatch())
            missingPlugin = m.captured(1);
        if (const auto m = failed.match(h.Text); m.hasMatch())
            failedPlugin = m.captured(1);
        if (const auto m = display.match(h.Text); m.hasMatch())
            displayName = m.captured(1);
    }
    if (failedPlugin.isEmpty() && !missingPlugin.isEmpty()) {
        if (missingPlugin == u"wayland"_s)
            return u"Wayland の表示プラグインがありません。qt6-wayland を入れてください / "
                   "Qt's Wayland platform plugin is not installed: install qt6-wayland"_s;
        return u"表示プラグイン \"%1\" がありません。-platform と QT_QPA_PLATFORM を確かめてください / "
               "Qt's platform plugin \"%1\" is not installed: check -platform and QT_QPA_PLATFORM"_s.arg(missingPlugin);
    }
    const QString plugin = failedPlugin.isEmpty() ? u"?"_s : failedPlugin;
    const QString shown = displayName.isEmpty() ? QString() : displayName + u' ';
    return u"画面 %1を開けません（%2）。DISPLAY と WAYLAND_DISPLAY を確かめるか、%3 / cannot open the display "
           "%1(%2): check DISPLAY and WAYLAND_DISPLAY, or start affinep on a desktop"_s.arg(shown, plugin,
                                                                                            StartOnDesktop);
}

void Hold(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (type == QtFatalMsg && text.contains(u"platform plugin"_s)) {
        Notice(FailureLine());
        // The application is half made: nothing to save and nothing to tear down.
        std::_Exit(1);
    }
    Held.push_back({type, QByteArray(context.category), text});
    // Any other fatal message ends the program as Qt ends it, after what came before.
    if (type == QtFatalMsg)
        PassOn();
}

} // namespace

bool ChoosePlatform(bool platformAsked, bool x11DisplayGiven)
{
    if (platformAsked || !DisplayToChoose)
        return true;
    if (x11DisplayGiven || !qEnvironmentVariableIsEmpty("DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "xcb");
        return true;
    }
    if (!qEnvironmentVariableIsEmpty("WAYLAND_DISPLAY")) {
        qputenv("QT_QPA_PLATFORM", "wayland");
        return true;
    }
    Notice(u"画面を開けません。"_s + StartOnDesktop +
           u" / cannot open a display: neither DISPLAY nor WAYLAND_DISPLAY is set; start affinep on a desktop"_s);
    return false;
}

TDisplayGuard::TDisplayGuard()
{
    Held.clear();
    Guarding = true;
    Previous = qInstallMessageHandler(Hold);
}

TDisplayGuard::~TDisplayGuard() { Opened(); }

void TDisplayGuard::Opened()
{
    if (Guarding)
        PassOn();
}

} // namespace affine
