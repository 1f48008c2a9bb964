// The program's main block: the command line (ReadCommandLine), the
// application with its display (TDisplayGuard), start-up (StartUp), the
// window opened maximised, the lesson named on the command line, the event loop. Closing the main window ends the
// program.
#include "forms/Application.h"
#include "forms/CommandLine.h"
#include "forms/Display.h"
#include "forms/FormAffine.h"
#include "forms/StartUp.h"
#include "forms/WorkAtQuit.h"
#ifdef __EMSCRIPTEN__
#include "forms/WebPage.h"
#endif

using namespace affine;

int main(int argc, char** argv)
{
    QString lesson;
    if (const std::optional<int> status = ReadCommandLine(argc, argv, lesson))
        return *status;
#ifdef __EMSCRIPTEN__
    FitWindowToPage();
#endif
    TDisplayGuard display;
    TApplication app(argc, argv);
    display.Opened();
    QuitOnTerminate(app);
    TFormAffine* window = StartUp(app);
#ifdef __EMSCRIPTEN__
    ShowInPage(*window);
    KeepWorkInPage(*window);
#else
    window->showMaximized();
#endif
    if (!lesson.isEmpty())
        OpenAtStartUp(*window, lesson);

    const int result = app.exec();
    delete window;
    return result;
}
