#include "forms/InputHold.h"

#include <QCoreApplication>
#include <QEvent>

namespace affine {

namespace {

// Input as the window system delivers it to a window.
bool WindowInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::MouseMove:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
    case QEvent::TabletPress:
    case QEvent::TabletMove:
    case QEvent::TabletRelease:
    case QEvent::ContextMenu:
        return true;
    default:
        return false;
    }
}

} // namespace

TInputHold::~TInputHold()
{
    if (Active)
        QCoreApplication::instance()->removeEventFilter(this);
}

void TInputHold::Hold()
{
    if (Active)
        return;
    Active = true;
    // Installed last, so it sees each event before the other filters do.
    QCoreApplication::instance()->installEventFilter(this);
}

void TInputHold::Release()
{
    if (Active) {
        Active = false;
        QCoreApplication::instance()->removeEventFilter(this);
    }
    // An event given back may end in a command that releases again: the
    // loop below goes on with the rest, in order, once it returns.
    if (Releasing)
        return;
    Releasing = true;
    while (!Active && !Queue.empty()) {
        THeld held = std::move(Queue.front());
        Queue.pop_front();
        if (held.Receiver)
            QCoreApplication::sendEvent(held.Receiver, held.Event.get());
    }
    Releasing = false;
}

bool TInputHold::eventFilter(QObject* watched, QEvent* event)
{
    const bool input = (watched->isWindowType() && event->spontaneous() && WindowInput(event->type())) ||
                       event->type() == QEvent::Shortcut;
    if (!input)
        return false;
    Queue.push_back({watched, std::unique_ptr<QEvent>(event->clone())});
    event->accept();
    return true;
}

} // namespace affine
