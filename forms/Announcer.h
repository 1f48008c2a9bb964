// Says one sentence to a screen reader without moving the focus. Qt 6.4 has
// no announcement of its own; Orca 43 presents an object of role
// notification when it becomes showing (it drops changes of objects that
// are not the focus). The announcer is such an object: a child of the
// window with no size, so nothing of it is ever drawn, shown with the
// sentence as its name and hidden again before the next one.
#pragma once

#include <QString>
#include <QTimer>
#include <QWidget>

namespace affine {

class TAnnouncer : public QWidget {
public:
    explicit TAnnouncer(QWidget* window);

    // Said once the window is active and its focus has settled: a focus
    // change that Orca presents after it would cut the sentence short. A
    // newer sentence replaces one not yet said.
    void Announce(const QString& sentence);
    // A sentence is waiting to be said.
    bool Waiting() const { return !Pending.isEmpty(); }

private:
    void SayWhenSettled();
    QString Pending;
    QTimer Settle;
};

} // namespace affine
