// The program's main block: start-up (StartUp), the window opened maximised,
// the event loop. Closing the main window ends the program.
#include "forms/Application.h"
#include "forms/FormAffine.h"
#include "forms/StartUp.h"

using namespace affine;

int main(int argc, char** argv)
{
    TApplication app(argc, argv);
    TFormAffine* window = StartUp(app);
    window->showMaximized();

    const int result = app.exec();
    delete window;
    return result;
}
