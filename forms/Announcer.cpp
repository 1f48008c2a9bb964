#include "forms/Announcer.h"

#include <QAccessible>
#include <QApplication>

namespace affine {

namespace {

// How long the focus must have stayed put (ms): Orca presents the window's
// activation and the new focus some tens of milliseconds after Qt sends them.
constexpr int SettleMs = 150;

} // namespace

TAnnouncer::TAnnouncer(QWidget* window) : QWidget(window)
{
    setObjectName(QStringLiteral("Announcer"));
    setFocusPolicy(Qt::NoFocus);
    setAttribute(Qt::WA_TransparentForMouseEvents);
    setGeometry(0, 0, 0, 0);
    hide();
    Settle.setSingleShot(true);
    Settle.setInterval(SettleMs);
    connect(&Settle, &QTimer::timeout, this, [this] { SayWhenSettled(); });
    // A focus change restarts the wait.
    connect(qApp, &QApplication::focusChanged, this, [this] {
        if (!Pending.isEmpty())
            Settle.start();
    });
}

void TAnnouncer::Announce(const QString& sentence)
{
    Pending = sentence;
    Settle.start();
}

void TAnnouncer::SayWhenSettled()
{
    // A dialog or a message box still open, or the window not yet active
    // again after one closed: asked again later.
    if (QApplication::activeModalWidget() || !window()->isActiveWindow()) {
        Settle.start();
        return;
    }
    hide();
    setAccessibleName(Pending);
    Pending.clear();
    show();
}

} // namespace affine
