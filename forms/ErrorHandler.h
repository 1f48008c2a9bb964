// The application's default error handler. Every entry point of the program
// (start-up, buttons, menu items, mouse events, the dialog's buttons) runs
// its work through Guarded: a run-time error leaving the work is shown in a
// message box with OK and the program goes on. No exception unwinds through Qt.
#pragma once

#include <QString>

#include <exception>
#include <functional>

namespace affine {

// Shows an error's text the way the default handler does.
void ShowErrorText(const QString& text);

// How many errors the handler has shown since start; tests read it.
int ErrorsShown();

void RunGuarded(const std::function<void()>& work) noexcept;

template <class F>
void Guarded(F&& work) noexcept
{
    RunGuarded(std::function<void()>(std::forward<F>(work)));
}

} // namespace affine
