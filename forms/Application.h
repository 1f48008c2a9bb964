// The application object. Every event Qt delivers runs through the error
// handler, so an error thrown anywhere during dispatch, in Qt's own code as
// well as in one of ours, is shown in a message box and the program goes on.
#pragma once

#include <QApplication>

namespace affine {

class TApplication : public QApplication {
public:
    TApplication(int& argc, char** argv);

    bool notify(QObject* receiver, QEvent* event) override;
};

} // namespace affine
