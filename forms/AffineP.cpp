// The program's main block: the application, the main window (its start-up
// runs before it is shown), the hidden parameter dialog, the event loop.
// Closing the main window ends the program.
#include "forms/AppSetup.h"
#include "forms/Application.h"
#include "forms/ErrorHandler.h"
#include "forms/FormAffine.h"
#include "forms/FormInquire.h"

using namespace affine;

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    SetUpApplication(app);

    FormAffine = new TFormAffine;
    Guarded([] { FormAffine->FormCreate(); });
    FormInquire = new TFormInquire(FormAffine);
    FormAffine->showMaximized();

    const int result = app.exec();
    delete FormAffine;
    return result;
}
