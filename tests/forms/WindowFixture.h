// The real window for one test function, started as the program starts it
// (StartUp), shown and made active, replays not waiting between frames; and
// its end, which deletes it and clears the globals the design names.
#pragma once

#include "forms/FormAffine.h"
#include "forms/FormInquire.h"
#include "forms/StartUp.h"
#include "tests/forms/ModalAnswerer.h"

#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

// How long a window may take to come up, or a wait for a condition on a real
// display to hold, before the test gives up: a machine kept busy by other
// work takes seconds where a quiet one takes milliseconds.
constexpr int WindowPatienceMs = 120000;

struct TWindowFixture {
    // Null, after failing the test, when the window does not come up.
    static affine::TFormAffine* Start(bool maximised = true)
    {
        affine::TFormAffine* f = affine::StartUp(*qApp);
        f->FrameWait = [](int, std::function<void()> next) { next(); };
        if (maximised)
            f->showMaximized();
        else
            f->show();
        f->activateWindow();
        if (!QTest::qWaitForWindowExposed(f, WindowPatienceMs) || !QTest::qWaitForWindowActive(f, WindowPatienceMs)) {
            QTest::qFail("the main window did not come up active", __FILE__, __LINE__);
            return nullptr;
        }
        return f;
    }

    static void Stop()
    {
        delete affine::FormAffine;
        affine::FormAffine = nullptr;
        affine::FormInquire = nullptr;
    }
};

// Fills the dialog's fields in order and presses 決定.
inline TModalAnswerer::TStep Enter(QStringList values)
{
    return [values](QWidget* w) {
        auto* d = dynamic_cast<affine::TFormInquire*>(w);
        if (!d)
            return;
        QLineEdit* fields[4] = {d->Edit1, d->Edit2, d->Edit3, d->Edit4};
        for (int i = 0; i < values.size() && i < 4; ++i)
            fields[i]->setText(values[i]);
        d->ButtonOk->click();
    };
}

// A transformation button pressed, its dialog answered with values.
inline void Push(QPushButton* button, QStringList values)
{
    Answered([button] { button->click(); }, {Enter(values)});
}
