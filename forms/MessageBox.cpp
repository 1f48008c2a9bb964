#include "forms/MessageBox.h"

#include <QApplication>
#include <QMessageBox>
#include <QPointer>

namespace affine {

namespace {

// A box shown over no window (an error at start-up, before any window is
// active) has no parent to delete it: one still open when the application
// ends is deleted then.
void DeleteAtQuit(QMessageBox* box)
{
    QObject::connect(qApp, &QCoreApplication::aboutToQuit, box, [p = QPointer<QMessageBox>(box)] { delete p.data(); });
}

} // namespace

void ShowMessageBox(const QString& Text, TMessageKind Kind, QWidget* Over, std::function<void()> Closed)
{
    auto* box = new QMessageBox(Kind == TMessageKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                                QGuiApplication::applicationDisplayName(), Text, QMessageBox::Ok, Over);
    box->setAttribute(Qt::WA_DeleteOnClose);
    if (!Over)
        DeleteAtQuit(box);
    if (Closed)
        QObject::connect(box, &QDialog::finished, box, [Closed = std::move(Closed)](int) { Closed(); });
    // Modal over every window, as a box run in a loop of its own would be;
    // QDialog::open() would block only the window it belongs to.
    box->setWindowModality(Qt::ApplicationModal);
    box->show();
}

} // namespace affine
