// Long random sequences of what a user can do with the real main window:
// strokes inside and far outside the left plane, every button and menu
// item, undo and redo, the dialog answered with awkward numbers or cancelled, and what a
// hurried user does at once: a command or key while the button is held, a
// second command before the dialog is up, a release swallowed by a dialog.
// After every event the model and the read-outs must still agree and hold
// their limits, and now and then the changes an event made are undone and
// redone: undo must give back the work before it, redo the work after. Runs on the offscreen platform and, in its own
// Xvfb, on xcb. Reproducible: each sequence prints nothing unless it fails, and then its seed; AFFINEP_SEED,
// AFFINEP_SEQUENCES and AFFINEP_EVENTS choose the run.
#include "figure/DrawingTools.h"
#include "forms/Application.h"
#include "forms/FormAffine.h"
#include "forms/FormInquire.h"
#include "forms/ImageView.h"
#include "forms/WindowModes.h"
#include "tests/figure/WorkSnapshot.h"
#include "tests/forms/ModalAnswerer.h"
#include "tests/forms/WindowFixture.h"
#include "util/NumberText.h"

#include <QAction>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QSet>
#include <QTest>

#include <QTextEdit>

#include <cmath>
#include <cstdio>
#include <random>

using namespace affine;
using namespace Qt::StringLiterals;

namespace {

int envInt(const char* name, int fallback)
{
    bool ok = false;
    const int v = qEnvironmentVariableIntValue(name, &ok);
    return ok ? v : fallback;
}

const QStringList Numbers = {
    u"0"_s,      u"-1"_s,       u"2"_s,      u"0.5"_s,     u"-0.5"_s,       u"3"_s,     u"30"_s,     u"45"_s,
    u"90"_s,     u"-270"_s,     u"1e-300"_s, u"1e300"_s,   u"-1e300"_s,     u"1e308"_s, u"-1e308"_s, u"1e309"_s,
    u"1e4933"_s, u"36000000"_s, u"1e20"_s,   u"-7.5e10"_s, u"123456.789"_s, u" 1 "_s,   u"."_s,      u"２"_s,
    u"－３"_s,   u"abc"_s,      u""_s,       u"1..2"_s,    u"e5"_s,         u"1e"_s,    u"--1"_s,
};

const QSet<QString> KnownMessages = {
    u"範囲チェックエラー"_s,         u"整数のオーバーフロー"_s, u"浮動小数点数のオーバーフロー"_s,
    u"不正な浮動小数点数演算命令"_s, u"数値を入れてください"_s,
};

// Qt warns so when a dialog is asked to open while it is already open.
QStringList RecursionWarnings;
QtMessageHandler PassOn = nullptr;

void WatchMessages(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    if (text.contains(u"Recursive call"_s))
        RecursionWarnings << text;
    if (PassOn)
        PassOn(type, context, text);
}

class TSequence {
public:
    explicit TSequence(quint64 seed) : Rng(seed) {}

    // Runs the events; returns an empty text or what went wrong.
    QString Run(int events)
    {
        TModalAnswerer answerer({}, 0);
        answerer.Fallback = [this](QWidget* w) { answer(w); };
        Answerer = &answerer;
        int lastCount = FormAffine->State().PointCount;
        for (int e = 0; e < events; ++e) {
            Broken.clear();
            AnyCount = false;
            // A stroke is one change from its press on, which may have come some events ago.
            if (!FormAffine->State().Drawing)
                Quiet = TWorkSnapshot::Of(FormAffine->State(), false);
            const TWorkSnapshot before = Quiet;
            const std::uint64_t added = FormAffine->History.Added();
            const bool cleared = step();
            // A dialog or a box the event opened is answered from the event
            // loop, later: the event is over once they are all closed.
            answerer.WaitClosed();
            if (!Broken.isEmpty())
                return u"event %1 (%2): %3"_s.arg(e).arg(Last, Broken);
            const std::uint64_t made = FormAffine->History.Added() - added;
            if (made > 0 && made <= 3 && !Held && !FormAffine->State().Drawing && chance(0.3)) {
                const QString broken = undoAndRedo(int(made), before);
                if (!broken.isEmpty())
                    return u"event %1 (%2): %3"_s.arg(e).arg(Last, broken);
            }
            for (const TSeenModal& s : answerer.Seen)
                if (s.Kind == u"message"_s && !KnownMessages.contains(s.Text))
                    return u"event %1 (%2): unexpected message %3"_s.arg(e).arg(Last, s.Text);
            answerer.Seen.clear();
            const QString broken = invariants(lastCount, cleared);
            if (!broken.isEmpty())
                return u"event %1 (%2): %3"_s.arg(e).arg(Last, broken);
            lastCount = FormAffine->State().PointCount;
        }
        return {};
    }

