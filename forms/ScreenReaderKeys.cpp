#include "forms/ScreenReaderKeys.h"

#include <QAccessible>
#include <QApplication>
#include <QKeyEvent>
#include <QMainWindow>

#include <utility>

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
    explicit TKeyGuard(QMainWindow& window) : QObject(&window)
    {
        // Installed before the bridge comes up, so it runs after the
        // bridge's own filter and sees only what the bridge delivers.
        qApp->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override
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
        case QEvent::KeyRelease: {
            const auto* key = static_cast<QKeyEvent*>(event);
            if (!QAccessible::isActive())
                break;
            if (IsOrcaKeypadKey(*key))
                return true;
            // The late Alt, as the bridge posts it: its own copy, with no
            // time. Had it reached the window, the menu bar would take it
            // for Alt pressed alone and take the focus, and Orca would
            // present the bar and the focus coming back before anything the
            // letter's command has to say.
            if (key->key() == Qt::Key_Alt && !event->spontaneous()) {
                if (event->type() == QEvent::KeyPress && AltCombined && key->timestamp() <= CombinedAt) {
                    AltCombined = false;
                    LateAltHeld = true;
                    return true;
                }
                if (event->type() == QEvent::KeyRelease && std::exchange(LateAltHeld, false))
                    return true;
            }
            break;
        }
        default: break;
        }
        return false;
    }

private:
    // Alt was last held together with another key, pressed at CombinedAt.
    bool AltCombined = false;
    quint64 CombinedAt = 0;
    // A late Alt was kept from the window; its release is kept too.
    bool LateAltHeld = false;
};

} // namespace

void GuardScreenReaderKeys(QMainWindow& window) { new TKeyGuard(window); }

} // namespace affine
