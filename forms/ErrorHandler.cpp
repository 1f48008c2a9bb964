#include "forms/ErrorHandler.h"

#include "util/RunError.h"

#include <QApplication>
#include <QMessageBox>

namespace affine {

namespace {
int errorCount = 0;
}

void ShowErrorText(const QString& text)
{
    ++errorCount;
    QMessageBox box(QMessageBox::Critical, QApplication::applicationDisplayName(), text, QMessageBox::Ok,
                    QApplication::activeWindow());
    box.exec();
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
