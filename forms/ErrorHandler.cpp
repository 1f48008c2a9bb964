/*
 * Shows each error that escapes guarded work in an error box over the active window, and counts
 * each one shown.
 */
#include "forms/ErrorHandler.h"

#include "forms/MessageBox.h"
#include "util/RunError.h"

#include <QApplication>

namespace affine {

namespace {
int errorCount = 0;
}

void ShowErrorText(const QString& text)
{
    ++errorCount;
    ShowMessageBox(text, TMessageKind::Error, QApplication::activeWindow());
}

int ErrorsShown() { return errorCount; }

void RunGuarded(const std::function<void()>& work) noexcept
{
    try {
        work();
    } catch (const ERunError& e) {
        ShowErrorText(QString::fromUtf8(e.Text()));
    } catch (const std::bad_alloc&) {
        ShowErrorText(QString::fromUtf8(TextOutOfMemory));
    } catch (const std::exception& e) {
        ShowErrorText(QString::fromUtf8(e.what()));
    } catch (...) {
        ShowErrorText(QString::fromUtf8(TextUnexpected));
    }
}

} // namespace affine
