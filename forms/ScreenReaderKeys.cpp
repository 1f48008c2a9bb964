#include "forms/ScreenReaderKeys.h"

#include <QAccessible>
#include <QAction>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QTimer>

namespace affine {

namespace {

bool IsModifier(int key)
{
    return key == Qt::Key_Alt || key == Qt::Key_Shift || key == Qt::Key_Control || key == Qt::Key_Meta ||
           key == Qt::Key_AltGr;
}

// Orca's, on the keypad: all but the digits and the point NumLock gives.
bool IsOrcaKeypadKey(const QKeyEvent& key)
{
    if (!(key.modifiers() & Qt::KeypadModifier))
        return false;
    const int k = key.key();
    return !((k >= Qt::Key_0 && k <= Qt::Key_9) || k == Qt::Key_Period || k == Qt::Key_Comma);
}

class TKeyGuard : public QObject {
public:
    TKeyGuard(QMainWindow& window) : QObject(&window), Bar(window.menuBar())
    {
        // Installed before the bridge comes up, so it runs after the
        // bridge's own filter and sees only what the bridge delivers.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        switch (event->type()) {
        case QEvent::ShortcutOverride: {
            // Sent for a letter as it is pressed, while the bridge still holds
            // the Alt pressed before it: that Alt comes later, with an older
            // time (the X server's, in ms) or none.
            const auto* key = static_cast<QKeyEvent*>(event);
            if (key->key() == Qt::Key_Alt) {
                if (key->timestamp() > CombinedAt)
                    AltCombined = false;
            } else if ((key->modifiers() & Qt::AltModifier) && !IsModifier(key->key())) {
                AltCombined = true;
                CombinedAt = key->timestamp();
            }
            break;
        }
        case QEvent::KeyPress:
        case QEvent::KeyRelease:
            if (QAccessible::isActive() && IsOrcaKeypadKey(*static_cast<QKeyEvent*>(event)))
                return true;
            break;
        case QEvent::FocusIn:
            // A letter that opens a menu of the bar takes the focus there
            // too: only a bar with no menu open has been entered by a late Alt.
            if (watched == Bar && AltCombined && QAccessible::isActive() &&
                static_cast<QFocusEvent*>(event)->reason() == Qt::MenuBarFocusReason) {
                AltCombined = false;
                QTimer::singleShot(0, Bar, [bar = Bar] {
                    const QAction* active = bar ? bar->activeAction() : nullptr;
                    if (!bar || !bar->hasFocus() || (active && active->menu() && active->menu()->isVisible()))
                        return;
                    // As Escape leaves it: the focus goes back where it was.
                    QKeyEvent escape(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
                    QApplication::sendEvent(bar, &escape);
                });
            }
            break;
        default: break;
        }
        return false;
    }

private:
    QPointer<QMenuBar> Bar;
    // Alt was last held together with another key, pressed at CombinedAt.
    bool AltCombined = false;
    quint64 CombinedAt = 0;
};

} // namespace

void GuardScreenReaderKeys(QMainWindow& window) { new TKeyGuard(window); }

} // namespace affine