    QString Last; // the event just done, for the report

private:
    QAction* action(const char* name) const { return FormAffine->findChild<QAction*>(QString::fromLatin1(name)); }

    // The changes the last event made, undone through the keys' actions and
    // done again: the work before them, then the work after them, bit for bit.
    QString undoAndRedo(int changes, const TWorkSnapshot& before)
    {
        const TWorkSnapshot after = TWorkSnapshot::Of(FormAffine->State(), false);
        // Each waits for the message of a plane that cannot be drawn, if any.
        for (int i = 0; i < changes; ++i) {
            action("ActionUndo")->trigger();
            Answerer->WaitClosed();
        }
        if (const QString d = TWorkSnapshot::Of(FormAffine->State(), false).Diff(before); !d.isEmpty())
            return u"undone %1 change(s), the work is not as before: %2"_s.arg(changes).arg(d);
        for (int i = 0; i < changes; ++i) {
            action("ActionRedo")->trigger();
            Answerer->WaitClosed();
        }
        if (const QString d = TWorkSnapshot::Of(FormAffine->State(), false).Diff(after); !d.isEmpty())
            return u"redone %1 change(s), the work is not as after: %2"_s.arg(changes).arg(d);
        return {};
    }

    int uniform(int lo, int hi) { return std::uniform_int_distribution<int>(lo, hi)(Rng); }
    bool chance(double p) { return std::bernoulli_distribution(p)(Rng); }

    QPoint position()
    {
        if (chance(0.15))
            return QPoint(uniform(-5000, 5000), uniform(-5000, 5000));
        return QPoint(uniform(0, FormAffine->ViewMoto->width() - 1), uniform(0, FormAffine->ViewMoto->height() - 1));
    }

    void mouse(QEvent::Type type, QPoint at, bool shift)
    {
        if (type != QEvent::MouseMove)
            Held = type == QEvent::MouseButtonPress;
        const Qt::MouseButton button = type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton;
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton : Qt::LeftButton;
        QMouseEvent ev(type, QPointF(at), FormAffine->ViewMoto->mapToGlobal(QPointF(at)), button, held,
                       shift ? Qt::ShiftModifier : Qt::NoModifier);
        QApplication::sendEvent(FormAffine->ViewMoto, &ev);
    }

    void answer(QWidget* w)
    {
        if (ReleaseInModal) {
            // The button goes up while the modal window is in front.
            ReleaseInModal = false;
            release(inside());
        }
        if (auto* box = qobject_cast<QMessageBox*>(w)) {
            box->button(QMessageBox::Ok)->click();
            return;
        }
        auto* d = dynamic_cast<TFormInquire*>(w);
        if (!d) {
            w->close();
            return;
        }
        // The dialog explains the mode that OK will apply, and only that one.
        for (const TModeInfo& info : ElementaryModes)
            if (const int m = info.Mode; d->Memo(m)->isVisible() != (m == d->Mode))
                Broken = u"the dialog of mode %1 %2 the explanation of mode %3"_s.arg(d->Mode)
                             .arg(m == d->Mode ? u"hides"_s : u"shows"_s)
                             .arg(m);
        if (chance(0.2)) {
            (chance(0.5) ? d->ButtonCancel->click() : (void)d->close());
            return;
        }
        for (QLineEdit* e : {d->Edit1, d->Edit2, d->Edit3, d->Edit4})
            if (chance(0.8))
                e->setText(Numbers[uniform(0, Numbers.size() - 1)]);
        d->ButtonOk->click();
    }

