#include "forms/MessageBox.h"

#include <QGuiApplication>
#include <QMessageBox>

namespace affine {

void ShowMessageBox(const QString& Text, TMessageKind Kind, QWidget* Over)
{
    QMessageBox box(Kind == TMessageKind::Error ? QMessageBox::Critical : QMessageBox::NoIcon,
                    QGuiApplication::applicationDisplayName(), Text, QMessageBox::Ok, Over);
    box.exec();
}

} // namespace affine
