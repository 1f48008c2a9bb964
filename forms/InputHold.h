// Holds the user's input back while the window is busy showing something
// it must not be interrupted in (a replay's frames), and gives it back
// afterwards, each event to where it was going, in the order it came: as
// if the window had been blocked the whole time and the window system had
// kept it queued. Meanwhile the event loop runs on, so that frames reach
// the screen, timers fire and the window system is answered.
//
// Input is held where the window system hands it to a window (a QWindow:
// mouse, keys, wheel, touch, pen, the context-menu key) and, for keys the
// shortcut map has already matched, as the shortcut event it sends to its
// action; a held key thus still triggers its action, later.
#pragma once

#include <QEvent>
#include <QObject>
#include <QPointer>

#include <deque>
#include <memory>

namespace affine {

class TInputHold : public QObject {
public:
    explicit TInputHold(QObject* parent = nullptr) : QObject(parent) {}
    ~TInputHold() override;

    // From now on, input is held. Holding again changes nothing.
    void Hold();
    // Gives back what was held, in order, and lets new input through. Input
    // given back that starts another hold keeps the rest held behind it.
    void Release();
    bool Holding() const { return Active; }
    // How many events wait; tests read it.
    int Held() const { return int(Queue.size()); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    struct THeld {
        QPointer<QObject> Receiver;
        std::unique_ptr<QEvent> Event;
    };
    std::deque<THeld> Queue;
    bool Active = false;
    bool Releasing = false;
};

} // namespace affine