    // Presses and releases through the window system's path: a modal window
    // swallows them there as it does on screen.
    void press(QPoint at)
    {
        Held = true;
        QTest::mousePress(FormAffine->ViewMoto, Qt::LeftButton, Qt::NoModifier, at);
    }
    void release(QPoint at)
    {
        Held = false;
        QTest::mouseRelease(FormAffine->ViewMoto, Qt::LeftButton, Qt::NoModifier, at);
    }
    QPoint inside()
    {
        return QPoint(uniform(0, FormAffine->ViewMoto->width() - 1), uniform(0, FormAffine->ViewMoto->height() - 1));
    }

    // A command as the user gives it: a button, a menu item, Ctrl+C, or an
    // Alt key that presses its button a moment later.
    void command(QPushButton* const* buttons, int buttonCount, QAction* const* actions, int actionCount)
    {
        TFormAffine& f = *FormAffine;
        const int how = uniform(0, 9);
        if (how < 4) {
            buttons[uniform(0, buttonCount - 1)]->click();
        } else if (how < 7) {
            actions[uniform(0, actionCount - 1)]->trigger();
        } else if (how < 9) {
            QTest::keyClick(&f, Qt::Key_C, Qt::ControlModifier);
        } else {
            static const Qt::Key keys[] = {Qt::Key_E, Qt::Key_R, Qt::Key_T, Qt::Key_S,
                                           Qt::Key_A, Qt::Key_B, Qt::Key_I, Qt::Key_C};
            QTest::keyClick(&f, keys[uniform(0, std::size(keys) - 1)], Qt::AltModifier);
            settle(buttons, buttonCount);
        }
    }

    // Waits until no button's animated click is still to come.
    void settle(QPushButton* const* buttons, int buttonCount)
    {
        (void)QTest::qWaitFor(
            [&] { return std::none_of(buttons, buttons + buttonCount, [](QPushButton* b) { return b->isDown(); }); });
    }

