/*
 * Adds the window's picture, print (with AFFINEP_PRINT) and file commands and menus, then
 * describes the window. It sets WorkShown and the dialog's ContentsMade and ModeShown so that
 * later changes call the matching follow or describe functions.
 */
#include "forms/Decorations.h"

#include "forms/Accessibility.h"
#include "forms/FileMenus.h"
#include "forms/FormAffine.h"
#include "forms/FormInquire.h"
#include "forms/PictureCommands.h"
#ifdef AFFINEP_PRINT
#include "forms/PrintCommand.h"
#endif

namespace affine {

void Decorate(TFormAffine& Window, TFormInquire& Dialog)
{
    AddPictureCommands(Window);
#ifdef AFFINEP_PRINT
    AddPrintCommand(Window);
#endif
    AddFileMenus(Window);
    DescribeWindow(Window);
    Window.WorkShown = [&Window] {
        FollowWork(Window);
        FollowDocument(Window);
    };
    FollowWork(Window); // the work as start-up left it
    Dialog.ContentsMade = [&Dialog] { DescribeDialog(Dialog); };
    Dialog.ModeShown = [&Dialog] { DescribeDialogMode(Dialog); };
}

} // namespace affine
