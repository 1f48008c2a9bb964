/*
 * Runs QApplication::notify inside Guarded; if that call does not complete, handled stays false
 * and the event counts as unhandled.
 */
#include "forms/Application.h"

#include "forms/ErrorHandler.h"

namespace affine {

TApplication::TApplication(int& argc, char** argv) : QApplication(argc, argv) {}

bool TApplication::notify(QObject* receiver, QEvent* event)
{
    bool handled = false;
    Guarded([&] { handled = QApplication::notify(receiver, event); });
    return handled;
}

} // namespace affine
