// Answers the modal dialogs and message boxes a test provokes. Buttons and
// mnemonics open them later in the event loop, so a timer polls for the
// active modal widget instead of guessing when it appears. Whatever is still
// open 5 s after it came up fails the test, naming it, and is closed, so a
// test cannot hang.
#pragma once

#include <QAbstractButton>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <functional>
#include <memory>

struct TSeenModal {
    QString Kind; // "message" or the dialog's object name
    QString Title;
    QString Text; // a message box's text
};

class TModalAnswerer {
public:
    using TStep = std::function<void(QWidget*)>;

    // Each modal widget, as it comes to the front, gets the next step; when
    // the steps run out, message boxes get OK and dialogs Cancel. The timer
    // looks every intervalMs for the modal widget to come up, which is the
    // condition it waits on: the interval only says how soon after that
    // the answer is queued.
    explicit TModalAnswerer(QList<TStep> steps = {}, int intervalMs = 5) : Steps(std::move(steps))
    {
        QObject::connect(&Timer, &QTimer::timeout, [this] { poll(); });
        Timer.start(intervalMs);
    }

    // The answer once the steps have run out.
    TStep Fallback = defaultAnswer;
    ~TModalAnswerer() { Timer.stop(); }

    QList<TSeenModal> Seen;

    // Waits until nothing modal is up or on its way (see settled), counting
    // from now; fails the test, saying what is still pending, if that takes
    // longer than a modal window may stay open before it is closed.
    void WaitSettled()
    {
        QuietPolls = 0;
        if (!QTest::qWaitFor([this] { return settled(); }, 20000))
            QTest::qFail(qPrintable(QStringLiteral("modal windows did not settle: ") + pending()), __FILE__, __LINE__);
    }

    // Waits while a modal window is up, an answer is queued or a button is
    // half-way through an animated click; returns at once when none is.
    // For code that opens its windows while it runs (a click opens the
    // dialog before it returns), where WaitSettled's turns of the event
    // loop would cost more than the events themselves.
    void WaitClosed()
    {
        const auto closed = [this] { return *Queued == 0 && !QApplication::activeModalWidget() && !buttonDown(); };
        if (closed())
            return;
        QElapsedTimer waited;
        waited.start();
        while (!closed()) {
            if (waited.elapsed() > 20000) {
                QTest::qFail(qPrintable(QStringLiteral("modal windows did not close: ") + pending()), __FILE__,
                             __LINE__);
                return;
            }
            QCoreApplication::processEvents(QEventLoop::AllEvents | QEventLoop::WaitForMoreEvents);
        }
        // What the closing posted (the menus' state follows the modal
        // windows from a queued call) is delivered before the caller goes on.
        QCoreApplication::sendPostedEvents();
    }

private:
    // No modal widget is up, no answer waits in the event queue, no button is
    // half-way through an animated click (a mnemonic's click comes 100 ms
    // after the press and may open a dialog), and the timer has found nothing
    // modal twice in a row: the event loop went round between the two, so
    // whatever was posted before the first has been delivered, and a modal
    // window it opened would have been seen.
    bool settled() const
    {
        return QuietPolls >= 2 && *Queued == 0 && !QApplication::activeModalWidget() && !buttonDown();
    }

    static bool buttonDown()
    {
        const QWidgetList widgets = QApplication::allWidgets();
        return std::any_of(widgets.begin(), widgets.end(), [](QWidget* w) {
            auto* b = qobject_cast<QAbstractButton*>(w);
            return b && b->isDown();
        });
    }

    QString pending() const
    {
        QStringList what;
        if (QWidget* w = QApplication::activeModalWidget())
            what << QStringLiteral("%1 \"%2\" is open").arg(w->objectName(), w->windowTitle());
        if (*Queued)
            what << QStringLiteral("%1 answers queued").arg(*Queued);
        if (buttonDown())
            what << QStringLiteral("a button is held down");
        if (what.isEmpty())
            what << QStringLiteral("the poll timer has not come round twice");
        return what.join(QStringLiteral(", "));
    }

    static void defaultAnswer(QWidget* w)
    {
        if (auto* box = qobject_cast<QMessageBox*>(w))
            box->button(QMessageBox::Ok)->click();
        else if (auto* d = qobject_cast<QDialog*>(w))
            d->reject();
    }

    void poll()
    {
        QWidget* w = QApplication::activeModalWidget();
        if (!w) {
            Last = nullptr;
            ++QuietPolls;
            return;
        }
        QuietPolls = 0;
        if (w != Last) {
            Last = w;
            Since.start();
            GaveUp = false;
            TSeenModal s;
            if (auto* box = qobject_cast<QMessageBox*>(w)) {
                s.Kind = QStringLiteral("message");
                s.Text = box->text();
            } else {
                s.Kind = w->objectName();
            }
            s.Title = w->windowTitle();
            Seen << s;
            // Answered from a queued call, not from inside the timer: an answer
            // that opens another modal box would otherwise block this timer.
            TStep step = Steps.isEmpty() ? Fallback : Steps.takeFirst();
            QPointer<QWidget> target = w;
            ++*Queued;
            QMetaObject::invokeMethod(
                qApp,
                [step, target, queued = Queued] {
                    --*queued;
                    if (target)
                        step(target);
                },
                Qt::QueuedConnection);
            return;
        }
        if (Since.elapsed() > 5000) {
            if (!GaveUp) {
                GaveUp = true; // one failure per widget, though closing it may take more than one poll
                const QString what =
                    qobject_cast<QMessageBox*>(w)
                        ? QStringLiteral("message box \"%1\"").arg(static_cast<QMessageBox*>(w)->text())
                        : QStringLiteral("%1 \"%2\"").arg(w->objectName(), w->windowTitle());
                QTest::qFail(qPrintable(what + QStringLiteral(" still open 5 s after it came up")), __FILE__, __LINE__);
            }
            if (auto* d = qobject_cast<QDialog*>(w))
                d->reject();
            else
                w->close();
        }
    }

    QList<TStep> Steps;
    QTimer Timer;
    QPointer<QWidget> Last;
    QElapsedTimer Since;
    bool GaveUp = false;
    int QuietPolls = 0; // polls in a row that found no modal widget
    // Answers posted but not yet run; shared with them, as the answerer may
    // be gone when they run.
    std::shared_ptr<int> Queued = std::make_shared<int>(0);
};

// Runs the code, answering modal widgets by the steps, until every modal
// window it opened, at once or later in the event loop, is closed.
inline QList<TSeenModal> Answered(const std::function<void()>& code, QList<TModalAnswerer::TStep> steps = {})
{
    TModalAnswerer answerer(std::move(steps));
    code();
    answerer.WaitSettled();
    return answerer.Seen;
}
