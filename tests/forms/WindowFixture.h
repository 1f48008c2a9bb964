// The real window for one test function, started as the program starts it
// (StartUp), shown and made active, replays not waiting between frames; and
// its end, which deletes it and clears the globals the design names.
#pragma once

#include "forms/FormAffine.h"
#include "forms/FormInquire.h"
#include "forms/StartUp.h"

#include <QApplication>
#include <QTest>

struct TWindowFixture {
    // Null, after failing the test, when the window does not come up.
    static affine::TFormAffine* Start(bool maximised = true)
    {
        affine::TFormAffine* f = affine::StartUp(*qApp);
        f->State().FrameWait = [](int) {};
        if (maximised)
            f->showMaximized();
        else
            f->show();
        f->activateWindow();
        if (!QTest::qWaitForWindowExposed(f) || !QTest::qWaitForWindowActive(f)) {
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