    // One user action; returns whether it clears the figure.
    bool step()
    {
        TFormAffine& f = *FormAffine;
        const int kind = uniform(0, 99);
        // The buttons and the items as the window makes them, every mode's
        // among them; the buttons that open the dialog.
        std::vector<QPushButton*> buttons = {f.ButtonIdentity}, pushers;
        for (TMode m : ButtonOrder) {
            buttons.push_back(f.ModeButton(m));
            if (m != ModeBack)
                pushers.push_back(f.ModeButton(m));
        }
        buttons.insert(buttons.end(),
                       {f.ButtonHenkan1, f.ButtonHenkan2, f.ButtonHouji1, f.ButtonHyouji2, f.ButtonClear});
        std::vector<QAction*> actions = {f.MenuIdentity};
        for (TMode m : MenuOrder)
            actions.push_back(f.ModeItem(m));
        actions.insert(actions.end(), {f.MenuClear, f.MenuLine, f.MenuCurve, f.MenuEn, f.MenuLime, f.MenuGreen});
        if (kind >= 88) {
            // Points never drop: a clear among these is told by the count.
            const int before = f.State().PointCount;
            const int m = uniform(0, 2);
            if (m == 0) {
                Last = u"a command while the button is held"_s;
                press(inside());
                QTest::mouseMove(f.ViewMoto, inside());
                command(buttons.data(), buttons.size(), actions.data(), actions.size());
                QTest::mouseMove(f.ViewMoto, inside());
                release(inside());
            } else if (m == 1) {
                Last = u"a second command before the dialog is up"_s;
                QPushButton* first = pushers[uniform(0, int(pushers.size()) - 1)];
                QPushButton* second = buttons[uniform(0, int(buttons.size()) - 1)];
                if (chance(0.25)) {
                    // Two Alt keys 20 ms apart: both buttons fire a moment later.
                    first->animateClick();
                    second->animateClick();
                    settle(buttons.data(), buttons.size());
                } else {
                    // The same without the buttons' delay: the second comes once the first is running.
                    QMetaObject::invokeMethod(second, &QPushButton::click, Qt::QueuedConnection);
                    first->click();
                    QCoreApplication::processEvents();
                }
            } else {
                Last = u"a dialog takes the release"_s;
                press(inside());
                QTest::mouseMove(f.ViewMoto, inside());
                ReleaseInModal = true;
                pushers[uniform(0, int(pushers.size()) - 1)]->click();
                if (ReleaseInModal) // no dialog came up
                    release(inside());
            }
            return f.State().PointCount < before;
        }
        if (kind < 40) {
            const int m = uniform(0, 2);
            const QPoint at = position();
            const bool shift = chance(0.3);
            if (m == 0) {
                Last = u"press"_s;
                mouse(QEvent::MouseButtonPress,
                      QPoint(std::clamp(at.x(), 0, f.ViewMoto->width() - 1),
                             std::clamp(at.y(), 0, f.ViewMoto->height() - 1)),
                      shift);
            } else if (m == 1) {
                Last = u"move"_s;
                mouse(QEvent::MouseMove, at, shift);
            } else {
                Last = u"release"_s;
                mouse(QEvent::MouseButtonRelease, at, shift);
            }
            return false;
        }
        if (kind < 42) {
            // A long scribble, so the figure store reaches its limit now and then.
            Last = u"scribble"_s;
            f.MenuCurve->trigger();
            mouse(QEvent::MouseButtonPress, QPoint(100, 100), false);
            for (int i = 0; i < 4000; ++i)
                mouse(QEvent::MouseMove, QPoint(uniform(0, 399), uniform(0, 282)), false);
            mouse(QEvent::MouseButtonRelease, QPoint(0, 0), false);
            return false;
        }
        if (kind < 46) {
            // Undo or redo, by the keys or their actions, any number of times.
            AnyCount = true;
            const bool undo = chance(0.6);
            Last = undo ? u"undo"_s : u"redo"_s;
            for (int n = uniform(1, 4); n > 0; --n) {
                if (chance(0.5))
                    action(undo ? "ActionUndo" : "ActionRedo")->trigger();
                else
                    QTest::keyClick(FormAffine, undo ? Qt::Key_Z : Qt::Key_Y, Qt::ControlModifier);
            }
            return false;
        }
        if (kind < 70) {
            QPushButton* b = buttons[uniform(0, int(buttons.size()) - 1)];
            Last = b->objectName();
            b->click();
            return b == f.ButtonClear;
        }
        QAction* a = actions[uniform(0, int(actions.size()) - 1)];
        Last = a->objectName();
        a->trigger();
        return a == f.MenuClear;
    }

    static QString boxesOf(const TTransMat& m)
    {
        QStringList out;
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 3; ++j)
                out << QString::fromStdString(FixedText(m.A[i][j]));
        return out.join(u'|');
    }

