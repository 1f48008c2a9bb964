// Answers the modal dialogs and message boxes a test provokes. Buttons and
// mnemonics open them later in the event loop, so a timer polls for the
// active modal widget instead of guessing when it appears. Whatever is still
// open 5 s after it came up fails the test, naming it, and is closed, so a
// test cannot hang.
#pragma once

#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QMessageBox>
#include <QPushButton>
#include <QPointer>
#include <QTest>
#include <QTimer>

#include <functional>

struct TSeenModal {
    QString Kind;  // "message" or the dialog's object name
    QString Title;
    QString Text;  // a message box's text
};

class TModalAnswerer {
public:
    using TStep = std::function<void(QWidget*)>;

    // Each modal widget, as it comes to the front, gets the next step; when
    // the steps run out, message boxes get OK and dialogs Cancel.
    explicit TModalAnswerer(QList<TStep> steps = {}, int intervalMs = 5) : Steps(std::move(steps))
    {
        QObject::connect(&Timer, &QTimer::timeout, [this] { poll(); });
        Timer.start(intervalMs);
    }

    // The answer once the steps have run out.
    TStep Fallback = defaultAnswer;
    ~TModalAnswerer() { Timer.stop(); }

    QList<TSeenModal> Seen;

private:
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
            return;
        }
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
            QMetaObject::invokeMethod(
                qApp, [step, target] { if (target) step(target); }, Qt::QueuedConnection);
            return;
        }
        if (Since.elapsed() > 5000) {
            if (!GaveUp) {
                GaveUp = true; // one failure per widget, though closing it may take more than one poll
                const QString what = qobject_cast<QMessageBox*>(w)
                    ? QStringLiteral("message box \"%1\"").arg(static_cast<QMessageBox*>(w)->text())
                    : QStringLiteral("%1 \"%2\"").arg(w->objectName(), w->windowTitle());
                QTest::qFail(qPrintable(what + QStringLiteral(" still open 5 s after it came up")), __FILE__,
                             __LINE__);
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
};

// Runs the code, answering modal widgets by the steps, until they are done.
inline QList<TSeenModal> Answered(const std::function<void()>& code, QList<TModalAnswerer::TStep> steps = {})
{
    TModalAnswerer answerer(std::move(steps));
    code();
    QTest::qWait(20);
    while (QApplication::activeModalWidget())
        QTest::qWait(10);
    return answerer.Seen;
}
