// The command gate: every button, menu item and key runs through Command,
// one at a time, never during a modal window; what the window system asks
// meanwhile waits until the command is over.
#include "forms/FormAffine.h"

#include "forms/ErrorHandler.h"
#include "forms/ImageView.h"
#include "forms/InputHold.h"
#include "forms/Panel.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>

using namespace Qt::StringLiterals;

namespace affine {

void TFormAffine::Run(const std::function<void()>& handler)
{
    Guarded(handler);
    if (WorkShown)
        WorkShown();
    ViewMoto->update();
    ViewSaki->update();
}

bool TFormAffine::CommandsRefused() const
{
    return CommandRunning || InquireOpen || AnswersAwaited > 0 || Replaying() ||
           QApplication::activeModalWidget() != nullptr;
}

void TFormAffine::Command(TInStroke InStroke, const std::function<void()>& handler)
{
    if (CommandsRefused() || (InStroke == TInStroke::Refused && S.Drawing))
        return;
    // Whatever the command's work lets the event loop deliver must not
    // start a command inside this one.
    CommandRunning = true;
    EndStroke();
    Run(handler);
    CommandRunning = false;
    CommandEnded();
}

void TFormAffine::Resume(const std::function<void()>& handler)
{
    if (CommandRunning) {
        handler();
        return;
    }
    CommandRunning = true;
    Run(handler);
    CommandRunning = false;
    CommandEnded();
}

void TFormAffine::CommandEnded()
{
    // Given back only now, after the error handler has opened its box: the
    // input held during a replay that failed then meets the box, as it
    // would have met it had it waited in the window system's queue.
    if (!Replaying())
        InputHold->Release();
    CloseIfAsked();
}

void TFormAffine::CloseIfAsked()
{
    if (!CloseAsked || CommandRunning || InquireOpen || AnswersAwaited > 0 || Replaying() ||
        QApplication::activeModalWidget())
        return;
    CloseAsked = false;
    close();
}

void TFormAffine::ConnectCommands()
{
    const auto onClick = [this](QPushButton* b, auto handler) {
        connect(b, &QPushButton::clicked, this, [this, handler] { Command(TInStroke::Ends, handler); });
    };
    const auto onTrigger = [this](QAction* a, auto handler) {
        connect(a, &QAction::triggered, this, [this, handler] { Command(TInStroke::Ends, handler); });
    };
    // The transformation buttons and the 変換 menu's items: each tagged with
    // its mode (0 for back to the identity).
    const auto transform = [this](int tag) {
        return [this, tag] { tag == 0 ? MenuIdentityClick() : MenuEnlargeClick(tag); };
    };
    for (QPushButton* b : PanelHenkan->findChildren<QPushButton*>(Qt::FindDirectChildrenOnly))
        onClick(b, transform(b->property("Tag").toInt()));
    for (QAction* a : MenuHenkan->actions())
        onTrigger(a, transform(a->property("Tag").toInt()));
    onClick(ButtonHenkan1, [this] { ButtonHenkan1Click(1); });
    onClick(ButtonHenkan2, [this] { ButtonHenkan1Click(2); });
    onClick(ButtonHouji1, [this] { ButtonHyouji2Click(1); });
    onClick(ButtonHyouji2, [this] { ButtonHyouji2Click(2); });
    onClick(ButtonClear, [this] { MenuClearClick(); });
    onTrigger(MenuClear, [this] { MenuClearClick(); });
    for (QAction* a : {MenuLine, MenuCurve, MenuEn}) {
        const int tag = a->property("Tag").toInt();
        onTrigger(a, [this, tag] { MenuEnClick(tag); });
    }
    for (QAction* a : {MenuLime, MenuGreen}) {
        const int tag = a->property("Tag").toInt();
        onTrigger(a, [this, tag, a] { MenuMaroonClick(tag, a); });
    }
    onClick(ButtonClose, [this] { ButtonCloseClick(); });

    ConnectStrokes();
    ConnectHistoryKeys();
    // Sees every modal window that opens, wherever it comes from, and the
    // keys the window's read-only boxes would claim.
    qApp->installEventFilter(this);
}

void TFormAffine::closeEvent(QCloseEvent* event)
{
    // A replay serves the window system between its frames, and a close
    // asked then (the window's close box, the desktop's close command) would
    // end the program in the middle of it; so would one asked while a
    // dialog or a message box of a command is open, which then waits for
    // its answer. It is answered once that is over, as the input that came
    // meanwhile is.
    if (CommandRunning || InquireOpen || AnswersAwaited > 0 || Replaying() || QApplication::activeModalWidget()) {
        CloseAsked = true;
        event->ignore();
        return;
    }
    QMainWindow::closeEvent(event);
}

void TFormAffine::changeEvent(QEvent* event)
{
    if (event->type() == QEvent::ActivationChange && !isActiveWindow())
        EndStroke();
    QMainWindow::changeEvent(event);
}

bool TFormAffine::eventFilter(QObject* watched, QEvent* event)
{
    // A read-only box of this window would take Ctrl+C as Copy and Ctrl+Z
    // as its own undo: the window's keys work wherever the focus is (the
    // box's context menu still copies).
    auto* box = qobject_cast<QLineEdit*>(watched);
    if (event->type() == QEvent::ShortcutOverride && box && box->window() == this) {
        const QKeySequence key(static_cast<QKeyEvent*>(event)->keyCombination());
        bool windows = key == MenuClear->shortcut();
        for (const QAction* a : actions())
            windows = windows || a->shortcuts().contains(key);
        if (windows) {
            event->ignore();
            return true;
        }
    }
    if (event->type() == QEvent::Show && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (w->isWindow() && w->isModal())
            EndStroke();
    }
    // A close asked while a modal window was open is answered once the
    // last of them has gone, after what its closing still does.
    if (event->type() == QEvent::Hide && CloseAsked && watched->isWidgetType()) {
        auto* w = static_cast<QWidget*>(watched);
        if (w->isWindow() && w->isModal())
            QMetaObject::invokeMethod(this, [this] { CloseIfAsked(); }, Qt::QueuedConnection);
    }
    return QMainWindow::eventFilter(watched, event);
}

} // namespace affine