    QString invariants(int lastCount, bool cleared) const
    {
        const TFormAffine& f = *FormAffine;
        if (!Held && f.State().Drawing)
            return u"a stroke is still open with no button held"_s;
        if (!Held && f.State().ImageMoto.Canvas().Pen.Mode != pmCopy)
            return u"the left pen inverts with no button held"_s;
        if (!RecursionWarnings.isEmpty())
            return RecursionWarnings.first();
        for (int n = 1; n <= 2; ++n) {
            const TComposite& c = f.State().Composites[n];
            for (int b = 0; b <= c.Top; ++b) {
                if (c.Stack[b].Slot != n)
                    return u"composite %1 entry %2 has slot %3"_s.arg(n).arg(b).arg(c.Stack[b].Slot);
                for (const auto& row : c.Stack[b].A)
                    for (double v : row)
                        if (!std::isfinite(v))
                            return u"composite %1 entry %2 is not finite"_s.arg(n).arg(b);
            }
            const QString expr = QString::fromStdString(InForce(c).Expr);
            if (expr.count(u'←') != c.Top || !expr.endsWith(u'I'))
                return u"composite %1 at top %2 reads %3"_s.arg(n).arg(c.Top).arg(expr.left(80));
            const QLineEdit* strip = n == 1 ? f.EditHenkan1 : f.EditHenkan2;
            if (strip->text() != expr)
                return u"strip %1 shows %2"_s.arg(n).arg(strip->text().left(80));
        }
        // A box too narrow for its text shows it fitted or in short, and its tooltip has it whole.
        const TTransMat& inForce = InForce(f.State().Composites[f.State().Current]);
        const QLineEdit* boxes[2][3] = {{f.EditA11, f.EditA12, f.EditA13}, {f.EditA21, f.EditA22, f.EditA23}};
        QStringList wholes;
        for (int i = 0; i < 2; ++i)
            for (int j = 0; j < 3; ++j) {
                const QLineEdit* box = boxes[i][j];
                const QString whole = box->toolTip().isEmpty() ? box->text() : QString(box->toolTip()).remove(u'\n');
                wholes << whole;
                if (box->text() != whole && box->text() != QString::fromStdString(ScientificText(inForce.A[i][j])))
                    return u"%1 shows %2 for %3"_s.arg(box->objectName(), box->text(), whole.left(80));
            }
        if (wholes.join(u'|') != boxesOf(inForce))
            return u"the formula shows %1"_s.arg(wholes.join(u'|'));
        if (f.State().PointCount > MaxPoints)
            return u"%1 points"_s.arg(f.State().PointCount);
        if (!AnyCount && (cleared ? f.State().PointCount != 3 : f.State().PointCount < lastCount))
            return u"the figure went from %1 to %2 points"_s.arg(lastCount).arg(f.State().PointCount);
        if (f.State().Current != 1 && f.State().Current != 2)
            return u"current composite %1"_s.arg(f.State().Current);
        return {};
    }

    std::mt19937_64 Rng;
    bool Held = false;           // our mouse button is down
    bool ReleaseInModal = false; // the next modal window takes the release
    TModalAnswerer* Answerer = nullptr;
    bool AnyCount = false;       // an undo or redo: the figure may shrink or grow
    TWorkSnapshot Quiet;         // the work when no stroke was in progress, last seen
    QString Broken;              // what an answer found wrong
};

} // namespace

class TestRandom : public QObject {
    Q_OBJECT

private slots:
    void initTestCase() { PassOn = qInstallMessageHandler(WatchMessages); }
    void sequences();
};

void TestRandom::sequences()
{
    const int sequences = envInt("AFFINEP_SEQUENCES", 200);
    const int events = envInt("AFFINEP_EVENTS", 500);
    const quint64 seed = static_cast<quint64>(envInt("AFFINEP_SEED", 20261215));
    QStringList failures;
    for (int i = 0; i < sequences; ++i) {
        if (!TWindowFixture::Start(false))
            return;
        RecursionWarnings.clear();
        TSequence s(seed + i);
        const QString failure = s.Run(events);
        if (!failure.isEmpty()) {
            failures << u"seed %1: %2"_s.arg(seed + i).arg(failure);
            std::fprintf(stderr, "FAILED %s\n", qPrintable(failures.last()));
        }
        TWindowFixture::Stop();
        if ((i + 1) % 100 == 0 && i + 1 < sequences)
            std::fprintf(stderr, "%d sequences done, %lld failed\n", i + 1, static_cast<long long>(failures.size()));
    }
    std::fprintf(stderr, "%d sequences of %d events, seeds %llu..%llu: %lld failed\n", sequences, events,
                 static_cast<unsigned long long>(seed), static_cast<unsigned long long>(seed + sequences - 1),
                 static_cast<long long>(failures.size()));
    QVERIFY2(failures.isEmpty(), qPrintable(failures.join(u'\n')));
}

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    TestRandom test;
    return QTest::qExec(&test, argc, argv);
}
#include "tst_random.moc"
